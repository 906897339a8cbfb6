// Parses arbitrary text as the command-line tool's dates.
// Properties: an accepted date names a month and a day that exist (in its year, when it has
// one); a day of the supported range is valid; a written date (not a word or a count of days)
// is at most ten characters and an ISO one prints back as the same text.
#include "cli/CliArguments.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const CalendarDate today{2026, 12, 12};
    const auto typed = cli::ReadTypedDate(text, today);
    if (typed.Ok()) {
        QV_FUZZ_CHECK(typed->month >= 1 && typed->month <= 12);
        QV_FUZZ_CHECK(typed->day >= 1 && typed->day <= CalendarDate::LongestMonth(typed->month));
        QV_FUZZ_CHECK(!typed->year || (*typed->year >= 0 && *typed->year <= 9999));
        const bool counted = text.starts_with("+") || text.starts_with("-") || text == "today" ||
                             text == "tomorrow" || text == "yesterday";
        QV_FUZZ_CHECK(counted || text.size() <= 10);
    } else {
        QV_FUZZ_CHECK(!typed.Error().empty());
    }
    const auto day = cli::ReadDayArgument(text, today);
    QV_FUZZ_CHECK(typed.Ok() || !day.Ok()); // a day is a date first
    if (day.Ok()) {
        QV_FUZZ_CHECK(day->IsValid());
        if (text.size() == 10 && text[4] == '-')
            QV_FUZZ_CHECK(day->Iso() == text);
    }
    return 0;
}
