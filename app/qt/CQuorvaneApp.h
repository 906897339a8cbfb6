#pragma once

#include "app/qt/SplashAwarePrompter.h"
#include "controls/qt/LockWaitDialog.h"
#include "settings/DisplaySettings.h"

#include <QFont>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>

class QColor;

namespace qv {

class CMainFrame;
class CQuorvaneDoc;
class CQuorvaneView;
class CSplashDlg;
class Clock;
class Prompter;
class SettingsStore;
class Choosers;

// The application object: runs the start-up, owns the display settings, the display font, the
// document and the main window for the whole run. There is one; the widgets reach it through
// Instance().
class CQuorvaneApp {
public:
    CQuorvaneApp(SettingsStore& settings, Prompter& prompter, const Clock& clock);
    ~CQuorvaneApp();
    CQuorvaneApp(const CQuorvaneApp&) = delete;
    CQuorvaneApp& operator=(const CQuorvaneApp&) = delete;

    // The running application object (null before one is constructed and after it is gone).
    static CQuorvaneApp* Instance();

    // Start-up: splash window, data directory check, display settings and font, the document,
    // the main window with its view (which loads today), the caption, and the splash goes.
    // False when the program cannot start.
    bool InitInstance();

    // A data file to show at start-up instead of today in the configured folder (an absolute
    // path; set before InitInstance()). The data directory setting is not changed.
    void SetFileToOpen(std::string path) { fileToOpen_ = std::move(path); }
    // Shows the almanac of the folder holding the data file `path` (absolute) for this run, at
    // the file's month; the data directory setting is not changed.
    bool ShowDataFile(const std::string& path);
    // The demo almanac is shown: the caption says so.
    void SetDemo(bool demo) { demo_ = demo; }
    // The configured data folder is shown again (the options set it): the caption's note about
    // another folder goes.
    void ShowingConfiguredFolder();

    // The program-wide settings. The options dialog changes them; the main window writes them
    // back when it closes.
    DisplaySettings& Display() { return display_; }
    const DisplaySettings& Display() const { return display_; }
    // The display font, built from Display().font.
    const QFont& DisplayFont() const { return displayFont_; }
    // Rebuilds the display font after Display().font or Display().fontSize changed.
    void RebuildDisplayFont();
    // The user picked a font and its colour: the description, face name, font size and font
    // colour follow it, the font-changed flag is set and the display font is rebuilt. The view
    // is not touched (apply its display format and show the day again).
    void ChooseDisplayFont(const QFont& font, const QColor& colour);

    // Test seams: the per-user data folder taken at the first start, and the choosers asked for
    // another folder when it cannot be made (Qt's dialogs when none are set).
    void SetDefaultDataDirectory(const std::string& folder) { defaultDataDirectory_ = folder; }
    void SetChoosers(Choosers* choosers) { choosers_ = choosers; }

    // Help, About Quorvane: the about box.
    void OnAppAbout();
    // Help, Help Topics (F1): the help page in the browser.
    void OnHelpTopics();
    // The help page's path (installed with the program) and how it is opened; tests change both.
    const QString& HelpPage() const { return helpPage_; }
    void SetHelpPage(const QString& page) { helpPage_ = page; }
    void SetHelpOpener(std::function<bool(const QUrl&)> opener) { helpOpener_ = std::move(opener); }

    SettingsStore& Settings() const { return settings_; }
    // The prompter every part of the program asks through.
    Prompter& Prompts() { return prompter_; }
    const Clock& ClockSource() const { return clock_; }

    // Valid after InitInstance().
    CQuorvaneDoc& Document() const { return *document_; }
    CMainFrame* MainFrame() const { return frame_.get(); }
    CQuorvaneView* View() const { return view_; }

private:
    // While the program runs, a change never waits in flock on the main thread: it waits for
    // another program's lock in a dialog the user can cancel. First, so that it goes last.
    DesktopLockWaiter lockWaiter_;
    SettingsStore& settings_;
    SplashAwarePrompter prompter_;
    const Clock& clock_;
    DisplaySettings display_;
    QFont displayFont_;
    std::unique_ptr<CSplashDlg> splash_;
    std::unique_ptr<CQuorvaneDoc> document_;
    std::unique_ptr<CMainFrame> frame_;
    CQuorvaneView* view_ = nullptr; // owned by the main window
    // The data directory to start with: the stored one, or at the first start the per-user
    // folder, made with its empty files (or, when that fails, one the user chooses).
    std::string PrepareDataDirectory();

    QString helpPage_;
    std::string defaultDataDirectory_;
    Choosers* choosers_ = nullptr;
    std::string fileToOpen_;
    // The data folder could not be made and the user chose no other: the user has been told,
    // and the first day shows how to set a folder up instead of failing to read it again.
    bool noUsableFolder_ = false;
    bool demo_ = false;
    // A data file from another folder than the configured one is shown.
    bool otherFolder_ = false;
    // Tells the view the caption's note: " - demo", " - folder/" or none.
    void UpdateCaptionNote();
    std::function<bool(const QUrl&)> helpOpener_;
};

} // namespace qv
