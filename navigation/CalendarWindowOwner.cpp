/*
 * Owns at most one CCalendarDlg for the date bar: it creates the dialog on demand, forwards show,
 * hide and date calls to it, and relays its visibility to a callback. A close for good clears the
 * pointer first, so later calls see no dialog, then tells the bar and frees the window later.
 */
#include "navigation/CalendarWindowOwner.h"

#include "navigation/CCalendarDlg.h"
#include "navigation/DateBarModel.h"

namespace qv {

CalendarWindowOwner::CalendarWindowOwner(DateBarModel& bar) : bar_(bar) {}

CalendarWindowOwner::~CalendarWindowOwner() {
    if (dialog_) {
        // Disconnecting first means hide or close signals sent while the dialog is deleted reach
        // none of the lambdas that capture this.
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
    QObject::connect(dialog_, &CCalendarDlg::closedForGood, dialog_, [this] { Closed(); });
    QObject::connect(dialog_, &CCalendarDlg::visibilityChanged, dialog_, [this](bool visible) {
        if (onVisibility_)
            onVisibility_(visible);
    });
    Show(true);
    return true;
}

void CalendarWindowOwner::Closed() {
    CCalendarDlg* dialog = dialog_;
    dialog_ = nullptr;
    bar_.CalendarClosed();
    // deleteLater rather than delete, because Closed runs inside the dialog's own closedForGood
    // signal.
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
