// The desktop program with one addition: once the day view has painted its text, it prints the
// time (CLOCK_MONOTONIC, milliseconds) and quits.
//
// With --splash-only it makes and shows only the splash window, as the program's start does,
// prints the milliseconds from the making to the end of its first paint, and ends.

#include "app/qt/CSplashDlg.h"
#include "app/qt/QuorvaneMain.h"
#include "dayview/qt/CQuorvaneView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

double MonotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The first paint may come while start-up still runs (before the event loop does, when a quit
// would be lost): look again a millisecond later until the loop runs, then end it. (A zero-time
// timer would keep start-up's own event processing busy.)
void QuitOnceTheLoopRuns() {
    if (QThread::currentThread()->loopLevel() > 0)
        QApplication::quit();
    else
        QTimer::singleShot(1, Qt::PreciseTimer, qApp, &QuitOnceTheLoopRuns);
}

// Watches every paint of the program; right after the first one of the day view's text (the
// queued call runs once the paint is done) it prints the time and quits.
class FirstPaintQuits : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || painted_)
            return false;
        const auto* view = qobject_cast<const qv::CQuorvaneView*>(watched->parent());
        if (view != nullptr && watched == view->viewport() && !view->document()->isEmpty()) {
            painted_ = true;
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    std::printf("%.3f\n", MonotonicMilliseconds());
                    std::fflush(stdout);
                    QuitOnceTheLoopRuns();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool painted_ = false;
};

// Notes the end of the first paint of the widget it watches.
class PaintSeen : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(
                this, [this] { seen = true; }, Qt::QueuedConnection);
        return false;
    }
    bool seen = false;
};

[[noreturn]] void ShowOnlyTheSplash() {
    QElapsedTimer clock;
    clock.start();
    qv::CSplashDlg splash;
    PaintSeen painted;
    splash.installEventFilter(&painted);
    splash.show();
    while (!painted.seen && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("%.3f\n", static_cast<double>(clock.nsecsElapsed()) / 1e6);
    std::fflush(stdout);
    std::_Exit(painted.seen ? 0 : 1);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--splash-only") == 0) {
        int programArgc = 1;
        return qv::RunQuorvane(programArgc, argv, [] { ShowOnlyTheSplash(); });
    }
    FirstPaintQuits quits;
    return qv::RunQuorvane(argc, argv, [&quits] { qApp->installEventFilter(&quits); });
}
