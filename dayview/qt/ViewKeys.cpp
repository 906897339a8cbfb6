/*
 * Turns Qt key events into the toolkit-free ViewKey, asks ViewKeyMap for the key's action and
 * carries it out. Date actions go to the caller's handler. Command actions trigger the matching
 * QAction from CommandActions. Text and caret keys are reported as not handled, so the view
 * processes them itself.
 */
#include "dayview/qt/ViewKeys.h"

#include "controls/qt/CommandActions.h"

#include <QKeyEvent>

namespace qv {

// Keys other than the arrows, Return, Enter and A to Z keep ViewKey's default code, but their
// modifiers are still filled in.
ViewKey ViewKeys::Describe(const QKeyEvent& event) {
    ViewKey key;
    const int code = event.key();
    switch (code) {
    case Qt::Key_Left:
        key.code = ViewKey::Code::Left;
        break;
    case Qt::Key_Right:
        key.code = ViewKey::Code::Right;
        break;
    case Qt::Key_Up:
        key.code = ViewKey::Code::Up;
        break;
    case Qt::Key_Down:
        key.code = ViewKey::Code::Down;
        break;
    case Qt::Key_Return:
    // The main Return key and the keypad's Enter share one code, and the keypad flag below tells
    // them apart.
    case Qt::Key_Enter:
        key.code = ViewKey::Code::Enter;
        break;
    default:
        if (code >= Qt::Key_A && code <= Qt::Key_Z) {
            key.code = ViewKey::Code::Letter;
            // Qt's codes for A to Z run in alphabetical order, so the offset gives the letter:
            // Key_C is two past Key_A, which makes 'C'.
            key.letter = static_cast<char>('A' + (code - Qt::Key_A));
        }
        break;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    key.keypad = modifiers.testFlag(Qt::KeypadModifier);
    key.shift = modifiers.testFlag(Qt::ShiftModifier);
    key.control = modifiers.testFlag(Qt::ControlModifier);
    key.alt = modifiers.testFlag(Qt::AltModifier);
    key.meta = modifiers.testFlag(Qt::MetaModifier);
    key.repeat = event.isAutoRepeat();
    return key;
}

bool ViewKeys::Handle(const QKeyEvent& event, const DateKeyHandler& dateKey,
                      const CommandActions& commands) {
    // Every action except Text and MoveCaret ends in true, so the caller consumes those keys.
    const ViewKeyAction action = ViewKeyMap::ActionFor(Describe(event));
    switch (action) {
    case ViewKeyAction::Text:
    case ViewKeyAction::MoveCaret: // the view moves its caret itself
        return false;
    case ViewKeyAction::StepDayForward:
    case ViewKeyAction::StepDayBackward:
    case ViewKeyAction::StepMonthForward:
    case ViewKeyAction::StepMonthBackward:
    case ViewKeyAction::GoToDate:
        dateKey(action);
        break;
    case ViewKeyAction::Print:
        commands.Print()->trigger();
        break;
    case ViewKeyAction::OpenCalendar:
        commands.ShowCalendar()->trigger();
        break;
    case ViewKeyAction::CurrentDate:
        commands.TodaysDate()->trigger();
        break;
    case ViewKeyAction::NewOrEdit:
        commands.NewItem()->trigger();
        break;
    }
    return true;
}

} // namespace qv
