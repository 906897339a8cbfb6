/*
 * A modeless Qt window around CalendarPickerModel: a caption, weekday heads, a grid of CDayCell
 * cells, and four move buttons around OK. Cell signals and button clicks go to the model, and
 * ShowMonth redraws from its answer. A picked cell goes to the date bar, which loads the day,
 * while the bar's own loads come back through SetDate. Day marks come from MonthMarksCache and are
 * refreshed when the window is shown, activated, or given a new month. accept emits closedForGood,
 * which the owner takes as the end of the window.
 */
#include "navigation/qt/CCalendarDlg.h"

#include "controls/qt/CDialogBitmapButton.h"
#include "navigation/DateBarModel.h"
#include "navigation/qt/CDayCell.h"
#include "store/CQuorvaneDoc.h"
#include "store/DateWording.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {
// Six rows of seven hold the 37 cells, with two cells in the last row.
constexpr int kRows = 6;
} // namespace

CCalendarDlg::CCalendarDlg(DateBarModel& bar, const CalendarDate& start, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      bar_(bar) {
    setObjectName(QStringLiteral("calendarPicker"));
    // Modeless, so the main window and the date bar stay usable while the picker is open.
    setModal(false);

    // The month and year in the window itself: without a window manager there is no title bar.
    caption_ = new QLabel;
    caption_->setObjectName(QStringLiteral("monthCaption"));
    caption_->setAlignment(Qt::AlignCenter);
    QFont captionFont = caption_->font();
    captionFont.setBold(true);
    caption_->setFont(captionFont);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption_);
    layout->addWidget(BuildDayGrid());
    layout->addLayout(BuildNavigationRow());
    // Fixed size: the window takes the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The model is filled before ShowMonth, which reads its caption and grid.
    picker_.SetDate(start);
    ShowMonth();
    // The keyboard starts on the loaded day (the picture buttons light up only when used).
    FocusDay(start.day, true);
}

QGroupBox* CCalendarDlg::BuildDayGrid() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    for (int column = 0; column < CalendarGrid::kColumns; ++column) {
        auto* head = new QLabel;
        head->setObjectName(QStringLiteral("weekdayHead%1").arg(column));
        weekdayHeads_[static_cast<std::size_t>(column)] = head;
        head->setAlignment(Qt::AlignCenter);
        QFont font = head->font();
        font.setBold(true);
        head->setFont(font);
        grid->addWidget(head, 0, column);
    }
    for (int index = 0; index < CalendarGrid::kCells; ++index) {
        auto* cell = new CDayCell;
        cell->setObjectName(QStringLiteral("day%1").arg(index));
        cells_[static_cast<std::size_t>(index)] = cell;
        // Row 0 holds the weekday heads, so cell i sits at row 1 + i / 7, column i % 7; for
        // example, index 9 is row 2, column 2.
        grid->addWidget(cell, 1 + index / CalendarGrid::kColumns, index % CalendarGrid::kColumns);
        connect(cell, &CDayCell::picked, this, [this, index] { PickCell(index); });
        // Key steps start from the day the focused cell shows, not from the selection.
        connect(cell, &CDayCell::stepDays, this,
                [this, cell](int days) { ShowStep(picker_.StepDays(cell->Day(), days)); });
        connect(cell, &CDayCell::stepMonths, this,
                [this, cell](int months) { ShowStep(picker_.StepMonth(cell->Day(), months > 0)); });
    }
    // The grid keeps six rows even where the last one holds only two days.
    for (int row = 1; row <= kRows; ++row)
        grid->setRowMinimumHeight(row, cells_[0]->sizeHint().height());
    auto* frame = new QGroupBox;
    frame->setLayout(grid);
    return frame;
}

// The move buttons, with OK between the backward and the forward ones.
QHBoxLayout* CCalendarDlg::BuildNavigationRow() {
    struct NavigationButton {
        ButtonPicture::Glyph glyph;
        CalendarPickerModel::Move move;
        const char* name;
    };
    const NavigationButton buttons[] = {
        {ButtonPicture::Glyph::YearBack, CalendarPickerModel::Move::YearBack, "yearBack"},
        {ButtonPicture::Glyph::MonthBack, CalendarPickerModel::Move::MonthBack, "monthBack"},
        {ButtonPicture::Glyph::MonthForward, CalendarPickerModel::Move::MonthForward,
         "monthForward"},
        {ButtonPicture::Glyph::YearForward, CalendarPickerModel::Move::YearForward, "yearForward"},
    };
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CCalendarDlg::accept);
    // slot fills moveButtons_ in the order of buttons.
    std::size_t slot = 0;
    for (const NavigationButton& entry : buttons) {
        auto* button = new CDialogBitmapButton;
        moveButtons_[slot++] = {entry.move, button};
        button->setObjectName(QString::fromLatin1(entry.name));
        button->LoadBitmaps({entry.glyph, ButtonPicture::Look::Normal},
                            ButtonPicture{entry.glyph, ButtonPicture::Look::Pressed},
                            ButtonPicture{entry.glyph, ButtonPicture::Look::Focused},
                            ButtonPicture{entry.glyph, ButtonPicture::Look::Disabled});
        const QString tip = ButtonPictures::ToolTip(entry.glyph);
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        const CalendarPickerModel::Move move = entry.move;
        connect(button, &QAbstractButton::clicked, this, [this, move] { Navigate(move); });
        row->addWidget(button);
        // OK goes in after the second button, so the row reads year back, month back, OK, month
        // forward, year forward.
        if (entry.move == CalendarPickerModel::Move::MonthBack) {
            row->addStretch();
            row->addWidget(ok);
            row->addStretch();
        }
    }
    return row;
}

void CCalendarDlg::ShowMonth() {
    const QString caption = QString::fromStdString(picker_.Caption());
    setWindowTitle(caption);
    caption_->setText(caption);
    // A button is enabled only while its move stays within the supported years.
    for (const auto& [move, button] : moveButtons_)
        button->setEnabled(picker_.CanNavigate(move));
    // The week may start on another day since the last month shown (the Options' date order).
    for (int column = 0; column < CalendarGrid::kColumns; ++column) {
        // Column 0 shows FirstWeekday, and later columns wrap past Saturday: with FirstWeekday 2,
        // column 6 gives (2 - 1 + 6) % 7 + 1 = 1, Sunday.
        const int weekday = (CalendarGrid::FirstWeekday() - 1 + column) % 7 + 1;
        weekdayHeads_[static_cast<std::size_t>(column)]->setText(
            QString::fromUtf8(WeekdayInitial(weekday)));
    }
    const CalendarGrid& grid = picker_.Grid();
    for (int index = 0; index < CalendarGrid::kCells; ++index)
        cells_[static_cast<std::size_t>(index)]->SetDay(grid.DayAt(index));
    ShowSelection();
    // Marks come after SetDay, because ShowMarks reads each cell's new day.
    ShowMarks();
    // Tab reaches the grid at the selected day, or at the first day of a month without one.
    const int selected = grid.SelectedCell();
    // With takeFocus false, only the Tab stop moves and the focus stays where it is.
    FocusDay(selected >= 0 ? grid.DayAt(selected) : 1, false);
}

void CCalendarDlg::ShowMarks() {
    const CalendarDate& shown = picker_.Date();
    // The cache rereads the files only when the month, the folder or either file has changed.
    const MonthDays& marked =
        marks_.DaysWithEntries(bar_.Document().Directory(), shown.year, shown.month);
    for (CDayCell* cell : cells_)
        cell->SetMarked(cell->Day() > 0 && marked.test(static_cast<std::size_t>(cell->Day())));
}

void CCalendarDlg::FocusDay(int day, bool takeFocus) {
    CDayCell* target = nullptr;
    // At most one day cell keeps StrongFocus and the rest get ClickFocus, so Tab enters the grid
    // at that day; empty cells are left as they are.
    for (CDayCell* cell : cells_) {
        if (cell->Day() <= 0)
            continue;
        const bool isTarget = cell->Day() == day;
        cell->setFocusPolicy(isTarget ? Qt::StrongFocus : Qt::ClickFocus);
        if (isTarget)
            target = cell;
    }
    if (target != nullptr && takeFocus)
        target->setFocus(Qt::OtherFocusReason);
}

void CCalendarDlg::ShowStep(const std::optional<CalendarPickerModel::KeyStep>& step) {
    // A step with a move goes through Navigate first; if the move is refused, the focus does not
    // land on a day of the wrong month.
    if (!step || (step->move && !Navigate(*step->move)))
        return;
    FocusDay(step->day, true);
}

void CCalendarDlg::ShowSelection() {
    const int selected = picker_.Grid().SelectedCell();
    for (int index = 0; index < CalendarGrid::kCells; ++index)
        cells_[static_cast<std::size_t>(index)]->SetSelected(index == selected);
}

void CCalendarDlg::SetDate(const CalendarDate& date) {
    picker_.SetDate(date);
    ShowMonth();
    // The keyboard follows the loaded day, without taking the focus from the main window.
    const bool gridHasFocus = qobject_cast<CDayCell*>(focusWidget()) != nullptr;
    // The grid takes the focus only if it already held it, so loads from the main window leave the
    // focus there.
    FocusDay(date.day, gridHasFocus);
}

bool CCalendarDlg::Navigate(CalendarPickerModel::Move move) {
    // Passes the loaded date and the bar's fields, from which the model chooses date_ and the
    // selection.
    if (!picker_.Navigate(move, bar_.Document().CurrentDate(), bar_.Month(), bar_.Day(),
                          bar_.Year()))
        return false;
    ShowMonth();
    return true;
}

void CCalendarDlg::PickCell(int index) {
    const std::optional<CalendarDate> date = picker_.DateOfCell(index);
    if (!date)
        return;
    // The bar loads with refreshCalendar false, so the picker is not redrawn from there; only the
    // selection is updated here.
    bar_.PickDate(*date);
    picker_.SelectCell(index);
    ShowSelection();
}

void CCalendarDlg::accept() {
    // QDialog::accept hides the window, so hideEvent reports it invisible before closedForGood
    // tells the owner.
    QDialog::accept();
    emit closedForGood();
}

void CCalendarDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Marks are read again on each show, since entries may have changed while the window was
    // hidden.
    ShowMarks();
    emit visibilityChanged(true);
}

void CCalendarDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Entries added or deleted in the main window show when the picker is used again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ShowMarks();
}

void CCalendarDlg::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Lets the owner's callback uncheck the View menu's calendar mark.
    emit visibilityChanged(false);
}

} // namespace qv
