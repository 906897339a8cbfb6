#pragma once

#include "controls/qt/PictureButton.h"

namespace qv {

// A date bar button with a 24 x 24 picture. While the main window is active, moving the mouse
// over it gives it the keyboard focus, so the bar's buttons light up one after the other; the
// program-wide hover-focus flag records that a bar button took the focus this way.
class CBarBitmapButton : public PictureButton {
    Q_OBJECT
public:
    static constexpr int kPictureSize = 24;

    explicit CBarBitmapButton(QWidget* parent = nullptr);

    static bool HoverFocus();
    static void SetHoverFocus(bool on);
    // Keeps the flag in the given place (the application object's member) from now on; with
    // none, in a place of its own.
    static void UseHoverFocusFlag(bool* flag);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace qv
