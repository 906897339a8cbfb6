// Loads a day from arbitrary month and reminder file contents and composes both day texts.
// Properties: every selected line belongs to the day and its list; the shown day is the day
// read; the export text is the display text with CR LF turned into LF (a day without entries
// exports as two line feeds); composing leaves the day as it was.
#include "dayview/DayDisplay.h"
#include "dayview/DayTextComposer.h"
#include "store/CQuorvaneDoc.h"
#include "store/RecordLine.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/TestDoubles.h"

using namespace qv;

namespace {
std::string CrLfToLf(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputParts parts(data, size);
    const unsigned dayOfYear = parts.Byte() * 256 + parts.Byte();
    const CalendarDate date = CalendarDate::Normalised(1970 + static_cast<int>(parts.Byte() % 68),
                                                       1, 1 + static_cast<int>(dayOfYear % 365));
    const std::string monthContent = parts.Next();
    const std::string reminderContent = parts.Next();

    const std::string& dir = fuzz::ScratchDirectory();
    fuzz::WriteFile(dir + DataDirectory::MonthFileName(date.month), monthContent);
    fuzz::WriteFile(dir + "remind.qrv", reminderContent);

    test::ScriptedPrompter prompter;
    const LoadedDay loaded = ReadDay(DataDirectory(dir), date, prompter);
    QV_FUZZ_CHECK(loaded.status == LoadedDay::Status::Loaded && loaded.remindersRead);
    const Day& day = loaded.day;
    QV_FUZZ_CHECK(day.date == date);

    const std::string dd = date.DateKey().substr(2);
    for (const CLineList* list : {&day.birthdays, &day.events, &day.onlyOn}) {
        for (const std::string& line : list->Lines()) {
            QV_FUZZ_CHECK(line.size() > record::kHeadLength);
            QV_FUZZ_CHECK(line.substr(3, 2) == dd);
            QV_FUZZ_CHECK(monthContent.find(line) != std::string::npos);
        }
    }
    for (const std::string_view line : day.birthdays)
        QV_FUZZ_CHECK(line[0] == 'B');
    for (const std::string_view line : day.events)
        QV_FUZZ_CHECK(line[0] == 'S');
    for (const std::string_view line : day.reminders) {
        QV_FUZZ_CHECK(line[0] == 'R' && line.size() > record::kHeadLength);
        QV_FUZZ_CHECK(reminderContent.find(line) != std::string::npos);
    }

    test::FixedClock clock(date);
    test::RecordingView view;
    CQuorvaneDoc doc(prompter, clock);
    doc.SetDirectory(DataDirectory(dir));
    doc.AttachView(&view);
    QV_FUZZ_CHECK(ShowDay(doc, date));
    QV_FUZZ_CHECK(view.showCount == 1);
    QV_FUZZ_CHECK(
        doc.CurrentDay().birthdays == day.birthdays && doc.CurrentDay().events == day.events &&
        doc.CurrentDay().reminders == day.reminders && doc.CurrentDay().onlyOn == day.onlyOn);

    const Day before = day;
    const std::string exported = ComposeDayText(day, LineBreaks::Export);
    QV_FUZZ_CHECK(day.birthdays == before.birthdays && day.events == before.events);
    if (view.text.starts_with("No Date Information Saved for Today."))
        QV_FUZZ_CHECK(exported == "\n\n");
    else
        QV_FUZZ_CHECK(exported == CrLfToLf(view.text));
    return 0;
}
