/*
 * Sets up a 24 x 24 picture button that only Tab can focus.
 */
#include "controls/qt/CBarBitmapButton.h"

namespace qv {

CBarBitmapButton::CBarBitmapButton(QWidget* parent)
    : PictureButton(QSize(kPictureSize, kPictureSize), parent) {
    setFocusPolicy(Qt::TabFocus);
}

} // namespace qv
