/*
 * Implements the CalendarWindow port over one CCalendarDlg, held in a QPointer that goes null if
 * the dialog is destroyed. Create replaces any existing dialog, wires its two signals, places it
 * beside the parent and shows it with the focus. Closed, reached through closedForGood, gives up
 * the dialog and tells the bar. Show, Hide, IsVisible and SetDate do nothing, or report false,
 * while no dialog exists.
 */
#include "navigation/qt/CalendarWindowOwner.h"

#include "navigation/DateBarModel.h"
#include "navigation/qt/CCalendarDlg.h"

#include <QScreen>

#include <algorithm>

namespace qv {

CalendarWindowOwner::CalendarWindowOwner(DateBarModel& bar) : bar_(bar) {}

CalendarWindowOwner::~CalendarWindowOwner() {
    if (dialog_) {
        // Disconnects first so that no signal from the dying dialog reaches the lambdas that
        // capture this.
        dialog_->disconnect();
        delete dialog_.data();
    }
}

CCalendarDlg* CalendarWindowOwner::Dialog() const {
    return dialog_;
}

bool CalendarWindowOwner::Create(const CalendarDate& start) {
    if (dialog_) {
        dialog_->disconnect();
        delete dialog_.data();
    }
    dialog_ = new CCalendarDlg(bar_, start, parent_);
    // The dialog is the context object, so both connections end with it.
    QObject::connect(dialog_, &CCalendarDlg::closedForGood, dialog_, [this] { Closed(); });
    QObject::connect(dialog_, &CCalendarDlg::visibilityChanged, dialog_, [this](bool visible) {
        if (onVisibility_)
            onVisibility_(visible);
    });
    PlaceBesideParent();
    Show(true);
    return true;
}

void CalendarWindowOwner::PlaceBesideParent() {
    if (parent_ == nullptr || !parent_->isVisible() || parent_->screen() == nullptr)
        return;
    // To the right of the main window where the screen has room, else inside its right edge,
    // so that the picker covers as little of the day text as it can.
    const QRect frame = parent_->frameGeometry();
    const QRect screen = parent_->screen()->availableGeometry();
    const QSize size = dialog_->sizeHint();
    constexpr int kGap = 8;
    QPoint corner(frame.right() + kGap, parent_->mapToGlobal(QPoint(0, 0)).y());
    // Without room on the right, the picker goes inside the main window's right edge, 24 pixels
    // in. For example, frame right 1200, width 300, screen right 1400: 1508 exceeds 1400, so x
    // becomes 876.
    if (corner.x() + size.width() > screen.right())
        corner.setX(frame.right() - size.width() - 3 * kGap);
    // The max keeps the upper bound at or above the lower one when the picker is wider or taller
    // than the screen.
    corner.setX(std::clamp(corner.x(), screen.left(),
                           std::max(screen.left(), screen.right() - size.width())));
    corner.setY(std::clamp(corner.y(), screen.top(),
                           std::max(screen.top(), screen.bottom() - size.height())));
    dialog_->move(corner);
}

void CalendarWindowOwner::Closed() {
    // Cleared before CalendarClosed, so the bar sees no window during that call. deleteLater is
    // used because this runs inside the dialog's own signal.
    CCalendarDlg* dialog = dialog_;
    dialog_ = nullptr;
    bar_.CalendarClosed();
    dialog->hide();
    dialog->deleteLater();
    if (onVisibility_)
        onVisibility_(false);
}

void CalendarWindowOwner::Show(bool focus) {
    if (!dialog_)
        return;
    dialog_->show();
    if (focus) {
        dialog_->raise();
        dialog_->activateWindow();
    }
}

void CalendarWindowOwner::Hide() {
    if (dialog_)
        dialog_->hide();
}

bool CalendarWindowOwner::IsVisible() const {
    return dialog_ && dialog_->isVisible();
}

void CalendarWindowOwner::SetDate(const CalendarDate& date) {
    if (dialog_)
        dialog_->SetDate(date);
}

} // namespace qv
