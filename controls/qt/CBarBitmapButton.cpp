#include "controls/qt/CBarBitmapButton.h"

#include <QMouseEvent>

namespace qv {

namespace {
bool ownHoverFocus = false;
bool* hoverFocus = &ownHoverFocus;
} // namespace

CBarBitmapButton::CBarBitmapButton(QWidget* parent)
    : PictureButton(QSize(kPictureSize, kPictureSize), parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
}

bool CBarBitmapButton::HoverFocus() {
    return *hoverFocus;
}

void CBarBitmapButton::SetHoverFocus(bool on) {
    *hoverFocus = on;
}

void CBarBitmapButton::UseHoverFocusFlag(bool* flag) {
    hoverFocus = flag != nullptr ? flag : &ownHoverFocus;
}

void CBarBitmapButton::mouseMoveEvent(QMouseEvent* event) {
    // Another window of the program (a dialog, the calendar) is active: leave the focus alone,
    // unless a bar button already holds it from the mouse.
    if (!isActiveWindow() && !HoverFocus())
        return;
    setFocus(Qt::MouseFocusReason);
    SetHoverFocus(true);
    PictureButton::mouseMoveEvent(event);
}

void CBarBitmapButton::focusOutEvent(QFocusEvent* event) {
    PictureButton::focusOutEvent(event);
    SetHoverFocus(false);
}

} // namespace qv
