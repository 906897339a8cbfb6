#pragma once

#include "controls/qt/PictureButton.h"

namespace qv {

// A dialog button with a 45 x 34 picture; a click or Tab gives it the keyboard focus, the mouse
// passing over it does not.
class CDialogBitmapButton : public PictureButton {
    Q_OBJECT
public:
    static constexpr int kPictureWidth = 45;
    static constexpr int kPictureHeight = 34;

    explicit CDialogBitmapButton(QWidget* parent = nullptr);
};

} // namespace qv
