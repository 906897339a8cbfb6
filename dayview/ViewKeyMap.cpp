/*
 * Maps a described key press to one day-view action and falls back to Text for any key or modifier
 * mix it does not claim.
 */
#include "dayview/ViewKeyMap.h"

namespace qv {

ViewKeyAction ViewKeyMap::ActionFor(const ViewKey& key) {
    using Code = ViewKey::Code;
    // Plain means no modifier at all; keypad arrows are checked on their own below.
    const bool plain = !key.shift && !key.control && !key.alt && !key.meta;
    switch (key.code) {
    case Code::Left:
    case Code::Right:
    case Code::Up:
    case Code::Down:
        // Control, with or without Shift, wins over every other arrow rule; Control with Alt or
        // Meta falls through to Text.
        if (key.control && !key.alt && !key.meta)
            return ViewKeyAction::MoveCaret;
        if (!plain || key.keypad)
            return ViewKeyAction::Text;
        if (key.code == Code::Right)
            return ViewKeyAction::StepDayForward;
        if (key.code == Code::Left)
            return ViewKeyAction::StepDayBackward;
        // Up steps a month forward and Down steps a month backward.
        return key.code == Code::Up ? ViewKeyAction::StepMonthForward
                                    : ViewKeyAction::StepMonthBackward;
    case Code::Enter:
        // Shift and Control do not stop Enter, but an auto-repeated Enter does.
        return key.alt || key.meta || key.repeat ? ViewKeyAction::Text : ViewKeyAction::GoToDate;
    case Code::Letter:
        if (key.repeat || key.meta)
            return ViewKeyAction::Text;
        // Without Alt only P prints, with Control or Shift too; auto-repeat never prints.
        if (!key.alt)
            return key.letter == 'P' ? ViewKeyAction::Print : ViewKeyAction::Text;
        // Alt with Control is left to the text; Shift does not change Alt+C, Alt+T or Alt+E.
        if (key.control)
            return ViewKeyAction::Text;
        switch (key.letter) {
        case 'C':
            return ViewKeyAction::OpenCalendar;
        case 'T':
            return ViewKeyAction::CurrentDate;
        case 'E':
            return ViewKeyAction::NewOrEdit;
        default:
            return ViewKeyAction::Text;
        }
    case Code::Other:
        break;
    }
    return ViewKeyAction::Text;
}

} // namespace qv
