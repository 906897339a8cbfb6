// The least a Qt Widgets program does to show a day's text: a window with a plain text view of
// the text read from a file, quitting once the view has painted it.

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

class FirstPaintQuits : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !quitting_) {
            quitting_ = true;
            QTimer::singleShot(0, qApp, &QApplication::quit);
        }
        return false;
    }

private:
    bool quitting_ = false;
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
