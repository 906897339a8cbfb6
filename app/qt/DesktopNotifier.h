#pragma once

#include <QString>

namespace qv {

struct DueNotice;

// Sends a notice to the freedesktop notification service on the session bus and, where the
// service offers actions, waits for its "Open" action (which starts the desktop program on
// today) until the notice is closed.
class DesktopNotifier {
public:
    // `openProgram`: the program started by the "Open" action.
    explicit DesktopNotifier(QString openProgram) : openProgram_(std::move(openProgram)) {}

    // True once the notice was shown; false with a message in `error` when there is no session
    // bus or notification service, or the service refused it.
    bool Show(const DueNotice& notice, QString& error);

    // How long the program waits for the "Open" action before it leaves the notice alone.
    static constexpr int kActionWaitMs = 15 * 60 * 1000;

private:
    QString openProgram_;
};

// Runs "quorvane --notify": reads today and the days ahead from the data directory the
// desktop program is set to, sends the notice and returns the exit status (0 also when nothing
// is due; 1 without a notification service). Needs a QCoreApplication.
int RunLoginNotice();

} // namespace qv
