// Loads a day from arbitrary month and reminder file contents and composes both day texts.
// Properties: every selected line belongs to the day and its list; the export text is the
// display text with CR LF turned into LF (a day without entries exports as two line feeds).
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

    test::MemorySettings settings;
    settings.Set("Config", "QuorvDir", dir);
    test::ScriptedPrompter prompter;
    test::FixedClock clock(date);
    test::RecordingView view;
    CQuorvaneDoc doc(settings, prompter, clock);
    doc.AttachView(&view);
    QV_FUZZ_CHECK(doc.LoadDay(date));

    const std::string dd = date.DateKey().substr(2);
    for (CLineList* list : {&doc.Birthdays(), &doc.Events(), &doc.OnlyOn()}) {
        for (const std::string& line : list->Lines()) {
            QV_FUZZ_CHECK(line.size() > record::kHeadLength);
            QV_FUZZ_CHECK(line.substr(3, 2) == dd);
            QV_FUZZ_CHECK(monthContent.find(line) != std::string::npos);
        }
    }
    for (const std::string& line : doc.Birthdays().Lines())
        QV_FUZZ_CHECK(line[0] == 'B');
    for (const std::string& line : doc.Events().Lines())
        QV_FUZZ_CHECK(line[0] == 'S');
    for (const std::string& line : doc.Reminders().Lines()) {
        QV_FUZZ_CHECK(line[0] == 'R' && line.size() > record::kHeadLength);
        QV_FUZZ_CHECK(reminderContent.find(line) != std::string::npos);
    }

    const std::string exported = doc.GetDayText();
    QV_FUZZ_CHECK(view.showCount == 1);
    if (view.text.rfind("No Date Information Saved for Today.", 0) == 0)
        QV_FUZZ_CHECK(exported == "\n\n");
    else
        QV_FUZZ_CHECK(exported == CrLfToLf(view.text));
    return 0;
}
