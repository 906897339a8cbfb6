#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// A birthday as a vCard gives it: a day of the year, with the birth year when it is known.
struct VCardBirthday {
    int month = 1; // 1..12
    int day = 1;   // 1..31, a day the month has (29 February only in a leap year when a year
                   // is given)
    std::optional<int> year;

    friend bool operator==(const VCardBirthday&, const VCardBirthday&) = default;
};

// What a BDAY value gave: a birthday, or the reason it cannot be used.
struct BirthdayReading {
    std::optional<VCardBirthday> birthday;
    std::string problem; // set exactly when birthday is empty
};

// Reads a BDAY date value: 1950-12-13, 19501213, either with a time part (1950-12-13T00:00:00Z),
// or the year-less --1213 and --12-13. Year 0000, and the year an address book names as its
// "no year" marker (`omittedYear`, from the X-APPLE-OMIT-YEAR parameter), mean no year. Dates
// that do not exist are refused with the reason.
BirthdayReading ReadVCardBirthday(std::string_view value,
                                  std::optional<int> omittedYear = std::nullopt);

} // namespace qv
