#pragma once

#include <QWidget>

namespace qv {

// One day of the calendar picker's grid: its number centred (nothing for an empty cell), a dot
// under it when the day has entries and, while selected, a sunken frame. A click on a day
// reports it (the first click of a double-click does too); so do Enter and Space while the cell
// has the keyboard focus. The arrow keys and Page Up/Down ask the picker to move the focus.
class CDayCell : public QWidget {
    Q_OBJECT
public:
    explicit CDayCell(QWidget* parent = nullptr);

    // Sets the number shown; 0 or less empties the cell.
    void SetDay(int day);
    int Day() const { return day_; }
    void SetSelected(bool selected);
    bool IsSelected() const { return selected_; }
    // Whether the day has entries, shown as a dot under the number.
    void SetMarked(bool marked);
    bool IsMarked() const { return marked_; }

    QSize sizeHint() const override;

signals:
    void picked();
    // The keyboard asks to move the focus by `days` days (arrow keys: one day or one week).
    void stepDays(int days);
    // The keyboard asks to move the focus by `months` months (Page Up/Down).
    void stepMonths(int months);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void UpdateAccessibleName();

    int day_ = 0;
    bool selected_ = false;
    bool marked_ = false;
};

} // namespace qv
