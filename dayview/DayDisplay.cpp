#include "dayview/DayDisplay.h"

#include "dayview/DayTextComposer.h"
#include "ports/DayViewPort.h"
#include "ports/Prompter.h"
#include "store/AlmanacFolder.h"
#include "store/CQuorvaneDoc.h"
#include "store/DateWording.h"
#include "text/Translation.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace qv {

bool ReportPartialLoad(const LoadedDay& loaded, Prompter& prompter) {
    if (loaded.status == LoadedDay::Status::OutOfMemory) {
        prompter.ShowMessage(Tr(kNoMemoryText), MessageIcon::Stop);
        return false;
    }
    if (!loaded.remindersRead)
        prompter.ShowMessage(Tr(kNoRemindersText), MessageIcon::Exclamation);
    return true;
}

std::string WindowCaption(const CalendarDate& date) {
    // Translators: the window's title; {1} is the day shown.
    return TrFormat("Quorvane - {1}", {NumericDate(date)});
}

bool ShowDay(CQuorvaneDoc& doc, const CalendarDate& date) {
    const LoadedDay& loaded = doc.LoadDay(date);
    DayViewPort* view = doc.View();
    // The caption names the day asked for, also when its month file is missing: the window
    // never names a day it is not about.
    if (view != nullptr)
        view->SetCaption(WindowCaption(date));
    if (loaded.status == LoadedDay::Status::NoMonthFile) {
        if (view != nullptr)
            view->ShowNoFileText(Tr(kNoFileText));
        return false;
    }
    if (!ReportPartialLoad(loaded, doc.Prompts()))
        return false;
    ShowCurrentDay(doc);
    return true;
}

void ShowCurrentDay(const CQuorvaneDoc& doc) {
    DayViewPort* view = doc.View();
    if (view == nullptr)
        return;
    std::string text = ComposeDayText(doc.CurrentDay(), LineBreaks::Display);
    // An almanac without a single entry says, under the usual notice, how to make the first.
    if (!doc.CurrentDay().HasEntries() && AlmanacIsEmpty(doc.Directory()))
        text.insert(std::string_view(Tr(kNoEntriesText)).size(),
                    std::string("\r\n") + Tr(kFirstEntryHint));
    view->ShowDayText(text);
}

bool ReloadsAfterFilesChanged(const CQuorvaneDoc& doc) {
    const DataDirectory& folder = doc.Directory();
    std::error_code error;
    return doc.CurrentLoad().status == LoadedDay::Status::Loaded &&
           std::filesystem::is_regular_file(folder.MonthFilePath(doc.CurrentDate().month), error) &&
           std::filesystem::is_regular_file(folder.ReminderFilePath(), error);
}

} // namespace qv
