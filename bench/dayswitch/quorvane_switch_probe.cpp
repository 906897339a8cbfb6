// The desktop program switching days: once the first day is painted it steps to the next day
// `switches` times, as the date bar's next button does, and after each step prints the time from
// the step to the end of the day view's next paint (milliseconds, one line each); then it quits.
//
//   dayswitch_quorvane SWITCHES

#include "app/qt/CMainFrame.h"
#include "app/qt/CQuorvaneApp.h"
#include "app/qt/QuorvaneMain.h"
#include "bench/dayswitch/TimedDaySwitches.h"
#include "dayview/qt/CQuorvaneView.h"
#include "navigation/qt/CQuorvBar.h"

#include <QApplication>

#include <cstdlib>

namespace {

class DaySwitcher : public qv::bench::TimedDaySwitches {
public:
    explicit DaySwitcher(int switches) : switchesLeft_(switches) {}

protected:
    // Every paint of the program passes here: only the day view's viewport showing a day counts.
    bool IsDayViewPaint(QObject* watched) const override {
        const auto* view = qobject_cast<const qv::CQuorvaneView*>(watched->parent());
        return view != nullptr && watched == view->viewport() && !view->document()->isEmpty();
    }
    bool SwitchLeft() override { return switchesLeft_-- != 0; }
    void Switch() override {
        qv::CQuorvaneApp::Instance()->MainFrame()->QuorvBar()->Model().OnNextDate();
    }

private:
    int switchesLeft_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    DaySwitcher switcher(std::atoi(argv[1]));
    int programArgc = 1; // the program itself takes no arguments here
    return qv::RunQuorvane(programArgc, argv, [&switcher] { qApp->installEventFilter(&switcher); });
}
