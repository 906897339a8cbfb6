// The desktop program switching days: once the first day is painted it steps to the next day
// `switches` times, as the date bar's next button does, and after each step prints the time from
// the step to the end of the day view's next paint (milliseconds, one line each); then it quits.
//
//   dayswitch_quorvane SWITCHES

#include "app/qt/CMainFrame.h"
#include "app/qt/CQuorvaneApp.h"
#include "app/qt/QuorvaneMain.h"
#include "dayview/qt/CQuorvaneView.h"
#include "navigation/qt/CQuorvBar.h"

#include <QApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

class DaySwitcher : public QObject {
public:
    explicit DaySwitcher(int switches) : switchesLeft_(switches) {}

    // Every paint of the program passes here; the day view's first one after a step ends it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !waitingForPaint_)
            return false;
        const auto* view = qobject_cast<const qv::CQuorvaneView*>(watched->parent());
        if (view == nullptr || watched != view->viewport() || view->document()->isEmpty())
            return false;
        waitingForPaint_ = false;
        // The queued call runs once the paint is done.
        QMetaObject::invokeMethod(
            this, [this] { Painted(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void Painted() {
        if (stepStarted_) {
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - *stepStarted_).count();
            std::printf("%.3f\n", ms);
            std::fflush(stdout);
        }
        StepWhenTheLoopRuns();
    }

    // Start-up paints while it still runs its own event processing: the steps wait for the
    // event loop proper.
    void StepWhenTheLoopRuns() {
        if (QThread::currentThread()->loopLevel() == 0) {
            QTimer::singleShot(1, Qt::PreciseTimer, this, [this] { StepWhenTheLoopRuns(); });
            return;
        }
        if (switchesLeft_-- == 0) {
            QApplication::quit();
            return;
        }
        waitingForPaint_ = true;
        stepStarted_ = Clock::now();
        qv::CQuorvaneApp::Instance()->MainFrame()->QuorvBar()->Model().OnNextDate();
    }

    int switchesLeft_;
    bool waitingForPaint_ = true; // the first paint is the start-up's
    std::optional<Clock::time_point> stepStarted_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    DaySwitcher switcher(std::atoi(argv[1]));
    int programArgc = 1; // the program itself takes no arguments here
    return qv::RunQuorvane(programArgc, argv, [&switcher] { qApp->installEventFilter(&switcher); });
}
