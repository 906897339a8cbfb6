#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QAction;

namespace qv {

// Lets a button stand for a command action, the way a tool button stands for its default
// action: the button follows the action's enabled state and tool tip, and a click on it triggers
// the action. The binding is a child of the button; without its action the button is disabled.
class ButtonAction : public QObject {
    Q_OBJECT
public:
    // Binds the button to the action, replacing the button's earlier binding.
    static void Bind(QAbstractButton& button, QAction& action);
    // The action the button is bound to; null when it has none.
    static QAction* Of(const QAbstractButton& button);

private:
    ButtonAction(QAbstractButton& button, QAction& action);
    void Follow();

    QAbstractButton& button_;
    QPointer<QAction> action_;
};

} // namespace qv
