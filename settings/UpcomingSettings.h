#pragma once

namespace qv {

class SettingsStore;

// The settings of the upcoming days panel and the login notice. A value missing, unreadable or
// out of range reads as its default.
namespace upcoming {
inline constexpr int kDefaultPanelDays = 14;
inline constexpr int kMinPanelDays = 1;
inline constexpr int kMaxPanelDays = 366;
// How many days ahead the login notice looks for birthdays by default (0: none).
inline constexpr int kDefaultNoticeDaysAhead = 7;
inline constexpr int kMaxNoticeDaysAhead = 365;

int ReadPanelDays(const SettingsStore& store);
void WritePanelDays(SettingsStore& store, int days);
// How many days after today the login notice lists birthdays (0: none).
int ReadNoticeDaysAhead(const SettingsStore& store);
void WriteNoticeDaysAhead(SettingsStore& store, int days);
// Whether the main window shows the panel; hidden unless stored as shown.
bool ReadPanelShown(const SettingsStore& store);
void WritePanelShown(SettingsStore& store, bool shown);
} // namespace upcoming

} // namespace qv
