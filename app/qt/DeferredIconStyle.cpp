#include "app/qt/DeferredIconStyle.h"

#include <QIconEngine>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace qv {

namespace {

// An icon made on first use, by a call kept until then. Copies of the icon share what is made.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make)
        : made_(std::make_shared<Made>(Made{std::move(make), QIcon(), false})) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    QString iconName() override { return Icon().name(); }
    bool isNull() override { return Icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    struct Made {
        std::function<QIcon()> make;
        QIcon icon;
        bool done;
    };

    DeferredIconEngine(const DeferredIconEngine&) = default;

    const QIcon& Icon() {
        if (!made_->done) {
            made_->done = true;
            made_->icon = made_->make();
            made_->make = nullptr;
        }
        return made_->icon;
    }

    std::shared_ptr<Made> made_;
};

} // namespace

DeferredIconStyle::DeferredIconStyle(const QString& baseStyleKey) : QProxyStyle(baseStyleKey) {}

QIcon DeferredIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                      const QWidget* widget) const {
    // The style and the widget are watched, not owned: either may be gone by the time the icon is
    // first drawn (QPointer takes no pointer to const; neither is changed through it). Of the
    // option, which lives only for this call, the common part is kept (its direction picks the
    // picture), without the object it describes.
    const QPointer<QStyle> base(baseStyle());
    const QPointer<QWidget> asker(const_cast<QWidget*>(widget));
    std::optional<QStyleOption> kept;
    if (option != nullptr) {
        kept.emplace(*option);
        kept->styleObject = nullptr;
    }
    return QIcon(new DeferredIconEngine([base, standardIcon, asker, kept] {
        return base != nullptr ? base->standardIcon(standardIcon, kept ? &*kept : nullptr, asker)
                               : QIcon();
    }));
}

} // namespace qv
