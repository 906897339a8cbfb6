#include "controls/qt/CommandKeysFirst.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace qv {

namespace {

// The editing keys a field keeps even where a command has them too (Ctrl+C copies the field's
// text, not the day's).
bool IsEditingKey(const QKeyEvent& key) {
    for (const QKeySequence::StandardKey editing :
         {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo,
          QKeySequence::Redo, QKeySequence::SelectAll})
        if (key.matches(editing))
            return true;
    return false;
}

// Whether an action of `window` (the main window's commands) runs on `keys`.
bool IsCommandKey(const QWidget* window, const QKeySequence& keys) {
    const QList<QAction*> actions = window->findChildren<QAction*>();
    for (const QAction* action : actions)
        if (action->isEnabled() && action->shortcuts().contains(keys))
            return true;
    return false;
}

} // namespace

bool CommandKeysFirst::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const auto* field = qobject_cast<QWidget*>(watched);
    if (field == nullptr || !(key->modifiers() & Qt::ControlModifier) || IsEditingKey(*key))
        return false;
    if (!IsCommandKey(field->window(), QKeySequence(key->keyCombination())))
        return false;
    event->ignore(); // not the field's: the shortcut runs
    return true;
}

} // namespace qv
