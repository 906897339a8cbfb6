#pragma once

#include "controls/qt/ButtonPictures.h"

#include <QAbstractButton>

#include <array>
#include <optional>

namespace qv {

// A push button that shows a picture instead of a caption: a normal picture and optional
// pictures for the pressed, focused and disabled states, centred, with no frame of its own
// (each picture carries its own look).
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Slot { Normal, Selected, Focus, Disabled };

    PictureButton(QSize pictureSize, QWidget* parent = nullptr);

    // Empties all four slots, then loads the pictures asked for. False when the normal picture
    // does not exist (every slot stays empty) or an optional one asked for does not exist (the
    // others are loaded and used; its state shows the normal picture).
    bool LoadBitmaps(ButtonPicture normal, std::optional<ButtonPicture> selected = std::nullopt,
                     std::optional<ButtonPicture> focus = std::nullopt,
                     std::optional<ButtonPicture> disabled = std::nullopt);

    const std::optional<ButtonPicture>& Picture(Slot slot) const {
        return pictures_[static_cast<std::size_t>(slot)];
    }
    // The picture the current state draws: pressed, else focused, else disabled, each when
    // loaded, else the normal picture.
    std::optional<ButtonPicture> PictureToDraw() const;
    QSize PictureSize() const { return pictureSize_; }
    // Where the picture's top-left corner goes: centred, rounded towards zero (negative when
    // the button is smaller than the picture, which is then clipped).
    QPoint PictureOrigin() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize pictureSize_;
    std::array<std::optional<ButtonPicture>, 4> pictures_;
};

} // namespace qv
