#include "store/DayLoader.h"

#include "store/DataDirectory.h"
#include "store/DataFileAccess.h"
#include "store/EntryKind.h"
#include "store/LineReader.h"
#include "store/RecordLine.h"

namespace qv {

namespace {

// Picks the lines of the day from the month file: the birthdays and events of the date and the
// special events whose weekday rule applies, each with the continuation lines right after it.
// False when memory ran out.
bool SelectMonthLines(LineReader& file, Day& day) {
    const std::string dd = day.date.DateKey().substr(2);
    const char weekday = static_cast<char>('0' + day.date.Weekday());
    const char birthday = KindLetter(EntryKind::Birthday);
    const char specialEvent = KindLetter(EntryKind::SpecialEvent);

    // Where the continuation lines of the last special event's first line go.
    enum class EventLines { Dropped, ToEvents, ToOnlyOn };
    EventLines eventLines = EventLines::Dropped;

    bool memoryOk = true;
    file.ForEachLine([&](std::string_view line) {
        if (line.empty())
            return false; // an empty line ends the data
        // A line that is no candidate is skipped: the continuation lines after it still go
        // where their first line's went.
        if (line.size() <= record::kHeadLength || line[3] != dd[0] || line[4] != dd[1])
            return true;
        const char kind = line[0];
        const char marker = line[record::kMarkerColumn];
        CLineList* target = nullptr;
        if (kind == birthday) {
            target = &day.birthdays;
            eventLines = EventLines::Dropped;
        } else if (kind == specialEvent) {
            if (marker == record::kContinuation) {
                if (eventLines == EventLines::ToEvents)
                    target = &day.events;
                else if (eventLines == EventLines::ToOnlyOn)
                    target = &day.onlyOn;
            } else if (marker == ' ') {
                target = &day.events;
                eventLines = EventLines::ToEvents;
            } else if (marker == '0' || marker == weekday) {
                target = &day.onlyOn;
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

// Picks the due reminders, each with the continuation lines right after it.
void SelectReminders(LineReader& file, Day& day) {
    const char reminder = KindLetter(EntryKind::Reminder);
    bool previousAppended = false;
    file.ForEachLine([&](std::string_view line) {
        if (line.empty())
            return false; // an empty line ends the data
        if (line[0] != reminder || line.size() <= record::kHeadLength)
            previousAppended = false;
        else if (record::IsContinuation(line))
            previousAppended = previousAppended && day.reminders.Append(line);
        else
            previousAppended = ReminderApplies(line, day.date) && day.reminders.Append(line);
        return true;
    });
}

} // namespace

LoadedDay ReadDay(const DataDirectory& directory, const CalendarDate& date, Prompter& prompter) {
    LoadedDay loaded;
    loaded.day.date = date;

    const std::string monthPath = directory.MonthFilePath(date.month);
    LineReader monthFile;
    if (!OpenDataFileForReading(monthPath, MissingFileQuestion(monthPath), directory.Path(),
                                prompter, monthFile))
        return loaded;
    loaded.day.title = std::string("Events for ") + DataDirectory::MonthDisplayName(date.month) +
                       " " + date.DayAndYear() + ":";
    if (!SelectMonthLines(monthFile, loaded.day)) {
        loaded.status = LoadedDay::Status::OutOfMemory;
        return loaded;
    }
    monthFile.Close();
    loaded.status = LoadedDay::Status::Loaded;

    const std::string reminderPath = directory.ReminderFilePath();
    LineReader reminderFile;
    loaded.remindersRead = OpenDataFileForReading(reminderPath, MissingFileQuestion(reminderPath),
                                                  std::string(), prompter, reminderFile);
    if (loaded.remindersRead)
        SelectReminders(reminderFile, loaded.day);

    loaded.day.birthdays.SortByYear();
    loaded.day.events.SortByYear();
    return loaded;
}

bool ReminderApplies(std::string_view line, const CalendarDate& date) {
    const char marker = record::Marker(line);
    const bool weekdayPasses = marker == ' ' || marker == record::kContinuation ||
                               (marker >= '1' && marker <= '7' && marker - '0' == date.Weekday());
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
    const int tm = date.month;
    const int td = date.day;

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

} // namespace qv
