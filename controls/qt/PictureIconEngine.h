#pragma once

#include <QIconEngine>
#include <QPixmap>
#include <QString>

#include <vector>

namespace qv {

// An icon made of ready-made square PNG pictures in several sizes, each read when it is first
// asked for. A window's icon is read only where the display shows window icons (not on Wayland,
// nor without a display), and a dialog's only in the size it shows.
class PictureIconEngine final : public QIconEngine {
public:
    struct Picture {
        int side = 0; // in pixels
        QString path; // a PNG file or resource
        QPixmap read; // empty until first asked for
    };

    explicit PictureIconEngine(std::vector<Picture> pictures);

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;

private:
    // The smallest picture at least `side` pixels wide, or else the largest; null when there
    // are none.
    Picture* Fitting(int side);

    std::vector<Picture> pictures_; // smallest first
};

} // namespace qv
