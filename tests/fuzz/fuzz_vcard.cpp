// Reads arbitrary text as a vCard file. Properties: a refused text has a message and no contacts;
// every name is UTF-8 on one line with no control characters and no spaces at its ends or
// doubled; every birthday is a day that exists, and exactly the unusable ones carry a reason.
// Planned as an import, every entry to add is one line a day can show, its name without
// direction controls, and every contact not added says why.
#include "exchange/BirthdayImport.h"
#include "exchange/VCardReader.h"
#include "store/LineReader.h"
#include "tests/fuzz/FuzzSupport.h"
#include "text/TextEncoding.h"

using namespace qv;

namespace {
bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const VCardReadResult result = VCardReader(1 << 16).ReadText(text);
    QV_FUZZ_CHECK(result.Ok() == result.message.empty());
    if (!result.Ok()) {
        QV_FUZZ_CHECK(result.contacts.empty());
        return 0;
    }
    for (const VCardContact& contact : result.contacts) {
        const std::string& name = contact.name;
        QV_FUZZ_CHECK(text::IsValidUtf8(name));
        for (const char c : name)
            QV_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        QV_FUZZ_CHECK(name.find("\xC2\x85") == std::string::npos); // NEL
        QV_FUZZ_CHECK(name.empty() || (name.front() != ' ' && name.back() != ' '));
        QV_FUZZ_CHECK(name.find("  ") == std::string::npos);
        if (contact.birthday) {
            const VCardBirthday& birthday = *contact.birthday;
            static constexpr int kLongest[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            QV_FUZZ_CHECK(birthday.month >= 1 && birthday.month <= 12);
            QV_FUZZ_CHECK(birthday.day >= 1 && birthday.day <= kLongest[birthday.month - 1]);
            if (birthday.month == 2 && birthday.day == 29 && birthday.year)
                QV_FUZZ_CHECK(IsLeapYear(*birthday.year));
            if (birthday.year)
                QV_FUZZ_CHECK(*birthday.year >= 1 && *birthday.year <= 9999);
            QV_FUZZ_CHECK(contact.birthdayProblem.empty());
        }
    }
    for (const BirthdayCandidate& candidate : PlanBirthdayImport(result.contacts, 2026)) {
        const bool adds = candidate.state == BirthdayCandidate::State::New ||
                          candidate.state == BirthdayCandidate::State::Present;
        QV_FUZZ_CHECK(adds == candidate.reason.empty());
        if (!adds)
            continue;
        QV_FUZZ_CHECK(candidate.entry.lines.size() == 1);
        const std::string& line = candidate.entry.lines.front();
        QV_FUZZ_CHECK(line.size() <= LineReader::kMaxLineLength);
        QV_FUZZ_CHECK(text::IsValidUtf8(line));
        for (const char* control : {"\u202A", "\u202B", "\u202C", "\u202D", "\u202E", "\u2066",
                                    "\u2067", "\u2068", "\u2069"})
            QV_FUZZ_CHECK(line.find(control) == std::string::npos);
    }
    return 0;
}
