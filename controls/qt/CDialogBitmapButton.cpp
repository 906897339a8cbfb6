/*
 * Sets up a 45 x 34 picture button focused by Tab or click.
 */
#include "controls/qt/CDialogBitmapButton.h"

namespace qv {

CDialogBitmapButton::CDialogBitmapButton(QWidget* parent)
    : PictureButton(QSize(kPictureWidth, kPictureHeight), parent) {
    setFocusPolicy(Qt::StrongFocus);
}

} // namespace qv
