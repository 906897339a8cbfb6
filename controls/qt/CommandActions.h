#pragma once

#include <QAction>
#include <QObject>

namespace qv {

// The program's user commands, each one QAction built once with its text, object name, status
// tip, tool tip, theme icon and standard shortcut. The main menu, the day view's pop-up menu,
// the date bar's buttons and the view's keys all show or trigger these same actions, so a
// command's enabled state and check mark live in one place. Every action starts disabled: the
// part of the program that carries a command out takes it over with Serve, which enables it.
class CommandActions : public QObject {
    Q_OBJECT
public:
    explicit CommandActions(QObject* parent = nullptr);

    // The day's entries and text.
    QAction* NewItem() const { return newItem_; }
    QAction* EditItem() const { return editItem_; }
    QAction* DeleteItem() const { return deleteItem_; }
    QAction* Print() const { return print_; }
    QAction* SendToFile() const { return sendToFile_; }
    QAction* Copy() const { return copy_; }
    // Take back and make again the last change to the data files; their texts name the change.
    QAction* Undo() const { return undo_; }
    QAction* Redo() const { return redo_; }

    // Bringing entries in from a contacts or calendar file and the almanac out to a calendar
    // file.
    QAction* ImportBirthdays() const { return importBirthdays_; }
    QAction* ImportCalendar() const { return importCalendar_; }
    QAction* ExportCalendar() const { return exportCalendar_; }
    // Finding: within the day's text (the find bar) and in the whole almanac (its window).
    QAction* Find() const { return find_; }
    QAction* FindNext() const { return findNext_; }
    QAction* FindPrevious() const { return findPrevious_; }
    QAction* FindInAlmanac() const { return findInAlmanac_; }

    // Moving between days.
    QAction* PreviousDate() const { return previousDate_; }
    QAction* NextDate() const { return nextDate_; }
    QAction* TodaysDate() const { return todaysDate_; }

    // The calendar picker: the View menu's item shows and hides it and carries the check mark;
    // the date bar's button and the view's Alt+C only ever show it.
    QAction* ToggleCalendar() const { return toggleCalendar_; }
    QAction* ShowCalendar() const { return showCalendar_; }

    // The window's own commands.
    QAction* ToggleQuorvBar() const { return toggleQuorvBar_; }
    // Shows and hides the upcoming days panel; carries the check mark.
    QAction* ToggleUpcomingDays() const { return toggleUpcomingDays_; }
    QAction* Options() const { return options_; }
    QAction* HelpTopics() const { return helpTopics_; }
    QAction* About() const { return about_; }
    // Closes the main window as its close button does, which ends the program.
    QAction* Quit() const { return quit_; }

    // Makes `work` carry out the command while `context` lives, and enables the command.
    template <typename Work> static void Serve(QAction* action, const QObject* context, Work work) {
        connect(action, &QAction::triggered, context, std::move(work));
        action->setEnabled(true);
    }

private:
    QAction* Add(const QString& text, const char* name);

    QAction* newItem_;
    QAction* editItem_;
    QAction* deleteItem_;
    QAction* print_;
    QAction* sendToFile_;
    QAction* copy_;
    QAction* undo_;
    QAction* redo_;
    QAction* importBirthdays_;
    QAction* importCalendar_;
    QAction* exportCalendar_;
    QAction* find_;
    QAction* findNext_;
    QAction* findPrevious_;
    QAction* findInAlmanac_;
    QAction* previousDate_;
    QAction* nextDate_;
    QAction* todaysDate_;
    QAction* toggleCalendar_;
    QAction* showCalendar_;
    QAction* toggleQuorvBar_;
    QAction* toggleUpcomingDays_;
    QAction* options_;
    QAction* helpTopics_;
    QAction* about_;
    QAction* quit_;
};

} // namespace qv
