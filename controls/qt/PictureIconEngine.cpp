/*
 * Serves a QIcon from square PNG pictures kept sorted by side. Each request maps its larger
 * dimension to the fitting picture, reads that file once into its cached pixmap, and shrinks it
 * when larger than asked. The application style renders the modes other than normal. Clones copy
 * the list together with any pixmaps already read.
 */
#include "controls/qt/PictureIconEngine.h"

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace qv {

PictureIconEngine::PictureIconEngine(std::vector<Picture> pictures)
    : pictures_(std::move(pictures)) {
    // Fitting depends on this ascending order to return the first picture at least as large as
    // asked.
    std::sort(pictures_.begin(), pictures_.end(),
              [](const Picture& a, const Picture& b) { return a.side < b.side; });
}

PictureIconEngine::Picture* PictureIconEngine::Fitting(int side) {
    if (pictures_.empty())
        return nullptr;
    for (Picture& picture : pictures_)
        if (picture.side >= side)
            return &picture;
    // Asked for more than any picture offers, the largest is returned; pixmap later scales only
    // down, never up.
    return &pictures_.back();
}

QPixmap PictureIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) {
    Picture* picture = Fitting(std::max(size.width(), size.height()));
    if (picture == nullptr || size.isEmpty())
        return QPixmap();
    if (picture->read.isNull()) {
        // Read as PNG without a look at the contents: guessing the format would ask every image
        // format plugin first, and so load them all.
        QImageReader reader(picture->path, "png");
        reader.setAutoDetectImageFormat(false);
        picture->read = QPixmap::fromImage(reader.read());
    }
    QPixmap shown = picture->read;
    if (!shown.isNull() && (shown.width() > size.width() || shown.height() > size.height()))
        shown = shown.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // generatedIconPixmap needs a widget style, so a non-widget application, or a failed read,
    // gets the unaltered pixmap for every mode.
    if (mode != QIcon::Normal && !shown.isNull() && qobject_cast<QApplication*>(qApp) != nullptr) {
        QStyleOption option;
        option.palette = QApplication::palette();
        shown = QApplication::style()->generatedIconPixmap(mode, shown, &option);
    }
    return shown;
}

void PictureIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                              QIcon::State state) {
    // Pixmaps are asked for in device pixels: a 16 by 16 rect at ratio 2 asks for 32 by 32, and
    // the logical size then centres it.
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap shown = pixmap(rect.size() * ratio, mode, state);
    shown.setDevicePixelRatio(ratio);
    const QSize logical = shown.size() / ratio;
    painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - logical.width()) / 2,
                                                      (rect.height() - logical.height()) / 2),
                              logical),
                        shown);
}

QSize PictureIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    const Picture* picture = Fitting(std::max(size.width(), size.height()));
    if (picture == nullptr)
        return QSize();
    // With pictures of 16, 32 and 64, a 48 by 32 request fits the 64 one and reports 32 by 32.
    const int side = std::min({picture->side, size.width(), size.height()});
    return QSize(side, side);
}

QList<QSize> PictureIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    QList<QSize> sizes;
    for (const Picture& picture : pictures_)
        sizes.append(QSize(picture.side, picture.side));
    return sizes;
}

QString PictureIconEngine::key() const {
    return QStringLiteral("PictureIconEngine");
}

QIconEngine* PictureIconEngine::clone() const {
    return new PictureIconEngine(pictures_);
}

} // namespace qv
