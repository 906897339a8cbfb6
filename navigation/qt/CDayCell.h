#pragma once

#include <QWidget>

namespace qv {

// One day of the calendar picker's grid: its number centred (nothing for an empty cell) and,
// while selected, a sunken frame. A click on a day reports it (the first click of a double-click
// does too).
class CDayCell : public QWidget {
    Q_OBJECT
public:
    explicit CDayCell(QWidget* parent = nullptr);

    // Sets the number shown; 0 or less empties the cell.
    void SetDay(int day);
    int Day() const { return day_; }
    void SetSelected(bool selected);
    bool IsSelected() const { return selected_; }

    QSize sizeHint() const override;

signals:
    void picked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int day_ = 0;
    bool selected_ = false;
};

} // namespace qv
