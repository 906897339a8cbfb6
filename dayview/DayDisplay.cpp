#include "dayview/DayDisplay.h"

#include "dayview/DayTextComposer.h"
#include "ports/DayViewPort.h"
#include "ports/Prompter.h"
#include "store/CQuorvaneDoc.h"

namespace qv {

bool ReportPartialLoad(const LoadedDay& loaded, Prompter& prompter) {
    if (loaded.status == LoadedDay::Status::OutOfMemory) {
        prompter.ShowMessage(kNoMemoryText, MessageIcon::Stop);
        return false;
    }
    if (!loaded.remindersRead)
        prompter.ShowMessage(kNoRemindersText, MessageIcon::Exclamation);
    return true;
}

bool ShowDay(CQuorvaneDoc& doc, const CalendarDate& date) {
    const LoadedDay& loaded = doc.LoadDay(date);
    DayViewPort* view = doc.View();
    if (loaded.status == LoadedDay::Status::NoMonthFile) {
        if (view != nullptr)
            view->ShowNoFileText(kNoFileText);
        return false;
    }
    if (view != nullptr)
        view->SetCaption("Quorvane - " + date.ShortDate());
    if (!ReportPartialLoad(loaded, doc.Prompts()))
        return false;
    ShowCurrentDay(doc);
    return true;
}

void ShowCurrentDay(const CQuorvaneDoc& doc) {
    if (DayViewPort* view = doc.View())
        view->ShowDayText(ComposeDayText(doc.CurrentDay(), LineBreaks::Display));
}

} // namespace qv
