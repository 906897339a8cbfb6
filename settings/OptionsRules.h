#pragma once

#include "settings/DisplaySettings.h"
#include "settings/FontDescription.h"

#include <optional>
#include <string>

namespace qv {

class SettingsStore;

// The rules of the options dialog, apart from its widgets.
namespace options {

// A rectangle of whole pixels; right and bottom are the last pixel column and row that belong
// to it, so the four edges are the rectangle's border line.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
};

struct PixelPoint {
    int x = 0;
    int y = 0;
};

// True only strictly inside the border line: left < x < right and top < y < bottom.
bool StrictlyInside(const PixelRect& rect, const PixelPoint& point);

// What a double-click in the dialog acts as.
enum class DoubleClickAction { None, ChangeColour, ChangeDirectory, ChangeFont };

// Tests the swatch, then the directory label, then the font sample; all in the same
// coordinates as the point.
DoubleClickAction DoubleClickActionAt(const PixelPoint& point, const PixelRect& swatch,
                                      const PixelRect& directoryLabel, const PixelRect& fontSample);

// The directory text for a folder the user picked: the folder with a trailing '/' (the root
// stays "/"). A folder without a file-system path (empty) leaves the directory unchanged.
std::optional<std::string> DirectoryTextForFolder(const std::string& folder);

// The directory text the dialog starts with: the stored setting as it is (empty when unset).
std::string ReadDirectoryText(const SettingsStore& store);

// The dialog's data exchange writes these two settings when it opens (the current values, so
// nothing changes) and again when it ends with OK (the new values).
void WriteDialogSettings(SettingsStore& store, const std::string& directoryText,
                         bool confirmDelete);

// A font as the font chooser takes and returns it.
struct FontChoice {
    FontDescription font;
    int sizeTenths = DisplaySettings::kDefaultFontSize; // tenths of a point
    ColorRef colour = 0;
};

// The display font, its size and colour as the chooser starts from them.
FontChoice CurrentFontChoice(const DisplaySettings& display);

// Takes a chosen font into the display settings at once and marks it for saving at close. An
// unusable size keeps the current one; the face name is cut to what the description holds.
void ApplyFontChoice(DisplaySettings& display, const FontChoice& choice);

} // namespace options
} // namespace qv
