#pragma once

#include "controls/qt/ButtonPictures.h"
#include "dayview/ViewKeyMap.h"
#include "navigation/DateBarModel.h"
#include "ports/DateBarFields.h"

#include <QWidget>

#include <memory>

class QAction;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace qv {

class CBarBitmapButton;
class CCalendarDlg;
class CalendarWindowOwner;
class CommandActions;
class CQuorvaneDoc;

// The date bar: "Enter Date:" with the MM and DD fields, "Todays Date", the previous and next
// buttons, and the buttons that load the typed date, create or edit an entry, send the day to
// a file, print it and open the calendar. It lives in the main window's tool bar; its logic
// is DateBarModel's.
//
// Its buttons and "Todays Date" stand for the program's command actions. The bar carries out
// the date commands itself (previous, next, today, show the calendar); the entry, print and
// send-to-file buttons stay disabled until another part of the program serves those actions.
class CQuorvBar : public QWidget, private DateBarFields {
    Q_OBJECT
public:
    CQuorvBar(CQuorvaneDoc& doc, CommandActions& commands, QWidget* parent = nullptr);
    ~CQuorvBar() override;

    DateBarModel& Model() { return model_; }
    const DateBarModel& Model() const { return model_; }

    // The main window: the calendar picker stays above it and closes with it.
    void SetFrame(QWidget* frame);

    bool GoToDate(bool refreshCalendar = true) { return model_.GoToDate(refreshCalendar); }
    bool OnNextDate() { return model_.OnNextDate(); }
    bool OnPreviousDate() { return model_.OnPreviousDate(); }
    bool OnTodaysDate();
    void ShowDate(const CalendarDate& date) { model_.ShowDate(date); }
    // A date key of the day view: steps the day or month shown in the fields, or loads it.
    void ApplyDateKey(ViewKeyAction action);

    // The calendar picker: the bar's button and the view's Alt+C show it, the View menu
    // toggles it.
    bool ShowCalendar() { return model_.ShowCalendar(); }
    void ToggleCalendar() { model_.ToggleCalendar(); }
    bool CalendarShown() const { return model_.CalendarShown(); }
    // The picker window while it exists.
    CCalendarDlg* Calendar() const;
    // The note beside the fields ("April has only 30 days: showing 04/30"); empty when none.
    QString Note() const;
    // Puts the month and day fields in the order of the program's date style (MM / DD or
    // DD . MM) with its separator; the calendar picker's weekday columns follow when it opens.
    void ApplyDateStyle();

signals:
    void calendarVisibilityChanged(bool visible);

private:
    void ShowMonth(int month) override;
    void ShowDay(int day) override;
    void ShowToday(bool today) override;
    void ShowNote(const std::string& note) override;
    // A key pressed in the fields clears the note before the field takes it.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // A picture button; with a command it stands for that action, else it shows its own tip.
    CBarBitmapButton* AddButton(ButtonPicture::Glyph glyph, const char* name,
                                QAction* command = nullptr);

    DateBarModel model_;
    std::unique_ptr<CalendarWindowOwner> calendar_;
    QLineEdit* monthField_ = nullptr;
    QLineEdit* dayField_ = nullptr;
    QLabel* enterLabel_ = nullptr;
    QLabel* separator_ = nullptr;
    QHBoxLayout* fieldRow_ = nullptr; // the two fields and the separator between them
    QRadioButton* todayCheck_ = nullptr;
    QLabel* note_ = nullptr;
    bool today_ = false;
};

} // namespace qv
