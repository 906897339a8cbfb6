#pragma once

#include "editor/UndoHistory.h"
#include "settings/WindowPlacement.h"
#include "store/CalendarDate.h"

#include <QMainWindow>

#include <memory>
#include <string>
#include <string_view>

class QMenu;
class QToolBar;

namespace qv {

class Choosers;
class AlmanacFindWindow;
class CommandActions;
class DataFolderWatcher;
class DayFindBar;
class CQuorvaneApp;
class CQuorvaneView;
class CQuorvBar;
class DayCommands;
class CalendarImportCommand;
class ConflictBar;
class ExchangeCommands;
class PublishCommands;
class UpcomingDaysPanel;

// The main window: the menu, the date bar's tool bar and the day view. It restores its size,
// position and the bar's layout at creation and saves them, with the display settings, when it
// closes.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(CQuorvaneApp& app);
    ~CMainFrame() override;

    // Makes the view the window's client area, lets its keys drive the date bar and the
    // commands, and has the day's commands (new, edit and delete item, copy, print, send to
    // file) served for it.
    void SetView(CQuorvaneView* view);
    CQuorvaneView* View() const { return view_; }
    // The day's commands, once the view is set.
    DayCommands* Commands() const { return dayCommands_.get(); }
    // The Date menu's import of birthdays and export to a calendar.
    ExchangeCommands& Exchange() const { return *exchangeCommands_; }
    // The Date menu's publishing to a calendar server.
    PublishCommands& Publishing() const { return *publishCommands_; }
    // The Date menu's import from a calendar file.
    CalendarImportCommand& CalendarImport() const { return *calendarImport_; }
    // The bar over the day that tells of a sync tool's conflicting copy, once the view is set.
    ConflictBar* Conflicts() const { return conflictBar_; }

    // The tool bar that holds the date bar's controls.
    QToolBar* DateBarHost() const { return dateBar_; }
    // The date bar in that tool bar.
    CQuorvBar* QuorvBar() const { return quorvBar_; }

    // The program's command actions, shown in the menu; each is also found among the window's
    // children by its object name ("actionNextDate", ...).
    CommandActions& Actions() const { return *actions_; }

    // View menu: hides the date bar, or shows it again docked at the top.
    void OnViewQuorvBar();

    // View menu: shows or hides the upcoming days panel and remembers the choice.
    void ShowUpcomingDays(bool shown);
    // The upcoming days panel, made (hidden) on first use.
    UpcomingDaysPanel* UpcomingDays();
    bool UpcomingDaysShown() const;

    // View menu: the options dialog. After OK the delete question is taken over, the document
    // reads the data directory again and the date bar loads its date again from it.
    void OnViewOptions();
    // The choosers the options dialog asks (Qt's dialogs when none are set).
    void SetChoosers(Choosers* choosers) { choosers_ = choosers; }

    // Shows the window, maximised when it was maximised as it closed last time.
    void ShowAsSaved();
    // The day text's find bar, once the view is set.
    DayFindBar* FindBar() const { return findBar_; }
    // "Find in Almanac": opens its window (made on first use).
    AlmanacFindWindow* OpenAlmanacFind();
    // Goes to the next day on or after today on which the entry whose first line is
    // `firstLine` shows, and selects that line in the day text. False, with a message, when it
    // shows on no day left.
    bool GoToEntry(std::string_view firstLine);

    // Shows the almanac of the folder holding the data file `path` (absolute) at the file's
    // month, for this run, as a file dropped on the window or given on the command line.
    void OpenDataFile(const std::string& path);

    // Watches the document's data folder from now on (after it was set or changed): a change
    // made there by anyone shows in the day, the upcoming days and the calendar's marks.
    void FollowDataFolder();
    // The watcher of the data folder.
    DataFolderWatcher* FolderWatcher() const { return folderWatcher_; }

    // The size and restored position the window would save now.
    WindowPlacement CurrentPlacement() const;
    // Saves the bar's layout, the window's size and position and the display settings.
    void SaveLayoutAndSettings();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    void BuildMenu();
    void CreateDateBar();
    void ServeWindowCommands();
    void UpdateQuorvBarCheck();
    void UpdateCalendarCheck();
    // Shows `date` in the main view, the date bar following.
    void GoToDay(const CalendarDate& date);
    // The data files or today changed: the upcoming days are read again.
    void RefreshUpcomingDays();
    // An import or a merge added entries to the data files: the day and the upcoming days are
    // read again.
    void ShowEntriesAdded();
    // Widens the window by the shown panel's width where the screen has room, so that the day
    // text keeps its width; narrows it again when the panel goes.
    void MakeRoomForUpcomingDays(bool shown);
    void CorrectOuterSize();
    // Edit menu: takes back or makes again the last change; the menu texts name the next ones.
    void UndoOrRedo(bool redo);
    void UpdateUndoActions();
    // The data files changed: the day, the upcoming days and the calendar's marks are read again.
    void ShowChangedFiles();
    // Moves a window showing today on to the new today once the date has changed.
    void FollowMidnight();

    CQuorvaneApp& app_;
    CQuorvaneView* view_ = nullptr;
    QToolBar* dateBar_ = nullptr;
    CQuorvBar* quorvBar_ = nullptr;
    CommandActions* actions_ = nullptr; // a child of the window, so found by the action names
    ExchangeCommands* exchangeCommands_ = nullptr;    // a child of the window
    PublishCommands* publishCommands_ = nullptr;      // a child of the window
    CalendarImportCommand* calendarImport_ = nullptr; // a child of the window
    ConflictBar* conflictBar_ = nullptr;              // over the view
    Choosers* choosers_ = nullptr;
    std::unique_ptr<DayCommands> dayCommands_;   // goes before the date bar and the view
    DayFindBar* findBar_ = nullptr;              // a child of the view
    AlmanacFindWindow* almanacFind_ = nullptr;   // a child of the window
    UpcomingDaysPanel* upcoming_ = nullptr;      // a child of the window
    DataFolderWatcher* folderWatcher_ = nullptr; // a child of the window
    // The saved outer size, until the window frame's margins are known and it can be applied.
    QSize pendingOuterSize_;
    // How much showing the upcoming days widened the window; hiding the panel gives it back.
    int widenedForUpcoming_ = 0;
    bool startMaximized_ = false;
    // The changes made to the entries in this run.
    UndoHistory history_;
    // Today as last seen by FollowMidnight, which a timer runs every minute.
    CalendarDate lastToday_;
};

} // namespace qv
