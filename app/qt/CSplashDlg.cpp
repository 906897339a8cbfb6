#include "app/qt/CSplashDlg.h"

#include "QuorvaneVersion.h"
#include "SplashPictures.h"
#include "settings/qt/QtTranslation.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace qv {

namespace {
constexpr int kPictureSize = 128;
constexpr int kMargin = 28;
constexpr int kSeparatorX = kMargin * 2 + kPictureSize;
constexpr int kTextLeft = kSeparatorX + kMargin;
} // namespace

CSplashDlg::CSplashDlg()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint),
      titleFont_(QGuiApplication::font()), bodyFont_(QGuiApplication::font()),
      picture_(Picture(kPictureSize)) {
    setObjectName(QStringLiteral("Splash"));
    // The title is large rather than bold: a bold face is a font file of its own to find and
    // load, and nothing else at start-up uses it.
    titleFont_.setPointSizeF(titleFont_.pointSizeF() > 0 ? titleFont_.pointSizeF() * 2.0 : 20.0);
    // The window fits its text beside the picture.
    const QFontMetrics titleMetrics(titleFont_);
    const QRect credits = QFontMetrics(bodyFont_).boundingRect(
        QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::AlignTop, CreditsText());
    titleHeight_ = titleMetrics.height();
    creditsHeight_ = credits.height();
    textWidth_ =
        std::max(titleMetrics.horizontalAdvance(QStringLiteral("Quorvane")), credits.width());
    textHeight_ = titleHeight_ + 4 + creditsHeight_;
    setFixedSize(kTextLeft + textWidth_ + kMargin,
                 std::max(kPictureSize, textHeight_) + 2 * kMargin);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

QString CSplashDlg::CreditsText() {
    // Translators: the splash window's text beside the picture; {1} is the version number. The
    // line breaks keep the window narrow.
    return QtTrFormat("A personal almanac\nVersion {1}\n\n"
                      "Birthdays, special events\n"
                      "and reminders, one day at a time.\n\n"
                      "Built with Qt.",
                      {QLatin1String(kQuorvaneVersion)});
}

// The ready-made picture for the screen's density, scaled only where no picture has its size. The
// normal density picture is in the program as pixels, ready to draw; the double density one is
// decoded, as PNG without a look at its contents (guessing the format would ask every image
// format plugin first, and so load them all).
QImage CSplashDlg::Picture(int size) {
    const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
    const int pixels = qRound(size * ratio);
    QImage picture;
    if (pixels > kPictureSize) {
        QImageReader reader(QStringLiteral(":/quorvane/picture-256.png"), "png");
        reader.setAutoDetectImageFormat(false);
        picture = reader.read();
    } else {
        // The image reads the pixels where they are; they are never written.
        picture =
            QImage(reinterpret_cast<const uchar*>(pictures::kPicture128), kPictureSize,
                   kPictureSize, qsizetype{kPictureSize} * 4, QImage::Format_ARGB32_Premultiplied);
    }
    if (!picture.isNull() && picture.width() != pixels)
        picture = picture.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

void CSplashDlg::paintEvent(QPaintEvent*) {
    const int w = width();
    const int h = height();
    const QPalette& colours = palette();
    QPainter painter(this);
    painter.fillRect(rect(), colours.color(QPalette::Window));
    painter.drawImage(QPoint(kMargin, (h - kPictureSize) / 2), picture_);

    // The etched line: a dark line with a light one beside it.
    painter.setPen(colours.color(QPalette::Mid));
    painter.drawLine(kSeparatorX, kMargin, kSeparatorX, h - kMargin);
    painter.setPen(colours.color(QPalette::Light));
    painter.drawLine(kSeparatorX + 1, kMargin, kSeparatorX + 1, h - kMargin);

    // A frame around the whole window, since it has no border of its own.
    painter.setPen(colours.color(QPalette::Dark));
    painter.drawRect(0, 0, w - 1, h - 1);

    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(colours.color(QPalette::WindowText));
    const int top = (h - textHeight_) / 2;
    painter.setFont(titleFont_);
    painter.drawText(QRect(kTextLeft, top, textWidth_, titleHeight_), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Quorvane"));
    painter.setFont(bodyFont_);
    painter.drawText(QRect(kTextLeft, top + titleHeight_ + 4, textWidth_, creditsHeight_),
                     Qt::AlignLeft | Qt::AlignTop, CreditsText());
}

// As with any splash window, a click takes it away.
void CSplashDlg::mousePressEvent(QMouseEvent*) {
    hide();
}

} // namespace qv
