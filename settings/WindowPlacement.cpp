/*
 * Loads and saves the main window's size, corner and maximised flag as integers in the [Config]
 * section, and replaces each unusable stored value with its default independently of the others.
 */
#include "settings/WindowPlacement.h"

#include "ports/SettingsStore.h"
#include "settings/SettingsKeys.h"

namespace qv {

namespace {
// Unlike the helper of the same name for the upcoming settings, this one takes the bounds before
// the fallback; a missing or out-of-range value reads as the fallback.
int ReadInRange(const SettingsStore& store, const char* key, int low, int high, int fallback) {
    const int value = store.GetInt(settings::kConfig, key, fallback);
    return value >= low && value <= high ? value : fallback;
}
} // namespace

WindowPlacement WindowPlacement::Read(const SettingsStore& store) {
    WindowPlacement placement;
    // Widths and heights from 1 to 8192 are taken: a stored 0 or 9000 reads as 600.
    placement.width = ReadInRange(store, settings::kWindowSizeX, 1, kMaxSize, kDefaultSize);
    placement.height = ReadInRange(store, settings::kWindowSizeY, 1, kMaxSize, kDefaultSize);
    placement.left = ReadInRange(store, settings::kWindowPlaceX, -kMaxPosition, kMaxPosition, 0);
    placement.top = ReadInRange(store, settings::kWindowPlaceY, -kMaxPosition, kMaxPosition, 0);
    // Only 0 or 1 is accepted; any other stored number reads as not maximised.
    placement.maximized = ReadInRange(store, settings::kWindowMaximized, 0, 1, 0) == 1;
    return placement;
}

void WindowPlacement::Write(SettingsStore& store) const {
    store.WriteInt(settings::kConfig, settings::kWindowSizeY, height);
    store.WriteInt(settings::kConfig, settings::kWindowSizeX, width);
    store.WriteInt(settings::kConfig, settings::kWindowPlaceY, top);
    store.WriteInt(settings::kConfig, settings::kWindowPlaceX, left);
    store.WriteInt(settings::kConfig, settings::kWindowMaximized, maximized ? 1 : 0);
}

} // namespace qv
