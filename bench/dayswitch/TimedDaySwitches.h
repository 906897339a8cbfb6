#pragma once

// The timing loop both day-switch probes share: once the first day is painted, each step starts
// the clock, switches to the next day and stops the clock at the end of the day view's next
// paint, printing the milliseconds (one line each); when no switch is left the probe quits.

#include <QApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <optional>

namespace qv::bench {

// Installed as an event filter where the day view's paints pass.
class TimedDaySwitches : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !waitingForPaint_ || !IsDayViewPaint(watched))
            return false;
        waitingForPaint_ = false;
        // The queued call runs once the paint is done.
        QMetaObject::invokeMethod(
            this, [this] { Painted(); }, Qt::QueuedConnection);
        return false;
    }

protected:
    // Whether a paint of `watched` paints the day text.
    virtual bool IsDayViewPaint(QObject* watched) const = 0;
    // Whether another switch is to be timed.
    virtual bool SwitchLeft() = 0;
    // Switches to the next day.
    virtual void Switch() = 0;

private:
    using Clock = std::chrono::steady_clock;

    void Painted() {
        if (stepStarted_) {
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - *stepStarted_).count();
            std::printf("%.3f\n", ms);
            std::fflush(stdout);
        }
        StepWhenTheLoopRuns();
    }

    // A program may paint while it still runs its own event processing at start-up: the steps
    // wait for the event loop proper.
    void StepWhenTheLoopRuns() {
        if (QThread::currentThread()->loopLevel() == 0) {
            QTimer::singleShot(1, Qt::PreciseTimer, this, [this] { StepWhenTheLoopRuns(); });
            return;
        }
        if (!SwitchLeft()) {
            QApplication::quit();
            return;
        }
        waitingForPaint_ = true;
        stepStarted_ = Clock::now();
        Switch();
    }

    bool waitingForPaint_ = true; // the first paint is the start-up's
    std::optional<Clock::time_point> stepStarted_;
};

} // namespace qv::bench
