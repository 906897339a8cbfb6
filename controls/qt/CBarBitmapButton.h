#pragma once

#include "controls/qt/PictureButton.h"

namespace qv {

// A date bar button with a 24 x 24 picture. It takes the keyboard focus from Tab only: the
// mouse, moving or clicking, leaves the focus in the field the user is typing into.
class CBarBitmapButton : public PictureButton {
    Q_OBJECT
public:
    static constexpr int kPictureSize = 24;

    explicit CBarBitmapButton(QWidget* parent = nullptr);
};

} // namespace qv
