#include "controls/qt/CommandKeysFirst.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

using namespace qv;

// A key press first asks the focused widget whether it takes the key itself (a shortcut
// override); only when it does not, the window's shortcut runs.
class CommandKeysTest : public QObject {
    Q_OBJECT
private slots:
    void commandKeysPassAFieldAndEditingKeysStayWithIt() {
        QWidget window;
        auto* command = new QAction(&window);
        command->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Right), QKeySequence::Copy});
        window.addAction(command);
        auto* plain = new QLineEdit(&window);
        auto* guarded = new QLineEdit(&window);
        guarded->installEventFilter(new CommandKeysFirst(guarded));

        const auto takes = [](QLineEdit* field, Qt::Key key, Qt::KeyboardModifiers modifiers) {
            QKeyEvent override(QEvent::ShortcutOverride, key, modifiers);
            override.ignore();
            QCoreApplication::sendEvent(field, &override);
            return override.isAccepted();
        };
        struct Case {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            bool plainTakes, guardedTakes;
        };
        const Case cases[] = {
            // A command's key that a line edit would use for itself (word move) goes to the
            // command.
            {Qt::Key_Right, Qt::ControlModifier, true, false},
            // Copy is a command too, but the field keeps it.
            {Qt::Key_C, Qt::ControlModifier, true, true},
            // A key no command has stays with the field.
            {Qt::Key_Left, Qt::ControlModifier, true, true},
        };
        for (const Case& c : cases) {
            QCOMPARE(takes(plain, c.key, c.modifiers), c.plainTakes);
            QCOMPARE(takes(guarded, c.key, c.modifiers), c.guardedTakes);
        }
        command->setEnabled(false); // a disabled command leaves its key to the field
        QVERIFY(takes(guarded, Qt::Key_Right, Qt::ControlModifier));
    }
};

QTEST_MAIN(CommandKeysTest)
#include "command_keys_test.moc"
