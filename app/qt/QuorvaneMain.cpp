#include "app/qt/QuorvaneMain.h"

#include "QuorvaneVersion.h"
#include "app/ProgramArguments.h"
#include "app/qt/CMainFrame.h"
#include "app/qt/CQuorvaneApp.h"
#include "app/qt/DesktopNotifier.h"
#include "app/qt/MessageBoxPrompter.h"
#include "app/qt/QtSettingsStore.h"
#include "store/DataFileAccess.h"
#include "store/LineReader.h"
#include "store/SystemClock.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QStandardPaths>
#include <QTemporaryDir>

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
} // namespace

int RunQuorvane(int argc, char** argv, const std::function<void()>& prepared) {
    // --help and --version are answered before the toolkit looks for a display, and the login
    // notification needs none either.
    for (const std::string& arg : ArgumentsOf(argc, argv)) {
        if (arg == "--")
            break;
        if (arg == "--help" || arg == "-h" || arg == "--version" || arg == "-v")
            return AnswerWithoutWindow(ProgramArguments::Parse({arg}));
        if (arg == "--notify") {
            const ProgramArguments arguments = ProgramArguments::Parse(ArgumentsOf(argc, argv));
            if (arguments.action != ProgramArguments::Action::Notify)
                return AnswerWithoutWindow(arguments);
            QCoreApplication noWindow(argc, argv);
            QCoreApplication::setOrganizationName(QStringLiteral("Nevlan"));
            QCoreApplication::setApplicationName(QStringLiteral("Quorvane"));
            return RunLoginNotice();
        }
    }
    QApplication application(argc, argv); // takes the toolkit's own options out of argv
    const ProgramArguments arguments = ProgramArguments::Parse(ArgumentsOf(argc, argv));
    if (arguments.action != ProgramArguments::Action::Run)
        return AnswerWithoutWindow(arguments);
    QApplication::setOrganizationName(QStringLiteral("Nevlan"));
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.quorvane"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quorvane"),
                                                 QIcon(QStringLiteral(":/controls/quorvane.svg"))));

    if (prepared)
        prepared();

    MessageBoxPrompter prompter;
    std::unique_ptr<QTemporaryDir> spareSettingsFolder;
    const std::unique_ptr<QtSettingsStore> settings = OpenSettings(prompter, spareSettingsFolder);
    SystemClock clock;
    CQuorvaneApp app(*settings, prompter, clock);
    if (!app.InitInstance())
        return 1;
    prompter.SetParent(app.MainFrame());
    return QApplication::exec();
}

} // namespace qv
