// The least a Qt Widgets program does to switch between days: a plain text view showing the text
// of a file. It shows the first file; once that is painted it reads and shows each further file
// in turn and prints the time from the start of the read to the end of the next paint
// (milliseconds, one line each); then it quits.
//
//   dayswitch_minimal FIRST_DAY NEXT_DAY...

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

QString TextOf(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class Switcher : public QObject {
public:
    Switcher(QPlainTextEdit& view, char** files) : view_(view), next_(files) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && waitingForPaint_) {
            waitingForPaint_ = false;
            QMetaObject::invokeMethod(
                this, [this] { Painted(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Painted() {
        if (stepStarted_) {
            std::printf(
                "%.3f\n",
                std::chrono::duration<double, std::milli>(Clock::now() - *stepStarted_).count());
            std::fflush(stdout);
        }
        if (*next_ == nullptr) {
            QApplication::quit();
            return;
        }
        waitingForPaint_ = true;
        stepStarted_ = Clock::now();
        view_.setPlainText(TextOf(*next_++));
    }

    QPlainTextEdit& view_;
    char** next_;
    bool waitingForPaint_ = true;
    std::optional<Clock::time_point> stepStarted_;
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
