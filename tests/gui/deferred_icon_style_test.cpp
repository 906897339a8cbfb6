/*
 * Compares DeferredIconStyle, built on a named base style, with a separately created Fusion style.
 * For four standard pixmaps, with no option and with a right-to-left option, each icon must match
 * Fusion's in null state, sizes, pixels drawn normal and disabled, and a 16-pixel pixmap, and a
 * copy must draw the same. A second test destroys the widget passed to standardIcon before the
 * icon is first drawn.
 */
#include "app/qt/DeferredIconStyle.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace qv;

namespace {

// The icon as drawn into a 32 x 32 picture.
QImage Drawn(const QIcon& icon, QIcon::Mode mode = QIcon::Normal) {
    // Premultiplied ARGB filled with transparency, so any difference in colour or alpha of the
    // painted icon shows in the QImage comparison.
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, image.rect(), Qt::AlignCenter, mode);
    return image;
}

} // namespace

class DeferredIconStyleTest : public QObject {
    Q_OBJECT
private slots:
    // A deferred icon looks, measures and reports its sizes as the underlying style's own.
    void itsIconsAreTheBaseStylesOwn() {
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        DeferredIconStyle style(QStringLiteral("Fusion"));
        QStyleOption rightToLeft;
        rightToLeft.direction = Qt::RightToLeft;
        for (const QStyle::StandardPixmap which :
             {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_TitleBarCloseButton,
              QStyle::SP_ArrowForward, QStyle::SP_DialogOkButton}) {
            // Both a null option and a right-to-left one are tried, so whatever option is passed
            // must have the same effect as on Fusion.
            for (const QStyleOption* option : {static_cast<const QStyleOption*>(nullptr),
                                               static_cast<const QStyleOption*>(&rightToLeft)}) {
                const QIcon expected = fusion->standardIcon(which, option);
                const QIcon deferred = style.standardIcon(which, option);
                QCOMPARE(deferred.isNull(), expected.isNull());
                QCOMPARE(deferred.availableSizes(), expected.availableSizes());
                QCOMPARE(deferred.actualSize(QSize(24, 24)), expected.actualSize(QSize(24, 24)));
                QCOMPARE(Drawn(deferred), Drawn(expected));
                QCOMPARE(Drawn(deferred, QIcon::Disabled), Drawn(expected, QIcon::Disabled));
                QCOMPARE(deferred.pixmap(16).toImage(), expected.pixmap(16).toImage());
                const QIcon copy = deferred; // a copy shares what is made
                QCOMPARE(Drawn(copy), Drawn(expected));
            }
        }
    }

    // The widget that asked may be gone before the icon is first drawn.
    void anIconOutlivesTheWidgetThatAskedForIt() {
        DeferredIconStyle style(QStringLiteral("Fusion"));
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        auto asker = std::make_unique<QToolButton>();
        const QIcon icon = style.standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, asker.get());
        // With the asker gone before the first draw, the icon must not depend on the widget that
        // asked for it.
        asker.reset();
        QCOMPARE(Drawn(icon), Drawn(fusion->standardIcon(QStyle::SP_TitleBarCloseButton)));
    }
};

QTEST_MAIN(DeferredIconStyleTest)
#include "deferred_icon_style_test.moc"
