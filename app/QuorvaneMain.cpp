/*
 * Starts the desktop program. It sets the application's identity and icon on a QApplication and
 * runs the optional `prepared` callback. It then builds the application object over a Qt settings
 * store, a message-box prompter and the system clock, and enters the event loop.
 */
#include "app/QuorvaneMain.h"

#include "app/CMainFrame.h"
#include "app/CQuorvaneApp.h"
#include "app/MessageBoxPrompter.h"
#include "app/QtSettingsStore.h"
#include "store/Clock.h"

#include <QApplication>
#include <QIcon>

namespace qv {

int RunQuorvane(int argc, char** argv, const std::function<void()>& prepared) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Nevlan"));
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setDesktopFileName(QStringLiteral("quorvane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quorvane/quorvane.svg")));

    // Runs once the names and icon are set, before the settings store and the application object
    // exist.
    if (prepared)
        prepared();

    QtSettingsStore settings;
    MessageBoxPrompter prompter;
    SystemClock clock;
    CQuorvaneApp app(settings, prompter, clock);
    // A failed start exits with status 1 and never reaches the event loop.
    if (!app.InitInstance())
        return 1;
    // Prompts shown during InitInstance come before the main frame is set as their parent.
    prompter.SetParent(app.MainFrame());
    return QApplication::exec();
}

} // namespace qv
