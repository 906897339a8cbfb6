#include "navigation/qt/CDayCell.h"

#include <QMouseEvent>
#include <QPainter>

namespace qv {

CDayCell::CDayCell(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void CDayCell::SetDay(int day) {
    day_ = day > 0 ? day : 0;
    setAccessibleName(day_ > 0 ? QString::number(day_) : QString());
    update();
}

void CDayCell::SetSelected(bool selected) {
    if (selected_ == selected)
        return;
    selected_ = selected;
    update();
}

QSize CDayCell::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(QStringLiteral("000")) + 8, metrics.height() + 8};
}

void CDayCell::paintEvent(QPaintEvent*) {
    if (day_ <= 0)
        return;
    QPainter painter(this);
    const QRect area = rect();
    if (selected_) {
        QColor tint = palette().color(QPalette::Highlight);
        tint.setAlphaF(0.18f);
        painter.fillRect(area.adjusted(1, 1, -1, -1), tint);
        // Sunken: shadow along the top and left, light along the bottom and right.
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(area.topLeft(), area.topRight());
        painter.drawLine(area.topLeft(), area.bottomLeft());
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(area.bottomLeft(), area.bottomRight());
        painter.drawLine(area.topRight(), area.bottomRight());
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(area, Qt::AlignCenter, QString::number(day_));
}

void CDayCell::mouseReleaseEvent(QMouseEvent* event) {
    if (day_ > 0 && event->button() == Qt::LeftButton && rect().contains(event->pos()))
        emit picked();
    QWidget::mouseReleaseEvent(event);
}

} // namespace qv
