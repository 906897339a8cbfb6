#pragma once

namespace qv {

class SettingsStore;

namespace settings {
inline constexpr const char* kWindowSizeX = "WindowSizeX";
inline constexpr const char* kWindowSizeY = "WindowSizeY";
inline constexpr const char* kWindowPlaceX = "WindowPlaceX";
inline constexpr const char* kWindowPlaceY = "WindowPlaceY";
inline constexpr const char* kWindowMaximized = "WindowMaximized";
// The date bar's saved layout lives in a section of its own.
inline constexpr const char* kBarStateSection = "QuorvBarState";
inline constexpr const char* kBarStateKey = "Layout";
} // namespace settings

// The main window's outer size and top-left corner in its normal (restored) state, and whether
// it was maximised.
struct WindowPlacement {
    static constexpr int kDefaultSize = 600;
    // Stored values outside these ranges cannot be a window and read as the defaults.
    static constexpr int kMaxSize = 8192;
    static constexpr int kMaxPosition = 32767;

    int width = kDefaultSize;
    int height = kDefaultSize;
    int left = 0;
    int top = 0;
    bool maximized = false;

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;

    static WindowPlacement Read(const SettingsStore& store);
    // Writes the height, the width, the top and the left edge, then the maximised state.
    void Write(SettingsStore& store) const;
};

} // namespace qv
