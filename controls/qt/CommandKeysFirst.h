#pragma once

#include <QObject>

namespace qv {

// Lets the window's command shortcuts win over a text field's own Ctrl keys. A line edit claims
// keys such as Ctrl+U (delete the line) for itself, so with the keyboard in a date field the
// command on that key would never run and the field would be emptied instead. Installed on a
// field, this filter passes a Ctrl key combination on to the window when one of its actions has
// it as a shortcut; the editing keys (copy, cut, paste, undo, redo, select all) and every other
// key go to the field as before.
class CommandKeysFirst : public QObject {
    Q_OBJECT
public:
    explicit CommandKeysFirst(QObject* parent = nullptr) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace qv
