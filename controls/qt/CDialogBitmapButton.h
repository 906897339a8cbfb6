#pragma once

#include "controls/qt/PictureButton.h"

namespace qv {

// A dialog button with a 45 x 34 picture; it takes the keyboard focus when the mouse moves
// over it while its window is active.
class CDialogBitmapButton : public PictureButton {
    Q_OBJECT
public:
    static constexpr int kPictureWidth = 45;
    static constexpr int kPictureHeight = 34;

    explicit CDialogBitmapButton(QWidget* parent = nullptr);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};

} // namespace qv
