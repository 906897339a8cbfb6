#include "app/qt/CQuorvaneApp.h"

#include "app/qt/CMainFrame.h"
#include "app/qt/CSplashDlg.h"
#include "app/qt/QtDisplayConversion.h"
#include "controls/qt/CAboutDlg.h"
#include "dayview/qt/CQuorvaneView.h"
#include "ports/Clock.h"
#include "settings/DataDirectorySetting.h"
#include "store/CQuorvaneDoc.h"

#include <QApplication>
#include <QColor>

namespace qv {

namespace {
CQuorvaneApp* instance = nullptr;
} // namespace

CQuorvaneApp::CQuorvaneApp(SettingsStore& settings, Prompter& prompter, const Clock& clock)
    : settings_(settings), prompter_(prompter), clock_(clock) {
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

    const std::string dataDirectory = CheckDataDirectorySetting(settings_, CurrentDirectory());
    display_ = DisplaySettings::Read(settings_, DesktopDisplayDefaults());
    RebuildDisplayFont();

    document_ = std::make_unique<CQuorvaneDoc>(prompter_, clock_);
    document_->SetDirectory(DataDirectory(dataDirectory));
    frame_ = std::make_unique<CMainFrame>(*this);
    view_ = new CQuorvaneView(*document_, display_, displayFont_, frame_.get());
    frame_->SetView(view_);
    view_->OnInitialUpdate();

    frame_->show();
    frame_->setWindowTitle(QStringLiteral("Quorvane - ") +
                           QString::fromStdString(clock_.Today().ShortDate()));
    // Let the main window paint before the splash goes. (QSplashScreen::finish() would poll for
    // the window every ten milliseconds instead.)
    QApplication::processEvents();
    splash_->close();
    prompter_.SetSplash(nullptr);
    splash_.reset();
    return true;
}

void CQuorvaneApp::OnAppAbout() {
    CAboutDlg about(settings_, prompter_, frame_.get());
    about.exec();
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
    RebuildDisplayFont();
}

} // namespace qv
