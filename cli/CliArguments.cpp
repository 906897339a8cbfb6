#include "cli/CliArguments.h"

#include <charconv>

namespace qv::cli {

namespace {
// Exactly `width` digits (or 1..width when `flexible`), as a number.
std::optional<int> ReadDigits(std::string_view text, std::size_t minWidth, std::size_t maxWidth) {
    if (text.size() < minWidth || text.size() > maxWidth)
        return std::nullopt;
    for (const char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}
} // namespace

std::optional<CalendarDate> ParseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto year = ReadDigits(text.substr(0, 4), 4, 4);
    const auto month = ReadDigits(text.substr(5, 2), 2, 2);
    const auto day = ReadDigits(text.substr(8, 2), 2, 2);
    if (!year || !month || !day)
        return std::nullopt;
    const CalendarDate date{*year, *month, *day};
    if (!date.IsValid())
        return std::nullopt;
    return date;
}

std::optional<MonthDay> ParseMonthDay(std::string_view text) {
    const auto firstSlash = text.find('/');
    if (firstSlash == std::string_view::npos)
        return std::nullopt;
    const auto secondSlash = text.find('/', firstSlash + 1);
    MonthDay result;
    const auto month = ReadDigits(text.substr(0, firstSlash), 1, 2);
    const auto day = ReadDigits(text.substr(firstSlash + 1, secondSlash == std::string_view::npos
                                                                ? std::string_view::npos
                                                                : secondSlash - firstSlash - 1),
                                1, 2);
    if (!month || !day)
        return std::nullopt;
    result.month = *month;
    result.day = *day;
    if (secondSlash != std::string_view::npos) {
        const auto year = ReadDigits(text.substr(secondSlash + 1), 1, 4);
        if (!year)
            return std::nullopt;
        result.year = *year;
    }
    return result;
}

} // namespace qv::cli
