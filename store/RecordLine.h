#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace qv::record {

// Layout of a data file line: a ten-character head (kind, month, day, year or display-until
// field, marker) followed by one line of entry text.
inline constexpr std::size_t kHeadLength = 10;
inline constexpr std::size_t kKeyLength = 9; // the head without its marker
inline constexpr std::size_t kMarkerColumn = 9;

// The kind letters are KindLetter's (store/EntryKind.h); a continuation line has this marker.
inline constexpr char kContinuation = 'C';

// The value of every byte as a digit of a date or year field: '1'..'9' count their value, every
// other byte 0, so blanks and damaged fields read as zero. A table, because every line of the
// reminder file has its four fields read.
inline constexpr std::array<unsigned char, 256> kDigitValues = [] {
    std::array<unsigned char, 256> values{};
    for (int digit = 1; digit <= 9; ++digit)
        values['0' + digit] = static_cast<unsigned char>(digit);
    return values;
}();

constexpr int DigitValue(char c) {
    return kDigitValues[static_cast<unsigned char>(c)];
}

// Reads `width` characters from `column` by the digit rule; a missing character counts 0.
constexpr int ReadNumber(std::string_view line, std::size_t column, std::size_t width) {
    if (column + width <= line.size()) { // the common case, without per-character checks
        int value = 0;
        for (std::size_t i = column; i < column + width; ++i)
            value = value * 10 + DigitValue(line[i]);
        return value;
    }
    int value = 0;
    for (std::size_t i = column; i < column + width; ++i)
        value = value * 10 + (i < line.size() ? DigitValue(line[i]) : 0);
    return value;
}

constexpr int Month(std::string_view line) {
    return ReadNumber(line, 1, 2);
}
constexpr int Day(std::string_view line) {
    return ReadNumber(line, 3, 2);
}
constexpr int Year(std::string_view line) {
    return ReadNumber(line, 5, 4);
}
constexpr int UntilMonth(std::string_view line) {
    return ReadNumber(line, 5, 2);
}
constexpr int UntilDay(std::string_view line) {
    return ReadNumber(line, 7, 2);
}

constexpr char Marker(std::string_view line) {
    return line.size() > kMarkerColumn ? line[kMarkerColumn] : '\0';
}
constexpr bool IsContinuation(std::string_view line) {
    return Marker(line) == kContinuation;
}
// Column 10 to the end.
constexpr std::string_view Text(std::string_view line) {
    return line.size() > kHeadLength ? line.substr(kHeadLength) : std::string_view{};
}
// Columns 0..8: what every line of one entry shares.
constexpr std::string_view HeadKey(std::string_view line) {
    return line.substr(0, std::min(line.size(), kKeyLength));
}
// Columns 5..8 exactly as stored (fewer when the line is short).
constexpr std::string_view YearField(std::string_view line) {
    return line.size() > 5 ? line.substr(5, std::min<std::size_t>(4, line.size() - 5))
                           : std::string_view{};
}

} // namespace qv::record
