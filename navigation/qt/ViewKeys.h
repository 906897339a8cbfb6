#pragma once

#include "navigation/ViewKeyMap.h"

class QKeyEvent;

namespace qv {

class CQuorvBar;

// The day view's keys that act on the date bar, read from Qt's key events.
class ViewKeys {
public:
    // The key in toolkit-free terms. Letters are taken from the key the keyboard layout
    // produces, so Alt+C is the key labelled C on any layout; the numeric keypad's arrows
    // carry Qt's keypad flag.
    static ViewKey Describe(const QKeyEvent& event);
    // Carries out what the key does to the date bar; false when the key belongs to the text.
    static bool Handle(const QKeyEvent& event, CQuorvBar& bar);
};

} // namespace qv
