#pragma once

#include "controls/qt/ButtonPictures.h"
#include "navigation/DateBarModel.h"
#include "ports/DateBarFields.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLineEdit;
class QRadioButton;

namespace qv {

class CBarBitmapButton;
class CCalendarDlg;
class CalendarWindowOwner;
class CQuorvaneDoc;

// The date bar: "Enter Date:" with the MM and DD fields, "Todays Date", the previous and next
// buttons, and the buttons that load the typed date, create or edit an entry, send the day to
// a file, print it and open the calendar. It lives in the main window's tool bar; its logic
// is DateBarModel's.
class CQuorvBar : public QWidget, private DateBarFields {
    Q_OBJECT
public:
    explicit CQuorvBar(CQuorvaneDoc& doc, QWidget* parent = nullptr);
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

    // The calendar picker: the bar's button shows it, the View menu toggles it.
    bool ShowCalendar() { return model_.ShowCalendar(); }
    void ToggleCalendar() { model_.ToggleCalendar(); }
    bool CalendarShown() const { return model_.CalendarShown(); }
    // The picker window while it exists.
    CCalendarDlg* Calendar() const;

    // The operations of the new-or-edit, send-to-file and print buttons live elsewhere; a
    // button is enabled once its handler is set. The new-or-edit handler returns false when
    // it failed, which is reported to the user.
    void SetNewOrEditHandler(std::function<bool()> handler);
    void SetSendToFileHandler(std::function<void()> handler);
    void SetPrintHandler(std::function<void()> handler);
    bool NewOrEdit();
    void SendToFile();
    void Print();

signals:
    void calendarVisibilityChanged(bool visible);

private:
    void ShowMonth(int month) override;
    void ShowDay(int day) override;
    void ShowToday(bool today) override;

    CBarBitmapButton* AddButton(ButtonPicture::Glyph glyph, const char* name);

    DateBarModel model_;
    std::unique_ptr<CalendarWindowOwner> calendar_;
    QLineEdit* monthField_ = nullptr;
    QLineEdit* dayField_ = nullptr;
    QRadioButton* todayCheck_ = nullptr;
    bool today_ = false;
    CBarBitmapButton* newOrEditButton_ = nullptr;
    CBarBitmapButton* sendToFileButton_ = nullptr;
    CBarBitmapButton* printButton_ = nullptr;
    std::function<bool()> newOrEdit_;
    std::function<void()> sendToFile_;
    std::function<void()> print_;
};

} // namespace qv
