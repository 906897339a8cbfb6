/*
 * Rules of the options dialog, kept apart from its widgets: hit-testing a double-click, turning a
 * picked folder into directory text, writing the directory and confirm-delete settings, and moving
 * the font between the display settings and the chooser's form. CurrentFontChoice fills the
 * chooser, and ApplyFontChoice takes its answer back and marks the font for saving at close.
 */
#include "settings/OptionsRules.h"

#include "ports/SettingsStore.h"
#include "settings/DataDirectorySetting.h"
#include "settings/SettingsKeys.h"

namespace qv::options {

// The border pixels do not count, and a default PixelRect (right and bottom -1) holds no point at
// all.
bool StrictlyInside(const PixelRect& rect, const PixelPoint& point) {
    return rect.left < point.x && point.x < rect.right && rect.top < point.y &&
           point.y < rect.bottom;
}

DoubleClickAction DoubleClickActionAt(const PixelPoint& point, const PixelRect& swatch,
                                      const PixelRect& directoryLabel,
                                      const PixelRect& fontSample) {
    // The first rectangle that holds the point wins, so where rectangles overlap the swatch comes
    // before the label and the label before the sample.
    if (StrictlyInside(swatch, point))
        return DoubleClickAction::ChangeColour;
    if (StrictlyInside(directoryLabel, point))
        return DoubleClickAction::ChangeDirectory;
    if (StrictlyInside(fontSample, point))
        return DoubleClickAction::ChangeFont;
    return DoubleClickAction::None;
}

std::optional<std::string> DirectoryTextForFolder(const std::string& folder) {
    if (folder.empty())
        return std::nullopt;
    // A folder already ending in '/', such as the root, is returned as it is, so no double slash
    // is added.
    if (folder.back() == '/')
        return folder;
    return folder + '/';
}

std::string ReadDirectoryText(const SettingsStore& store) {
    return StoredDataDirectory(store);
}

void WriteDialogSettings(SettingsStore& store, const std::string& directoryText,
                         bool confirmDelete) {
    StoreDataDirectory(store, directoryText);
    store.WriteInt(settings::kSettings, settings::kConfirmDelete, confirmDelete ? 1 : 0);
}

FontChoice CurrentFontChoice(const DisplaySettings& display) {
    FontChoice choice;
    choice.font = display.font;
    choice.sizeTenths = display.fontSize;
    choice.colour = display.fontColour;
    return choice;
}

void ApplyFontChoice(DisplaySettings& display, const FontChoice& choice) {
    display.font = choice.font;
    display.font.faceName = DisplaySettings::FittedFaceName(choice.font.faceName);
    display.faceName =
        display.font.faceName.empty() ? DisplaySettings::kSystemFaceName : display.font.faceName;
    // Only the low 24 bits are kept, the 0x00BBGGRR form the settings store uses.
    display.fontColour = choice.colour & 0xFFFFFF;
    // Sizes from 10 to 10000 tenths are taken; a choice of 5 tenths keeps the current size.
    if (choice.sizeTenths >= DisplaySettings::kMinFontSize &&
        choice.sizeTenths <= DisplaySettings::kMaxFontSize)
        display.fontSize = choice.sizeTenths;
    display.fontChanged = true;
    display.fontColourChosen = true;
}

} // namespace qv::options
