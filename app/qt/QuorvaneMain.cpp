#include "app/qt/QuorvaneMain.h"

#include "QuorvaneVersion.h"
#include "app/ProgramArguments.h"
#include "app/qt/CMainFrame.h"
#include "app/qt/CQuorvaneApp.h"
#include "app/qt/DeferredIconStyle.h"
#include "app/qt/DesktopNotifier.h"
#include "app/qt/OneWindow.h"
#include "app/qt/QtSettingsStore.h"
#include "app/qt/TerminationSignals.h"
#include "controls/qt/CAboutDlg.h"
#include "controls/qt/MessageBoxPrompter.h"
#include "settings/DataDirectorySetting.h"
#include "settings/SharedFiles.h"
#include "settings/qt/QtTranslation.h"
#include "store/AlmanacFolder.h"
#include "store/DataDirectory.h"
#include "store/DataFileAccess.h"
#include "store/LineReader.h"
#include "store/SystemClock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace qv {

namespace {
std::vector<std::string> ArgumentsOf(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

// Help and version need no display; a refused argument is reported before any window opens.
int AnswerWithoutWindow(const ProgramArguments& arguments) {
    switch (arguments.action) {
    case ProgramArguments::Action::Help:
        std::fputs(ProgramArguments::kUsage, stdout);
        return 0;
    case ProgramArguments::Action::Version:
        std::printf("Quorvane %s\n", kQuorvaneVersion);
        return 0;
    case ProgramArguments::Action::Error:
        std::fprintf(stderr, "quorvane: %s\n\n%s", arguments.error.c_str(),
                     ProgramArguments::kUsage);
        return 2;
    case ProgramArguments::Action::Run:
    case ProgramArguments::Action::Notify:
        break;
    }
    return -1;
}

// The settings store. QSettings opens its file without a check, and a pipe or a device in its
// place would hold the program for ever; the program then starts with its defaults and keeps
// its settings in a scratch folder, and the user hears why.
std::unique_ptr<QtSettingsStore> OpenSettings(MessageBoxPrompter& prompter,
                                              std::unique_ptr<QTemporaryDir>& spareFolder) {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/Nevlan/Quorvane.conf");
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return std::make_unique<QtSettingsStore>();
    const std::string message =
        "The settings file " + path.toStdString() +
        " is not used: " + DescribeError(S_ISDIR(info.st_mode) ? EISDIR : kNotARegularFile) +
        ".\nQuorvane starts with its default settings and does not keep changes to them.";
    std::fprintf(stderr, "quorvane: %s\n", message.c_str());
    std::fflush(stderr);
    prompter.ShowMessage(message, MessageIcon::Exclamation);
    spareFolder = std::make_unique<QTemporaryDir>();
    return std::make_unique<QtSettingsStore>(
        spareFolder->filePath(QStringLiteral("Quorvane.conf")));
}
// The demo run: the installed demo almanac copied into a scratch folder, with settings of its
// own there, so that the user's settings and data stay exactly as they were. Nothing when the
// demo cannot be prepared (the user has been told why).
std::unique_ptr<QtSettingsStore> PrepareDemo(MessageBoxPrompter& prompter,
                                             std::unique_ptr<QTemporaryDir>& scratchFolder) {
    scratchFolder = std::make_unique<QTemporaryDir>();
    const QTemporaryDir& scratch = *scratchFolder;
    const std::string demo = DemoAlmanacFolder();
    std::string problem;
    struct stat info {};
    if (::stat(demo.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        problem = "The demo almanac is not installed: " + demo + " is missing.";
    const std::string almanac = scratch.filePath(QStringLiteral("almanac/")).toStdString();
    if (problem.empty() && (!scratch.isValid() || !QDir().mkpath(QString::fromStdString(almanac))))
        problem = "No scratch folder could be made for the demo almanac.";
    if (problem.empty()) {
        if (const int error = CopyAlmanac(DataDirectory(demo), DataDirectory(almanac)); error != 0)
            problem = "The demo almanac could not be copied: " + DescribeError(error) + ".";
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "quorvane: %s\n", problem.c_str());
        prompter.ShowMessage(problem, MessageIcon::Stop);
        return nullptr;
    }
    auto settings =
        std::make_unique<QtSettingsStore>(scratch.filePath(QStringLiteral("Quorvane.conf")));
    StoreDataDirectory(*settings, almanac);
    return settings;
}

// The launcher's token for this start (Wayland's activation token, X11's startup id), read
// before the toolkit takes it for a window this start may never show.
std::string LaunchToken() {
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        const QByteArray token = qgetenv(name);
        if (!token.isEmpty())
            return token.toStdString();
    }
    return {};
}
} // namespace

int RunQuorvane(int argc, char** argv, const std::function<void()>& prepared) {
    StartTranslations(LocaleFolder());
    // Help, version and a refused option are answered before the toolkit looks for a display
    // (the toolkit's own options left aside), and the login notification needs none either.
    const ProgramArguments early =
        ProgramArguments::Parse(ProgramArguments::WithoutToolkitOptions(ArgumentsOf(argc, argv)));
    if (early.action == ProgramArguments::Action::Notify) {
        QCoreApplication noWindow(argc, argv);
        StartDesktopTranslations(noWindow, LocaleFolder());
        QCoreApplication::setOrganizationName(QStringLiteral("Nevlan"));
        QCoreApplication::setApplicationName(QStringLiteral("Quorvane"));
        return RunLoginNotice();
    }
    if (early.action != ProgramArguments::Action::Run)
        return AnswerWithoutWindow(early);
    const std::string launchToken = LaunchToken();
    QApplication application(argc, argv); // takes the toolkit's own options out of argv
    StartDesktopTranslations(application, LocaleFolder());
    const ProgramArguments arguments = ProgramArguments::Parse(ArgumentsOf(argc, argv));
    if (arguments.action != ProgramArguments::Action::Run)
        return AnswerWithoutWindow(arguments);
    // The file as this start sees it, from its own working folder.
    const std::string file =
        arguments.file.empty()
            ? std::string()
            : QFileInfo(QString::fromStdString(arguments.file)).absoluteFilePath().toStdString();
    // A start of the user's almanac while its window is open brings that window forward, with
    // the file, and ends here.
    std::unique_ptr<OneWindow> oneWindow;
    if (arguments.ShowsTheUsersAlmanac()) {
        oneWindow = std::make_unique<OneWindow>();
        if (arguments.JoinsTheOpenWindow() && oneWindow->AnotherIsRunning() &&
            oneWindow->HandOver(WindowRequest{file, launchToken}))
            return 0;
    }
    QApplication::setOrganizationName(QStringLiteral("Nevlan"));
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.quorvane"));
    QApplication::setStyle(new DeferredIconStyle(QApplication::style()->name()));
    // The window manager shows the window's icon small (the launcher and the task switcher take
    // the installed icon of the desktop entry): larger pictures would be read at every start and
    // sent to the display server for nothing.
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("quorvane"), CAboutDlg::ProgramIcon({16, 24, 32, 48, 64})));

    if (prepared)
        prepared();

    MessageBoxPrompter prompter;
    std::unique_ptr<QTemporaryDir> spareSettingsFolder;
    std::unique_ptr<QTemporaryDir> demoFolder; // goes with everything in it at the end
    const std::unique_ptr<QtSettingsStore> settings =
        arguments.demo ? PrepareDemo(prompter, demoFolder)
                       : OpenSettings(prompter, spareSettingsFolder);
    if (!settings)
        return 1;
    SystemClock clock;
    CQuorvaneApp app(*settings, prompter, clock);
    app.SetDemo(arguments.demo);
    if (!file.empty())
        app.SetFileToOpen(file);
    if (!app.InitInstance())
        return 1;
    prompter.SetParent(app.MainFrame());
    if (oneWindow)
        oneWindow->Serve(app.MainFrame(), [&app](const std::string& handed) {
            if (app.MainFrame() != nullptr)
                app.MainFrame()->OpenDataFile(handed);
        });
    // Logging out or a closed terminal closes the window as its close button does, which
    // saves the layout and the settings before the program ends.
    const TerminationSignals endOfSession([&app] {
        if (app.MainFrame() != nullptr)
            app.MainFrame()->close();
        QApplication::quit();
    });
    const int status = QApplication::exec();
    oneWindow.reset(); // no request reaches the window as it goes
    return status;
}

} // namespace qv
