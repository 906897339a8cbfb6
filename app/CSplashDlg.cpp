/*
 * Builds the splash screen's picture once and shows it centred on the primary screen. Compose
 * paints into a pixmap scaled by the application's device pixel ratio. It draws the program's SVG
 * icon (drawn by Picture) on the left, an etched vertical separator, a one-pixel frame and, right
 * of the separator, a bold title over the credits text, all in colours of the application palette.
 * The constructor hands that pixmap to QSplashScreen before its own body runs, so Compose uses
 * only the constants, the application, Picture and CreditsText.
 */
#include "app/CSplashDlg.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

#ifndef QUORVANE_VERSION
// Fallback when the build defines no version; the macro is pasted into the credits string literal,
// so it must expand to a string literal.
#define QUORVANE_VERSION "1.0"
#endif

namespace qv {

namespace {
constexpr int kWidth = 440;
constexpr int kHeight = 196;
constexpr int kPictureSize = 128;
constexpr int kMargin = 28;
// The left margin, the 128-pixel picture and a second margin give 184; the text starts one more
// margin to the right, at 212.
constexpr int kSeparatorX = kMargin * 2 + kPictureSize;
} // namespace

// QSplashScreen gets the finished picture, so the window is already 440x196 logical pixels when
// the body centres it.
CSplashDlg::CSplashDlg() : QSplashScreen(Compose()) {
    setObjectName(QStringLiteral("Splash"));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centres on the available geometry, which leaves out panels and docks; without a primary
        // screen the window keeps its default position.
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

QString CSplashDlg::CreditsText() {
    return QStringLiteral("A personal almanac\n"
                          "Version " QUORVANE_VERSION "\n\n"
                          "Birthdays, special events and reminders,\n"
                          "one day at a time.\n\n"
                          "Built with Qt.");
}

QPixmap CSplashDlg::Picture(int size) {
    // Without a QApplication the picture is drawn at ratio 1; at ratio 2 a 128 picture becomes a
    // 256x256 pixmap that still lays out as 128 logical pixels.
    const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
    QPixmap picture(QSize(size, size) * ratio);
    picture.setDevicePixelRatio(ratio);
    // Transparent, so the window colour shows around the icon's shape.
    picture.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/quorvane/quorvane.svg"));
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return picture;
}

QPixmap CSplashDlg::Compose() {
    const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
    QPixmap splash(QSize(kWidth, kHeight) * ratio);
    splash.setDevicePixelRatio(ratio);
    const QPalette palette = QGuiApplication::palette();
    splash.fill(palette.color(QPalette::Window));

    QPainter painter(&splash);
    painter.setRenderHint(QPainter::Antialiasing);
    // (196 - 128) / 2 = 34 centres the picture vertically.
    painter.drawPixmap(kMargin, (kHeight - kPictureSize) / 2, Picture(kPictureSize));

    // The etched line: a dark line with a light one beside it.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Antialiasing is off here so each one-pixel line covers a single pixel column instead of
    // blurring over two.
    painter.setPen(palette.color(QPalette::Mid));
    // Runs from y 28 to 168, a margin short of the top and bottom.
    painter.drawLine(kSeparatorX, kMargin, kSeparatorX, kHeight - kMargin);
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(kSeparatorX + 1, kMargin, kSeparatorX + 1, kHeight - kMargin);

    // A frame around the whole window, since it has no border of its own.
    painter.setPen(palette.color(QPalette::Dark));
    // The -1 keeps the outline inside the 440x196 pixmap, since Qt draws a rectangle with a
    // one-pixel pen one pixel wider and taller than its size.
    painter.drawRect(0, 0, kWidth - 1, kHeight - 1);

    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(palette.color(QPalette::WindowText));
    const int textLeft = kSeparatorX + kMargin;
    // Text box from x 212, 214 wide (only half a margin on the right) and 140 high.
    const QRect textArea(textLeft, kMargin, kWidth - textLeft - kMargin / 2, kHeight - 2 * kMargin);
    QFont title = QGuiApplication::font();
    // A font set in pixels reports no point size, so 18 points is used then.
    title.setPointSizeF(title.pointSizeF() > 0 ? title.pointSizeF() * 1.8 : 18.0);
    title.setBold(true);
    painter.setFont(title);
    const int titleHeight = QFontMetrics(title).height();
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Quorvane"));
    painter.setFont(QGuiApplication::font());
    // The credits start one title line plus 4 pixels lower, in the application's normal font.
    painter.drawText(textArea.adjusted(0, titleHeight + 4, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                     CreditsText());
    return splash;
}

} // namespace qv
