#pragma once

#include "dayview/ViewKeyMap.h"

#include <functional>

class QKeyEvent;

namespace qv {

class CommandActions;

// Carries out a date key (a step of the date bar's day or month, or loading its date).
using DateKeyHandler = std::function<void(ViewKeyAction)>;

// The day view's keys that act on the date bar and its commands, read from Qt's key events.
class ViewKeys {
public:
    // The key in toolkit-free terms. Letters are taken from the key the keyboard layout
    // produces, so Alt+C is the key labelled C on any layout; the numeric keypad's arrows
    // carry Qt's keypad flag.
    static ViewKey Describe(const QKeyEvent& event);
    // Carries out what the key does: the date keys go to `dateKey`, the command keys trigger
    // their command actions. False when the key belongs to the text.
    static bool Handle(const QKeyEvent& event, const DateKeyHandler& dateKey,
                       const CommandActions& commands);
};

} // namespace qv
