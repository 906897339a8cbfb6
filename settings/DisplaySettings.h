#pragma once

#include "settings/FontDescription.h"

#include <array>
#include <cstdint>
#include <string>

namespace qv {

class SettingsStore;

// A colour as the settings store keeps it: 0x00BBGGRR.
using ColorRef = std::uint32_t;

// The program-wide display settings: read once at start-up, changed by the options dialog,
// written back when the main window closes.
struct DisplaySettings {
    static constexpr int kCustomColourCount = 16;
    static constexpr int kDefaultFontSize = 110; // tenths of a point
    static constexpr ColorRef kWhite = 0xFFFFFF;
    static constexpr const char* kSystemFaceName = "System";
    // Font sizes outside this range (tenths of a point) are unusable and read as the default.
    static constexpr int kMinFontSize = 10;
    static constexpr int kMaxFontSize = 10000;

    bool confirmDelete = true;
    // The description the display font is built from.
    FontDescription font;
    // The face name shown to the user ("System" for the desktop's font).
    std::string faceName = kSystemFaceName;
    ColorRef fontColour = 0;
    ColorRef backgroundColour = 0;
    // The user chose the background colour (now or in an earlier run, then it is stored). Without
    // a choice the day view follows the desktop's colours, which change with its theme, and
    // nothing is stored.
    bool backgroundChosen = false;
    // The font colour came with a font the user chose (stored, or picked in this run); without
    // one the day view takes the desktop's text colour.
    bool fontColourChosen = false;
    std::array<ColorRef, kCustomColourCount> customColours{
        kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite,
        kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite};
    // Set when the user picks a font in this run; the font is saved at close only then.
    bool fontChanged = false;
    // Tenths of a point.
    int fontSize = kDefaultFontSize;

    // What the desktop provides when nothing usable is stored.
    struct Defaults {
        FontDescription systemFont;
        ColorRef buttonFace = 0;
        // The text colour of the desktop's buttons (black on a light theme), so that the first
        // run is readable on a dark theme too.
        ColorRef buttonText = 0;
    };

    // Reads every display setting; absent or unusable values take their defaults. An empty face
    // name selects the system font, and then the font size, the font fields and the font colour
    // are not read.
    static DisplaySettings Read(const SettingsStore& store, const Defaults& defaults);

    // What the main window writes when it closes: the font keys when the font was changed in
    // this run, the background colour once one was chosen, the custom colours when slot 0 is not
    // black.
    void WriteAtClose(SettingsStore& store) const;

    // The day view's two tab stops in twips, derived from the font size.
    int FirstTabStopTwips() const { return 4 * fontSize; }
    int SecondTabStopTwips() const { return (fontSize > 120 ? 15 : 10) * fontSize; }

    // Cuts a face name to the length the description holds, at a character boundary, and at an
    // embedded NUL.
    static std::string FittedFaceName(const std::string& name);
    static bool IsColour(int value) { return value >= 0 && value <= 0xFFFFFF; }
};

} // namespace qv
