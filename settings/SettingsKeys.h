#pragma once

// Every section and key of the settings file, in one place: what the desktop program, the login
// notice and the command-line tool read and write. Values live in the settings store; their
// rules (defaults, ranges, fall-backs) in the other files of this folder.
namespace qv::settings {

// Sections.
inline constexpr const char* kConfig = "Config";
inline constexpr const char* kSettings = "Settings";
inline constexpr const char* kBarStateSection = "QuorvBarState"; // the date bar's saved layout

// [Config]
inline constexpr const char* kDataDirectory = "QuorvDir";
inline constexpr const char* kWindowSizeX = "WindowSizeX";
inline constexpr const char* kWindowSizeY = "WindowSizeY";
inline constexpr const char* kWindowPlaceX = "WindowPlaceX";
inline constexpr const char* kWindowPlaceY = "WindowPlaceY";
inline constexpr const char* kWindowMaximized = "WindowMaximized";

// [Settings]
inline constexpr const char* kConfirmDelete = "ConfirmDel";
inline constexpr const char* kFaceName = "lfFaceName";
inline constexpr const char* kFontSize = "fontSize";
inline constexpr const char* kFontColour = "fontColor";
inline constexpr const char* kBackgroundColour = "BGColor";
inline constexpr const char* kCustomColourPrefix = "CustomBGColor"; // + 0..15
inline constexpr const char* kUpcomingDays = "UpcomingDays";        // the upcoming days panel
inline constexpr const char* kUpcomingPanelShown = "UpcomingPanel";
inline constexpr const char* kNoticeDaysAhead = "NoticeDaysAhead"; // birthdays ahead at login
inline constexpr const char* kDateOrder = "DateOrder";             // 0 as the system, 1 month first
// Publishing to a calendar server. No password is ever stored here: the command named by
// PasswordCommand prints it.
inline constexpr const char* kPublishUrl = "PublishUrl";
inline constexpr const char* kPublishUser = "PublishUser";
inline constexpr const char* kPasswordCommand = "PasswordCommand";
inline constexpr const char* kPublishAfterChange = "PublishAfterChange";

// [QuorvBarState]
inline constexpr const char* kBarStateKey = "Layout";

} // namespace qv::settings
