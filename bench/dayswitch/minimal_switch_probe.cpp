// The least a Qt Widgets program does to switch between days: a plain text view showing the text
// of a file. It shows the first file; once that is painted it reads and shows each further file
// in turn and prints the time from the start of the read to the end of the next paint
// (milliseconds, one line each); then it quits.
//
//   dayswitch_minimal FIRST_DAY NEXT_DAY...

#include "bench/dayswitch/TimedDaySwitches.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>

namespace {

QString TextOf(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class Switcher : public qv::bench::TimedDaySwitches {
public:
    Switcher(QPlainTextEdit& view, char** files) : view_(view), next_(files) {}

protected:
    // Installed on the view's viewport alone.
    bool IsDayViewPaint(QObject*) const override { return true; }
    bool SwitchLeft() override { return *next_ != nullptr; }
    void Switch() override { view_.setPlainText(TextOf(*next_++)); }

private:
    QPlainTextEdit& view_;
    char** next_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 3)
        return 2;
    QPlainTextEdit view;
    view.setReadOnly(true);
    view.setLineWrapMode(QPlainTextEdit::NoWrap);
    view.setPlainText(TextOf(argv[1]));
    view.resize(600, 600);
    Switcher switcher(view, argv + 2);
    view.viewport()->installEventFilter(&switcher);
    view.show();
    return QApplication::exec();
}
