/*
 * Draws a captionless button from stored pictures. LoadBitmaps fills up to four state slots,
 * PictureToDraw picks one by pressed, focused and disabled state, and paintEvent centres it,
 * mirroring arrow pictures right to left. The hover attribute makes Qt repaint the button as the
 * pointer enters and leaves.
 */
#include "controls/qt/PictureButton.h"

#include <QPainter>

namespace qv {

PictureButton::PictureButton(QSize pictureSize, QWidget* parent)
    : QAbstractButton(parent), pictureSize_(pictureSize) {
    setAttribute(Qt::WA_Hover);
}

bool PictureButton::LoadBitmaps(ButtonPicture normal, std::optional<ButtonPicture> selected,
                                std::optional<ButtonPicture> focus,
                                std::optional<ButtonPicture> disabled) {
    // Clearing and repainting first means a failed load leaves the button drawing nothing rather
    // than its previous pictures.
    pictures_ = {};
    update();
    if (!ButtonPictures::Exists(normal))
        return false;
    pictures_[static_cast<std::size_t>(Slot::Normal)] = normal;
    bool complete = true;
    const std::array<std::pair<Slot, std::optional<ButtonPicture>>, 3> optional{
        {{Slot::Selected, selected}, {Slot::Focus, focus}, {Slot::Disabled, disabled}}};
    for (const auto& [slot, picture] : optional) {
        if (!picture)
            continue;
        if (ButtonPictures::Exists(*picture))
            pictures_[static_cast<std::size_t>(slot)] = picture;
        else
            complete = false;
    }
    return complete;
}

std::optional<ButtonPicture> PictureButton::PictureToDraw() const {
    if (isDown() && Picture(Slot::Selected))
        return Picture(Slot::Selected);
    if (hasFocus() && Picture(Slot::Focus))
        return Picture(Slot::Focus);
    if (!isEnabled() && Picture(Slot::Disabled))
        return Picture(Slot::Disabled);
    return Picture(Slot::Normal);
}

QPoint PictureButton::PictureOrigin() const {
    // Integer halves: a 21-pixel-wide button with a 16-pixel picture puts it at x 2, leaving 3
    // pixels on the right.
    return {(width() - pictureSize_.width()) / 2, (height() - pictureSize_.height()) / 2};
}

QSize PictureButton::sizeHint() const {
    return pictureSize_;
}

void PictureButton::paintEvent(QPaintEvent*) {
    const std::optional<ButtonPicture> picture = PictureToDraw();
    if (!picture)
        return;
    QPainter painter(this);
    // Right to left, earlier days lie to the right: the arrows turn with the row they stand in.
    if (isRightToLeft() && ButtonPictures::PointsAlongTheRow(picture->glyph)) {
        // Mirrors about the button's vertical centre: move the origin to the right edge, then flip
        // x, so the centred rectangle lands mirrored in place.
        painter.translate(width(), 0);
        painter.scale(-1, 1);
    }
    ButtonPictures::Paint(*picture, painter, QRect(PictureOrigin(), pictureSize_), palette());
}

} // namespace qv
