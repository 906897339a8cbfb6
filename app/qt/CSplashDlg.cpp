#include "app/qt/CSplashDlg.h"

#include "QuorvaneVersion.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

#include <algorithm>

namespace qv {

namespace {
constexpr int kPictureSize = 128;
constexpr int kMargin = 28;
constexpr int kSeparatorX = kMargin * 2 + kPictureSize;
constexpr int kTextLeft = kSeparatorX + kMargin;
} // namespace

CSplashDlg::CSplashDlg() : QSplashScreen(Compose()) {
    setObjectName(QStringLiteral("Splash"));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

QString CSplashDlg::CreditsText() {
    return QStringLiteral("A personal almanac\nVersion %1\n\n"
                          "Birthdays, special events\n"
                          "and reminders, one day at a time.\n\n"
                          "Built with Qt.")
        .arg(QLatin1String(kQuorvaneVersion));
}

QPixmap CSplashDlg::Picture(int size) {
    const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
    QPixmap picture(QSize(size, size) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/quorvane/quorvane.svg"));
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return picture;
}

QPixmap CSplashDlg::Compose() {
    QFont title = QGuiApplication::font();
    title.setPointSizeF(title.pointSizeF() > 0 ? title.pointSizeF() * 1.8 : 18.0);
    title.setBold(true);
    const QFont body = QGuiApplication::font();
    // The window fits its text beside the picture.
    const QFontMetrics titleMetrics(title);
    const QRect credits = QFontMetrics(body).boundingRect(
        QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::AlignTop, CreditsText());
    const int textWidth =
        std::max(titleMetrics.horizontalAdvance(QStringLiteral("Quorvane")), credits.width());
    const int textHeight = titleMetrics.height() + 4 + credits.height();
    const int width = kTextLeft + textWidth + kMargin;
    const int height = std::max(kPictureSize, textHeight) + 2 * kMargin;

    const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
    QPixmap splash(QSize(width, height) * ratio);
    splash.setDevicePixelRatio(ratio);
    const QPalette palette = QGuiApplication::palette();
    splash.fill(palette.color(QPalette::Window));

    QPainter painter(&splash);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(kMargin, (height - kPictureSize) / 2, Picture(kPictureSize));

    // The etched line: a dark line with a light one beside it.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(palette.color(QPalette::Mid));
    painter.drawLine(kSeparatorX, kMargin, kSeparatorX, height - kMargin);
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(kSeparatorX + 1, kMargin, kSeparatorX + 1, height - kMargin);

    // A frame around the whole window, since it has no border of its own.
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawRect(0, 0, width - 1, height - 1);

    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(palette.color(QPalette::WindowText));
    const int top = (height - textHeight) / 2;
    painter.setFont(title);
    painter.drawText(QRect(kTextLeft, top, textWidth, titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Quorvane"));
    painter.setFont(body);
    painter.drawText(QRect(kTextLeft, top + titleMetrics.height() + 4, textWidth, credits.height()),
                     Qt::AlignLeft | Qt::AlignTop, CreditsText());
    return splash;
}

} // namespace qv
