#pragma once

namespace qv::command {

// The command numbers of the main menu; the desktop program keeps them as the actions' data.
inline constexpr int kViewOptions = 32772;
inline constexpr int kViewQuorvBar = 32773;
inline constexpr int kDeleteItem = 32774;
inline constexpr int kEditItem = 32775;
inline constexpr int kNextDate = 32776;
inline constexpr int kPreviousDate = 32777;
inline constexpr int kSendToFile = 32778;
inline constexpr int kNewItem = 32780;
inline constexpr int kViewCalendar = 32781;
inline constexpr int kPrint = 57607;
inline constexpr int kCopy = 57634;
inline constexpr int kAbout = 57664;

} // namespace qv::command
