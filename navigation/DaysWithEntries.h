#pragma once

#include <bitset>

namespace qv {

class DataDirectory;

// The days of one month, as bits 1..31: set where the day view would show an entry of its own
// (a birthday, an event, a special event whose weekday rule applies, or a reminder due on that
// day only in the month). The calendar picker marks these days.
using MonthDays = std::bitset<32>;

// Reads the month file of `month` and the reminder file once each. A missing or unreadable
// file adds nothing and is never created or asked about: the marks are a hint, the day view
// says what is wrong with a file when the day is loaded.
MonthDays DaysWithEntries(const DataDirectory& directory, int year, int month);

} // namespace qv
