/*
 * Ties a button to a QAction: a ButtonAction object becomes a child of the button and lives as
 * long as the button does. It copies the action's enabled state and tool tip whenever the action
 * changes, and it triggers the action when the button is clicked.
 */
#include "controls/qt/ButtonAction.h"

#include <QAbstractButton>
#include <QAction>

namespace qv {

void ButtonAction::Bind(QAbstractButton& button, QAction& action) {
    // Deleting the earlier direct-child binding first keeps at most one per button, so Of always
    // finds the current one.
    delete button.findChild<ButtonAction*>(QString(), Qt::FindDirectChildrenOnly);
    new ButtonAction(button, action);
}

QAction* ButtonAction::Of(const QAbstractButton& button) {
    const auto* binding = button.findChild<ButtonAction*>(QString(), Qt::FindDirectChildrenOnly);
    return binding != nullptr ? binding->action_.data() : nullptr;
}

ButtonAction::ButtonAction(QAbstractButton& button, QAction& action)
    : QObject(&button), button_(button), action_(&action) {
    connect(&action, &QAction::changed, this, &ButtonAction::Follow);
    // Once the action is destroyed the button is disabled, because clicking it can no longer do
    // anything.
    connect(&action, &QObject::destroyed, this, [this] { button_.setEnabled(false); });
    connect(&button, &QAbstractButton::clicked, this, [this] {
        // The QPointer becomes null when the action is destroyed, so a click that arrives later
        // does nothing.
        if (!action_.isNull())
            action_->trigger();
    });
    // Copies the action's state right away instead of waiting for its first changed signal.
    Follow();
}

void ButtonAction::Follow() {
    if (action_.isNull())
        return;
    button_.setEnabled(action_->isEnabled());
    button_.setToolTip(action_->toolTip());
}

} // namespace qv
