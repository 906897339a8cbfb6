#pragma once

namespace qv {

class SettingsStore;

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
