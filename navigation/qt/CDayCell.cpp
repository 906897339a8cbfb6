/*
 * Draws one day cell of the calendar grid and turns mouse and key input into its signals. SetDay,
 * SetSelected and SetMarked store the state and schedule a repaint, and paintEvent draws from
 * day_, selected_, marked_ and the focus. A cell whose day is 0 draws nothing, takes no focus,
 * drops its mark and emits nothing, so an empty cell never reports a pick or a step. The
 * accessible name is rebuilt whenever the day or the mark changes, so a screen reader also hears
 * whether the day has entries.
 */
#include "navigation/qt/CDayCell.h"

#include "settings/qt/QtTranslation.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace qv {

CDayCell::CDayCell(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A click gives the focus; the picker decides which one day is reached with Tab.
    setFocusPolicy(Qt::ClickFocus);
}

void CDayCell::SetDay(int day) {
    // Negative numbers clamp to 0, so every non-positive day becomes the single empty state that
    // the checks below test.
    day_ = day > 0 ? day : 0;
    if (day_ == 0) {
        marked_ = false;
        // An empty cell must not take the focus by click or Tab, and a mark left over from the
        // previous month is dropped so that IsMarked is false for it.
        setFocusPolicy(Qt::NoFocus);
    } else if (focusPolicy() == Qt::NoFocus) {
        setFocusPolicy(Qt::ClickFocus);
    }
    UpdateAccessibleName();
    update();
}

void CDayCell::SetSelected(bool selected) {
    // Skips the repaint when nothing changes.
    if (selected_ == selected)
        return;
    selected_ = selected;
    update();
}

void CDayCell::SetMarked(bool marked) {
    // A mark on an empty cell is refused, so SetMarked(true) on day 0 leaves marked_ false.
    marked = marked && day_ > 0;
    if (marked_ == marked)
        return;
    marked_ = marked;
    UpdateAccessibleName();
    update();
}

void CDayCell::UpdateAccessibleName() {
    if (day_ <= 0)
        setAccessibleName(QString());
    else if (marked_)
        // Translators: what a screen reader says on a day of the calendar holding entries; {1} is
        // the day of the month.
        setAccessibleName(QtTrFormat("{1}, has entries", {QString::number(day_)}));
    else
        setAccessibleName(QString::number(day_));
}

QSize CDayCell::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    // Three digit widths plus 8 pixels across, and the line height plus 10 down. For example, a
    // 7-pixel digit and a 16-pixel line give a hint of 29 x 26.
    return {metrics.horizontalAdvance(QStringLiteral("000")) + 8, metrics.height() + 10};
}

void CDayCell::paintEvent(QPaintEvent*) {
    if (day_ <= 0)
        return;
    QPainter painter(this);
    const QRect area = rect();
    if (selected_) {
        QColor tint = palette().color(QPalette::Highlight);
        // Only a light tint of the highlight, so the number drawn over it in WindowText stays
        // readable.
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
    if (marked_) {
        // The dot grows with the font but is never under 3 pixels. A 24-pixel line height gives 4;
        // a 12-pixel one gives 2, which is raised to 3.
        const int size = std::max(3, fontMetrics().height() / 6);
        // Centred across the cell, with its bottom 2 pixels above the cell's bottom edge, under
        // the number.
        const QRect dot(area.center().x() - size / 2, area.bottom() - size - 2, size, size);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Highlight));
        painter.drawEllipse(dot);
    }
    if (hasFocus()) { // the keyboard's place: a clear outline, whatever the style draws
        QPen outline(palette().color(QPalette::Highlight));
        outline.setWidth(2);
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area.adjusted(2, 2, -2, -2));
    }
}

void CDayCell::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release inside the cell counts, so a press that is dragged off the cell picks
    // nothing.
    if (day_ > 0 && event->button() == Qt::LeftButton && rect().contains(event->pos()))
        emit picked();
    QWidget::mouseReleaseEvent(event);
}

void CDayCell::keyPressEvent(QKeyEvent* event) {
    // Keys carrying any modifier other than the keypad flag go on to QWidget unhandled. Keypad
    // arrows therefore step like the main ones, while shortcuts pass through.
    if (day_ <= 0 || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit picked();
        break;
    case Qt::Key_Left:
        emit stepDays(-1);
        break;
    case Qt::Key_Right:
        emit stepDays(1);
        break;
    case Qt::Key_Up:
        emit stepDays(-7);
        break;
    case Qt::Key_Down:
        emit stepDays(7);
        break;
    case Qt::Key_PageUp:
        emit stepMonths(-1);
        break;
    case Qt::Key_PageDown:
        emit stepMonths(1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Only handled keys are accepted; the default case returns before this line, so other keys
    // keep propagating.
    event->accept();
}

void CDayCell::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Repaints so that the focus outline drawn in paintEvent appears or disappears.
    update();
}

void CDayCell::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

} // namespace qv
