#include "store/CQuorvaneDoc.h"

#include "dayview/DayTextComposer.h"
#include "dayview/DayViewPort.h"
#include "store/Clock.h"
#include "store/DataFileAccess.h"
#include "store/LineReader.h"
#include "store/Prompter.h"
#include "store/RecordLine.h"
#include "store/SettingsStore.h"

namespace qv {

CQuorvaneDoc::CQuorvaneDoc(SettingsStore& settings, Prompter& prompter, const Clock& clock)
    : settings_(settings), prompter_(prompter), clock_(clock), currentDate_(clock.Today()) {
    ReloadDataDirectory();
}

void CQuorvaneDoc::ReloadDataDirectory() {
    directory_ =
        DataDirectory(settings_.GetString(settings::kConfig, settings::kDataDirectory, ""));
}

bool CQuorvaneDoc::OpenMonthFile(int month, std::string& path, LineReader& file) {
    path = directory_.MonthFilePath(month);
    if (!OpenDataFileForReading(path, MissingFileQuestion(path), directory_.Path(), prompter_,
                                file))
        return false;
    dayTitle_ = DataDirectory::MonthDisplayName(month);
    return true;
}

bool CQuorvaneDoc::OpenReminderFile(LineReader& file) {
    const std::string path = directory_.ReminderFilePath();
    return OpenDataFileForReading(path, MissingFileQuestion(path), std::string(), prompter_, file);
}

bool CQuorvaneDoc::LoadDay(const CalendarDate& date) {
    birthdays_.Clear();
    events_.Clear();
    onlyOn_.Clear();
    reminders_.Clear();
    currentDate_ = date;

    LineReader monthFile;
    if (!OpenMonthFile(date.month, monthFilePath_, monthFile)) {
        if (view_ != nullptr)
            view_->ShowNoFileText(kNoFileText);
        return false;
    }
    dayTitle_ = std::string("Events for ") + DataDirectory::MonthDisplayName(date.month) + " " +
                date.DayAndYear() + ":";
    if (view_ != nullptr)
        view_->SetCaption("Quorvane - " + date.ShortDate());

    if (!SelectMonthLines(monthFile)) {
        prompter_.ShowMessage(kNoMemoryText, MessageIcon::Stop);
        return false;
    }
    monthFile.Close();
    ReadReminders();
    ShowDayText();
    return true;
}

bool CQuorvaneDoc::SelectMonthLines(LineReader& file) {
    const std::string dd = currentDate_.DateKey().substr(2);
    const char weekday = static_cast<char>('0' + currentDate_.Weekday());

    // Where the continuation lines of the last special event's first line go.
    enum class EventLines { Dropped, ToEvents, ToOnlyOn };
    EventLines eventLines = EventLines::Dropped;

    std::string_view line;
    while (file.Next(line) && !line.empty()) {
        if (line.size() <= record::kHeadLength || line[3] != dd[0] || line[4] != dd[1]) {
            eventLines = EventLines::Dropped;
            continue;
        }
        const char kind = line[0];
        const char marker = line[record::kMarkerColumn];
        CLineList* target = nullptr;
        if (kind == record::kBirthday) {
            target = &birthdays_;
            eventLines = EventLines::Dropped;
        } else if (kind == record::kSpecialEvent) {
            if (marker == record::kContinuation) {
                if (eventLines == EventLines::ToEvents)
                    target = &events_;
                else if (eventLines == EventLines::ToOnlyOn)
                    target = &onlyOn_;
            } else if (marker == ' ') {
                target = &events_;
                eventLines = EventLines::ToEvents;
            } else if (marker == '0' || marker == weekday) {
                target = &onlyOn_;
                eventLines = EventLines::ToOnlyOn;
            } else {
                eventLines = EventLines::Dropped;
            }
        } else {
            eventLines = EventLines::Dropped;
        }
        if (target != nullptr && !target->Append(line))
            return false;
    }
    return true;
}

bool CQuorvaneDoc::ReadReminders() {
    reminders_.Clear();
    LineReader file;
    if (!OpenReminderFile(file)) {
        prompter_.ShowMessage(kNoRemindersText, MessageIcon::Exclamation);
        return false;
    }
    bool previousAppended = false;
    std::string_view line;
    while (file.Next(line) && !line.empty()) {
        if (line[0] != record::kReminder || line.size() <= record::kHeadLength) {
            previousAppended = false;
            continue;
        }
        if (record::IsContinuation(line))
            previousAppended = previousAppended && reminders_.Append(line);
        else
            previousAppended = ReminderApplies(line) && reminders_.Append(line);
    }
    return true;
}

bool CQuorvaneDoc::ReminderApplies(std::string_view line) const {
    const int sm = record::Month(line);
    const int sd = record::Day(line);
    const int um = record::UntilMonth(line);
    const int ud = record::UntilDay(line);
    const int tm = currentDate_.month;
    const int td = currentDate_.day;
    const char marker = record::Marker(line);
    const bool weekdayPasses =
        marker == ' ' || marker == record::kContinuation ||
        (marker >= '1' && marker <= '7' && marker - '0' == currentDate_.Weekday());
    if (!weekdayPasses)
        return false;

    const bool dayInRange = td == sd || (sd <= td && td <= ud);
    if (sm == 0 && um == 0)
        return dayInRange; // any month
    if (um == 0)
        return tm == sm && td == sd; // start date only
    if (sm > um)                     // over the year's end
        return tm > sm || tm < um || (tm == sm && td >= sd) || (tm == um && td <= ud);
    if (sm == um && um == tm)
        return dayInRange; // within one month
    return (sm < tm && tm < um) || (tm == sm && td >= sd) || (tm == um && td <= ud);
}

void CQuorvaneDoc::ShowDayText() {
    const std::string text = ComposeDayText(*this, LineBreaks::Display);
    if (view_ != nullptr)
        view_->ShowDayText(text);
}

std::string CQuorvaneDoc::GetDayText() {
    return ComposeDayText(*this, LineBreaks::Export);
}

} // namespace qv
