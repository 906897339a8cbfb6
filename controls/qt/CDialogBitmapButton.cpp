#include "controls/qt/CDialogBitmapButton.h"

namespace qv {

CDialogBitmapButton::CDialogBitmapButton(QWidget* parent)
    : PictureButton(QSize(kPictureWidth, kPictureHeight), parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void CDialogBitmapButton::mouseMoveEvent(QMouseEvent* event) {
    if (isActiveWindow())
        setFocus(Qt::MouseFocusReason);
    PictureButton::mouseMoveEvent(event);
}

} // namespace qv
