// The least a Qt Widgets program does to show a day's text: a window with a plain text view of
// the text read from a file. Right after the view's first paint it prints the time
// (CLOCK_MONOTONIC, milliseconds) and quits.

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>

#include <cstdio>
#include <ctime>

namespace {

double MonotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

class FirstPaintQuits : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true; // the queued call runs once the paint is done
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    std::printf("%.3f\n", MonotonicMilliseconds());
                    std::fflush(stdout);
                    QApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool painted_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    QPlainTextEdit view;
    view.setReadOnly(true);
    view.setLineWrapMode(QPlainTextEdit::NoWrap);
    view.setPlainText(QString::fromUtf8(file.readAll()));
    view.resize(600, 600);
    FirstPaintQuits quits;
    view.viewport()->installEventFilter(&quits);
    view.show();
    return QApplication::exec();
}
