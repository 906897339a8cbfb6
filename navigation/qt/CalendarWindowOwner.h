#pragma once

#include "ports/CalendarWindow.h"

#include <QPointer>

#include <functional>

class QWidget;

namespace qv {

class CCalendarDlg;
class DateBarModel;

// Owns the calendar picker's window for the date bar: creates it on demand as a modeless
// window of the main window, hides and shows it, and deletes it when the user closes it with
// OK (telling the bar, so the next request creates a new one).
class CalendarWindowOwner final : public CalendarWindow {
public:
    explicit CalendarWindowOwner(DateBarModel& bar);
    ~CalendarWindowOwner() override;
    CalendarWindowOwner(const CalendarWindowOwner&) = delete;
    CalendarWindowOwner& operator=(const CalendarWindowOwner&) = delete;

    // The window the picker belongs to (it stays above it and closes with it).
    void SetParent(QWidget* parent) { parent_ = parent; }
    // Called whenever the picker is shown or hidden.
    void OnVisibilityChanged(std::function<void(bool)> handler) {
        onVisibility_ = std::move(handler);
    }
    CCalendarDlg* Dialog() const;

    bool Create(const CalendarDate& start) override;
    void Show(bool focus) override;
    void Hide() override;
    bool IsVisible() const override;
    void SetDate(const CalendarDate& date) override;

private:
    void Closed();
    void PlaceBesideParent();

    DateBarModel& bar_;
    QWidget* parent_ = nullptr;
    QPointer<CCalendarDlg> dialog_;
    std::function<void(bool)> onVisibility_;
};

} // namespace qv
