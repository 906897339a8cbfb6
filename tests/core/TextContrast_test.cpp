#include "settings/TextContrast.h"

#include <gtest/gtest.h>

using namespace qv;

// Colours are 0x00BBGGRR.
TEST(TextContrast, RatiosFollowTheWcagFormula) {
    const struct {
        ColorRef first, second;
        double ratio;
    } cases[] = {
        {0x000000, 0xFFFFFF, 21.0}, {0xFFFFFF, 0x000000, 21.0}, // either order
        {0x777777, 0x777777, 1.0},  {0x767676, 0xFFFFFF, 4.54}, // the darkest grey for AA
        {0x777777, 0xFFFFFF, 4.48}, {0x0000FF, 0xFFFFFF, 4.0},  // pure red
        {0xFF0000, 0xFFFFFF, 8.59}, {0x00FF00, 0x000000, 15.3}, // pure blue, pure green
        {0xFFFFFF, 0xD3D3D3, 1.49}, {0x000000, 0x353535, 1.71}, // the faults on grey
    };
    for (const auto& c : cases)
        EXPECT_NEAR(TextContrast::Ratio(c.first, c.second), c.ratio, 0.01)
            << std::hex << c.first << " on " << c.second;
    EXPECT_DOUBLE_EQ(TextContrast::RelativeLuminance(0x000000), 0.0);
    EXPECT_DOUBLE_EQ(TextContrast::RelativeLuminance(0xFFFFFF), 1.0);
}

TEST(TextContrast, AColourThatReadsIsKeptAndOneThatDoesNotIsMovedJustFarEnough) {
    const struct {
        const char* name;
        ColorRef wanted, background;
    } cases[] = {
        {"white on light grey", 0xFFFFFF, 0xD3D3D3},
        {"black on dark grey", 0x000000, 0x353535},
        {"light yellow on white", 0xE0FFFF, 0xFFFFFF},
        {"navy on dark blue", 0x800000, 0x400000},
        {"red on red", 0x0000FF, 0x0000FF},
        {"grey on the middle grey", 0x777777, 0x767676},
        {"black on black", 0x000000, 0x000000},
        {"white on white", 0xFFFFFF, 0xFFFFFF},
        {"dark red on light yellow", 0x000080, 0xE0FFFF},
        {"white on black", 0xFFFFFF, 0x000000},
    };
    for (const auto& c : cases) {
        const ColorRef readable = TextContrast::Readable(c.wanted, c.background);
        EXPECT_GE(TextContrast::Ratio(readable, c.background), TextContrast::kReadableRatio)
            << c.name;
        if (TextContrast::Ratio(c.wanted, c.background) >= TextContrast::kReadableRatio)
            EXPECT_EQ(readable, c.wanted) << c.name;
        else
            EXPECT_NE(readable, c.wanted) << c.name;
    }
    // Moved no further than needed: white on light grey becomes a dark grey, not black, and a
    // navy text on a dark blue stays blue.
    const ColorRef onGrey = TextContrast::Readable(0xFFFFFF, 0xD3D3D3);
    EXPECT_NE(onGrey, 0x000000u);
    EXPECT_LT(TextContrast::Ratio(onGrey, 0xD3D3D3), 4.7);
    const ColorRef navy = TextContrast::Readable(0x800000, 0x400000);
    EXPECT_GT(navy >> 16, (navy >> 8) & 0xFF); // blue is still the strongest channel
}

TEST(TextContrast, TheDayShowsTheChosenColoursElseTheDesktopsMadeReadable) {
    DisplaySettings display;
    const ColorRef darkBase = 0x202020, lightText = 0xEEEEEE;
    ShownColours shown = ColoursShown(display, darkBase, lightText);
    EXPECT_EQ(shown.background, darkBase); // nothing chosen: the desktop's, as they are
    EXPECT_EQ(shown.text, lightText);
    display.backgroundChosen = true;
    display.backgroundColour = 0xD3D3D3; // a light grey kept from a light theme
    shown = ColoursShown(display, darkBase, lightText);
    EXPECT_EQ(shown.background, 0xD3D3D3u);
    EXPECT_GE(TextContrast::Ratio(shown.text, shown.background), TextContrast::kReadableRatio);
    display.fontColourChosen = true;
    display.fontColour = 0x000080; // dark red, readable on the grey: kept
    EXPECT_EQ(ColoursShown(display, darkBase, lightText).text, 0x000080u);
}
