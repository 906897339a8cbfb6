#include "app/qt/QuorvaneMain.h"

#include "QuorvaneVersion.h"
#include "app/ProgramArguments.h"
#include "app/qt/CMainFrame.h"
#include "app/qt/CQuorvaneApp.h"
#include "app/qt/MessageBoxPrompter.h"
#include "app/qt/QtSettingsStore.h"
#include "store/SystemClock.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <string>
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
        break;
    }
    return -1;
}
} // namespace

int RunQuorvane(int argc, char** argv, const std::function<void()>& prepared) {
    // --help and --version are answered before the toolkit looks for a display.
    for (const std::string& arg : ArgumentsOf(argc, argv)) {
        if (arg == "--")
            break;
        if (arg == "--help" || arg == "-h" || arg == "--version" || arg == "-v")
            return AnswerWithoutWindow(ProgramArguments::Parse({arg}));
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

    QtSettingsStore settings;
    MessageBoxPrompter prompter;
    SystemClock clock;
    CQuorvaneApp app(settings, prompter, clock);
    if (!app.InitInstance())
        return 1;
    prompter.SetParent(app.MainFrame());
    return QApplication::exec();
}

} // namespace qv
