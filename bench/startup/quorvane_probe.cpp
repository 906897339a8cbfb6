// The desktop program with one addition: it quits once the day view has painted its text.

#include "app/QuorvaneMain.h"
#include "dayview/CQuorvaneView.h"

#include <QApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>

namespace {

// The first paint may come while start-up still runs (before the event loop does, when a quit
// would be lost): look again a millisecond later until the loop runs, then end it. (A zero-time
// timer would keep start-up's own waiting for the window busy.)
void QuitOnceTheLoopRuns() {
    if (QThread::currentThread()->loopLevel() > 0)
        QApplication::quit();
    else
        QTimer::singleShot(1, Qt::PreciseTimer, qApp, &QuitOnceTheLoopRuns);
}

// Watches every paint of the program and quits after the first one of the day view's text.
class FirstPaintQuits : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || quitting_)
            return false;
        const auto* view = qobject_cast<const qv::CQuorvaneView*>(watched->parent());
        if (view != nullptr && watched == view->viewport() && !view->document()->isEmpty()) {
            quitting_ = true; // the paint runs first, then the loop ends
            QTimer::singleShot(0, qApp, &QuitOnceTheLoopRuns);
        }
        return false;
    }

private:
    bool quitting_ = false;
};

} // namespace

int main(int argc, char** argv) {
    FirstPaintQuits quits;
    return qv::RunQuorvane(argc, argv, [&quits] { qApp->installEventFilter(&quits); });
}
