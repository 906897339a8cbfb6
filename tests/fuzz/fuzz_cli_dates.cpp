// Parses arbitrary text as the command-line tool's dates.
// Properties: an accepted ISO date is valid and prints back as the same text; an accepted
// MM/DD[/YYYY] has one or two digits for month and day and at most four for the year.
#include "cli/CliArguments.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto date = cli::ParseIsoDate(text)) {
        QV_FUZZ_CHECK(date->IsValid());
        QV_FUZZ_CHECK(date->Iso() == text);
    }
    if (const auto monthDay = cli::ParseMonthDay(text)) {
        QV_FUZZ_CHECK(monthDay->month >= 0 && monthDay->month <= 99);
        QV_FUZZ_CHECK(monthDay->day >= 0 && monthDay->day <= 99);
        QV_FUZZ_CHECK(!monthDay->year || (*monthDay->year >= 0 && *monthDay->year <= 9999));
        QV_FUZZ_CHECK(text.size() <= 10);
    }
    return 0;
}
