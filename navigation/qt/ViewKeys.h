#pragma once

#include "navigation/ViewKeyMap.h"

class QKeyEvent;

namespace qv {

class CommandActions;
class CQuorvBar;

// The day view's keys that act on the date bar and its commands, read from Qt's key events.
class ViewKeys {
public:
    // The key in toolkit-free terms. Letters are taken from the key the keyboard layout
    // produces, so Alt+C is the key labelled C on any layout; the numeric keypad's arrows
    // carry Qt's keypad flag.
    static ViewKey Describe(const QKeyEvent& event);
    // Carries out what the key does: the date keys move or load the date bar's date, the
    // command keys trigger their command actions. False when the key belongs to the text.
    static bool Handle(const QKeyEvent& event, CQuorvBar& bar, const CommandActions& commands);
};

} // namespace qv
