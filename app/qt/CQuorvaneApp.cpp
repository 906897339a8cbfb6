#include "app/qt/CQuorvaneApp.h"

#include "app/OpenedDataFile.h"
#include "app/qt/CMainFrame.h"
#include "app/qt/CSplashDlg.h"
#include "controls/ProgramLinks.h"
#include "controls/qt/CAboutDlg.h"
#include "controls/qt/CLinkLabel.h"
#include "dayview/DayDisplay.h"
#include "dayview/qt/CQuorvaneView.h"
#include "navigation/qt/CQuorvBar.h"
#include "ports/Clock.h"
#include "settings/DataDirectorySetting.h"
#include "settings/SharedFiles.h"
#include "settings/qt/DesktopDateStyle.h"
#include "settings/qt/QtChoosers.h"
#include "settings/qt/QtDisplayConversion.h"
#include "settings/qt/QtTranslation.h"
#include "store/AlmanacFolder.h"
#include "store/CQuorvaneDoc.h"
#include "store/DataFileAccess.h"
#include "store/DateWording.h"
#include "store/SafeReplace.h"

#include <QApplication>
#include <QColor>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace qv {

namespace {
CQuorvaneApp* instance = nullptr;
} // namespace

CQuorvaneApp::CQuorvaneApp(SettingsStore& settings, Prompter& prompter, const Clock& clock)
    : settings_(settings), prompter_(prompter), clock_(clock),
      helpPage_(QString::fromStdString(links::LocalHelpTarget(SharedFolder()))),
      defaultDataDirectory_(DefaultDataDirectory()) {
    instance = this;
}

CQuorvaneApp::~CQuorvaneApp() {
    frame_.reset(); // the view goes with its window, before the document
    document_.reset();
    if (instance == this)
        instance = nullptr;
}

CQuorvaneApp* CQuorvaneApp::Instance() {
    return instance;
}

bool CQuorvaneApp::InitInstance() {
    splash_ = std::make_unique<CSplashDlg>();
    prompter_.SetSplash(splash_.get());
    splash_->show();
    QApplication::processEvents();

    // An opened file brings its own folder; the setting is then neither checked nor changed.
    const std::string dataDirectory = fileToOpen_.empty()
                                          ? PrepareDataDirectory()
                                          : OpenedDataFile::Of(fileToOpen_, clock_.Today()).folder;
    display_ = DisplaySettings::Read(settings_, DesktopDisplayDefaults());
    RebuildDisplayFont();
    // Before the window is made: the date bar lays out its fields in the chosen order.
    ApplyDateOrderChoice(ReadDateOrderChoice(settings_));

    document_ = std::make_unique<CQuorvaneDoc>(prompter_, clock_);
    document_->SetDirectory(DataDirectory(dataDirectory));
    // A scratch file left by a rewrite that was killed holds up to a whole data file's size; it
    // goes now rather than at the next save, in the data folder and beside linked files'
    // targets. (A rewrite under way elsewhere keeps its own.)
    RemoveStaleScratchFiles(document_->Directory());
    frame_ = std::make_unique<CMainFrame>(*this);
    view_ = new CQuorvaneView(*document_, display_, displayFont_, frame_.get());
    frame_->SetView(view_);
    if (noUsableFolder_)
        view_->ShowNoFileText(kNoFileText); // reading would only repeat the message just shown
    else if (fileToOpen_.empty())
        view_->OnInitialUpdate();
    else
        ShowDataFile(fileToOpen_);

    UpdateCaptionNote();
    frame_->ShowAsSaved();
    // The day shown (an opened data file shows a day of its month, not today).
    view_->SetCaption(WindowCaption(document_->CurrentDate()));
    // Let the main window paint before the splash goes, so that there is no moment with neither
    // window on the screen.
    QApplication::processEvents();
    splash_->close();
    prompter_.SetSplash(nullptr);
    splash_.reset();
    return true;
}

std::string CQuorvaneApp::PrepareDataDirectory() {
    const StartDirectory start = CheckDataDirectorySetting(settings_, defaultDataDirectory_);
    if (!start.firstStart)
        return start.path;
    // The first start: the per-user folder and its empty files are made without a question,
    // since the user has chosen nothing yet that could be confirmed.
    const int error = start.path.empty() ? ENOENT : CreateAlmanac(DataDirectory(start.path));
    if (error == 0) {
        StoreDataDirectory(settings_, start.path);
        return start.path;
    }
    prompter_.ShowMessage(TrFormat("Quorvane could not make its data folder {1}: {2}.\nPlease "
                                   "choose the folder that is to hold your almanac.",
                                   {start.path, DescribeError(error)}),
                          MessageIcon::Stop);
    QtChoosers qtChoosers;
    Choosers& choosers = choosers_ != nullptr ? *choosers_ : qtChoosers;
    const std::optional<QString> chosen =
        choosers.ChooseFolder(nullptr, QtTr("Choose the Quorvane data folder"), QDir::homePath());
    if (!chosen) {
        noUsableFolder_ = true;
        return start.path; // nothing is made anywhere; the day says there is no file
    }
    std::string folder = DataDirectory::Normalise(chosen->toStdString());
    StoreDataDirectory(settings_, folder);
    return folder;
}

bool CQuorvaneApp::ShowDataFile(const std::string& path) {
    const OpenedDataFile opened = OpenedDataFile::Of(path, clock_.Today());
    document_->SetDirectory(DataDirectory(opened.folder));
    otherFolder_ = opened.folder != DataDirectory::Normalise(StoredDataDirectory(settings_));
    UpdateCaptionNote();
    frame_->FollowDataFolder();
    return frame_->QuorvBar()->Model().PickDate(opened.date);
}

void CQuorvaneApp::ShowingConfiguredFolder() {
    otherFolder_ = false;
    UpdateCaptionNote();
}

void CQuorvaneApp::UpdateCaptionNote() {
    if (view_ == nullptr)
        return;
    std::string note;
    if (demo_) {
        // Translators: put after the date in the window's title while the demo almanac is shown.
        note = Tr(" - demo");
    } else if (otherFolder_) {
        // The folder's own name, as "other/": enough to tell it from the usual almanac.
        std::string folder = document_->Directory().Path();
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        note = " - " + folder.substr(folder.find_last_of('/') + 1) + "/";
    }
    view_->SetCaptionNote(note);
}

void CQuorvaneApp::OnAppAbout() {
    CAboutDlg about(helpPage_, prompter_, frame_.get());
    if (helpOpener_)
        about.LocalHelpLink()->SetOpener(helpOpener_);
    about.exec();
}

void CQuorvaneApp::OnHelpTopics() {
    const auto openInBrowser = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    OpenLinkTarget(helpPage_, helpOpener_ ? helpOpener_ : openInBrowser, &prompter_);
}

void CQuorvaneApp::RebuildDisplayFont() {
    displayFont_ = FontFromDescription(display_.font, display_.fontSize);
}

void CQuorvaneApp::ChooseDisplayFont(const QFont& font, const QColor& colour) {
    const double dpi = ScreenDotsPerInch();
    display_.font = DescriptionFromFont(font, dpi);
    display_.faceName = display_.font.faceName;
    display_.fontSize = FontSizeOf(font, dpi);
    display_.fontColour = RefFromColour(colour);
    display_.fontChanged = true;
    display_.fontColourChosen = true;
    RebuildDisplayFont();
}

} // namespace qv
