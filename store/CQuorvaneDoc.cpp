#include "store/CQuorvaneDoc.h"

#include "dayview/DayTextComposer.h"
#include "ports/Clock.h"
#include "ports/DayViewPort.h"
#include "ports/Prompter.h"
#include "ports/SettingsStore.h"
#include "store/DataFileAccess.h"
#include "store/LineReader.h"
#include "store/RecordLine.h"

namespace qv {

CQuorvaneDoc::CQuorvaneDoc(SettingsStore& settings, Prompter& prompter, const Clock& clock)
    : settings_(settings), prompter_(prompter), clock_(clock), currentDate_(clock.Today()),
      currentWeekday_(currentDate_.Weekday()) {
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
    currentWeekday_ = date.Weekday();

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
    const char weekday = static_cast<char>('0' + currentWeekday_);

    // Where the continuation lines of the last special event's first line go.
    enum class EventLines { Dropped, ToEvents, ToOnlyOn };
    EventLines eventLines = EventLines::Dropped;

    bool memoryOk = true;
    file.ForEachLine([&](std::string_view line) {
        if (line.empty())
            return false; // an empty line ends the data
        if (line.size() <= record::kHeadLength || line[3] != dd[0] || line[4] != dd[1]) {
            eventLines = EventLines::Dropped;
            return true;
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
        if (target != nullptr && !target->Append(line)) {
            memoryOk = false;
            return false;
        }
        return true;
    });
    return memoryOk;
}

bool CQuorvaneDoc::ReadReminders() {
    reminders_.Clear();
    LineReader file;
    if (!OpenReminderFile(file)) {
        prompter_.ShowMessage(kNoRemindersText, MessageIcon::Exclamation);
        return false;
    }
    bool previousAppended = false;
    file.ForEachLine([&](std::string_view line) {
        if (line.empty())
            return false; // an empty line ends the data
        if (line[0] != record::kReminder || line.size() <= record::kHeadLength)
            previousAppended = false;
        else if (record::IsContinuation(line))
            previousAppended = previousAppended && reminders_.Append(line);
        else
            previousAppended = ReminderApplies(line) && reminders_.Append(line);
        return true;
    });
    return true;
}

bool CQuorvaneDoc::ReminderApplies(std::string_view line) const {
    const char marker = record::Marker(line);
    const bool weekdayPasses = marker == ' ' || marker == record::kContinuation ||
                               (marker >= '1' && marker <= '7' && marker - '0' == currentWeekday_);
    if (!weekdayPasses)
        return false;
    // Every reminder file line is tested, so the fields are read without per-character bounds
    // checks once the head is known to be whole.
    int sm, sd, um, ud;
    if (line.size() >= record::kKeyLength) {
        const auto two = [&](std::size_t column) {
            return record::DigitValue(line[column]) * 10 + record::DigitValue(line[column + 1]);
        };
        sm = two(1);
        sd = two(3);
        um = two(5);
        ud = two(7);
    } else {
        sm = record::Month(line);
        sd = record::Day(line);
        um = record::UntilMonth(line);
        ud = record::UntilDay(line);
    }
    const int tm = currentDate_.month;
    const int td = currentDate_.day;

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

std::optional<LocatedEntry> CQuorvaneDoc::FindSelectedEntry(std::string_view key) {
    struct Searched {
        CLineList* list;
        int kind;
        bool onlyPlainFirstLines; // birthdays and events: marker ' ' only
    };
    const Searched order[] = {
        {&birthdays_, 0, true},
        {&events_, 1, true},
        {&reminders_, 2, false},
        {&onlyOn_, 1, false},
    };
    for (const Searched& searched : order) {
        if (!searched.list->Find(key))
            continue;
        LocatedEntry entry;
        entry.list = searched.list;
        entry.line = searched.list->CurrentText();
        entry.kind = searched.kind;
        const char marker = record::Marker(entry.line);
        entry.accepted =
            searched.onlyPlainFirstLines ? marker == ' ' : marker != record::kContinuation;
        return entry;
    }
    return std::nullopt;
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
