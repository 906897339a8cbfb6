#pragma once

namespace qv {

class SettingsStore;

// The Options dialog's "Date order": the user's own, as the system writes dates, or the classic
// month-first look in any language. A value missing or unreadable reads as the system's.
enum class DateOrderChoice { AsTheSystem = 0, MonthFirst = 1 };

DateOrderChoice ReadDateOrderChoice(const SettingsStore& store);
void WriteDateOrderChoice(SettingsStore& store, DateOrderChoice choice);

} // namespace qv
