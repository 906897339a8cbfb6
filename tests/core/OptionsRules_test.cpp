/*
 * Tests the options dialog's rules as plain functions: which pixels a double-click must hit, which
 * control wins where rectangles overlap, how a chosen folder becomes the directory text, which
 * keys the dialog writes, and how a font choice reaches the display settings and is saved at
 * close. The settings tests use the test MemorySettings store. Its ordered list of writes and its
 * map of values are compared directly, so both the order of writes and the final stored text are
 * checked.
 */
#include "settings/OptionsRules.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::options;

TEST(OptionsRulesTest, DoubleClickCountsOnlyStrictlyInsideTheBorderLine) {
    const PixelRect swatch{10, 20, 91, 41}; // 82 x 22 pixels, border line included
    struct Case {
        PixelPoint point;
        bool inside;
    };
    // Each side is probed on the border and one pixel inside it. x 10 and 91 and y 20 and 41 are
    // the border and give false; 11, 90, 21 and 40 give true. x 9 and y 42 lie outside the
    // rectangle altogether.
    const Case cases[] = {
        {{10, 30}, false}, {{11, 30}, true}, {{91, 30}, false}, {{90, 30}, true},
        {{50, 20}, false}, {{50, 21}, true}, {{50, 41}, false}, {{50, 40}, true},
        {{10, 20}, false}, {{11, 21}, true}, {{9, 30}, false},  {{50, 42}, false},
        {{91, 41}, false}, {{90, 40}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrictlyInside(swatch, c.point), c.inside) << c.point.x << "," << c.point.y;
    // A rectangle one or two pixels wide has no inside at all.
    EXPECT_FALSE(StrictlyInside({5, 5, 6, 50}, {5, 10}));
    EXPECT_FALSE(StrictlyInside({5, 5, 6, 50}, {6, 10}));
    // A default-constructed rectangle has no inside either, so even the origin is not in it.
    EXPECT_FALSE(StrictlyInside({}, {0, 0}));
}

TEST(OptionsRulesTest, DoubleClickTestsSwatchThenDirectoryThenFont) {
    // The three rectangles overlap in pairs, so the expected actions fix both the order of the
    // checks and the strict-inside rule for each one.
    const PixelRect swatch{0, 0, 100, 100};
    const PixelRect directory{50, 50, 200, 200};
    const PixelRect font{150, 150, 300, 300};
    // (60,60) lies inside both the swatch and the directory box, and the swatch is tested first.
    EXPECT_EQ(DoubleClickActionAt({60, 60}, swatch, directory, font),
              DoubleClickAction::ChangeColour);
    // (100,60) is on the swatch's right border, so it is not strictly inside and falls through to
    // the directory box.
    EXPECT_EQ(DoubleClickActionAt({100, 60}, swatch, directory, font),
              DoubleClickAction::ChangeDirectory);
    // (160,160) lies inside both the directory box and the font box; the directory is tested
    // before the font.
    EXPECT_EQ(DoubleClickActionAt({160, 160}, swatch, directory, font),
              DoubleClickAction::ChangeDirectory);
    // (200,160) is on the directory box's right border, so only the font box takes it.
    EXPECT_EQ(DoubleClickActionAt({200, 160}, swatch, directory, font),
              DoubleClickAction::ChangeFont);
    // (300,300) is the font box's own corner, which is border, so no action results.
    EXPECT_EQ(DoubleClickActionAt({300, 300}, swatch, directory, font), DoubleClickAction::None);
    EXPECT_EQ(DoubleClickActionAt({-5, 400}, swatch, directory, font), DoubleClickAction::None);
}

TEST(OptionsRulesTest, AChosenFolderEndsInOneSeparator) {
    // A trailing slash is added only when the folder lacks one, so "/" stays as it is; spaces and
    // relative names pass through unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"/home/ann/almanac", "/home/ann/almanac/"},
        {"/home/ann/almanac/", "/home/ann/almanac/"},
        {"/", "/"},
        {"/media/usb stick", "/media/usb stick/"},
        {"relative", "relative/"},
    };
    for (const auto& [folder, text] : cases)
        EXPECT_EQ(DirectoryTextForFolder(folder), text) << folder;
    // An empty folder gives no text at all, rather than a lone separator.
    EXPECT_EQ(DirectoryTextForFolder(""), std::nullopt);
}

TEST(OptionsRulesTest, DialogSettingsAreTheDirectoryAndTheDeleteQuestion) {
    test::MemorySettings store;
    // With no Config/QuorvDir value stored, the directory text reads as empty.
    EXPECT_EQ(ReadDirectoryText(store), "");
    store.Set("Config", "QuorvDir", "/srv/quorv/");
    EXPECT_EQ(ReadDirectoryText(store), "/srv/quorv/");

    // Each call records two writes in order: the directory, then ConfirmDel as 1 or 0. An empty
    // directory is still written as an empty value.
    WriteDialogSettings(store, "/srv/quorv/", true);
    WriteDialogSettings(store, "", false);
    EXPECT_EQ(store.writes,
              (std::vector<std::string>{"Config/QuorvDir=/srv/quorv/", "Settings/ConfirmDel=1",
                                        "Config/QuorvDir=", "Settings/ConfirmDel=0"}));
}

TEST(OptionsRulesTest, AChosenFontTakesEffectAndIsMarkedForSaving) {
    DisplaySettings display;
    display.fontSize = 110;
    display.fontColour = 0x123456;
    display.font.faceName = "";
    // CurrentFontChoice takes the size in tenths and the colour straight from the display
    // settings, even when the face name is empty.
    EXPECT_EQ(CurrentFontChoice(display).sizeTenths, 110);
    EXPECT_EQ(CurrentFontChoice(display).colour, 0x123456u);

    FontChoice choice;
    choice.font.faceName = "DejaVu Serif";
    choice.font.height = -19;
    choice.font.weight = 700;
    choice.font.italic = 1;
    choice.sizeTenths = 140;
    choice.colour = 0x0000FF;
    // Applying the choice copies the whole font description and its face name, takes the size and
    // colour, and sets fontChanged. The expected tab stops are those that belong to size 140.
    ApplyFontChoice(display, choice);
    EXPECT_TRUE(display.fontChanged);
    EXPECT_EQ(display.font, choice.font);
    EXPECT_EQ(display.faceName, "DejaVu Serif");
    EXPECT_EQ(display.fontSize, 140);
    EXPECT_EQ(display.fontColour, 0x0000FFu);
    EXPECT_EQ(display.FirstTabStopTwips(), 560);
    EXPECT_EQ(display.SecondTabStopTwips(), 2100);

    // What is saved at close is the chosen font.
    test::MemorySettings store;
    // WriteAtClose stores numbers as decimal text, so colour 0x0000FF is saved as "255" and weight
    // 700 as "700".
    display.WriteAtClose(store);
    EXPECT_EQ(store.values["Settings/lfFaceName"], "DejaVu Serif");
    EXPECT_EQ(store.values["Settings/fontSize"], "140");
    EXPECT_EQ(store.values["Settings/lfWeight"], "700");
    EXPECT_EQ(store.values["Settings/fontColor"], "255");
}

TEST(OptionsRulesTest, AnUnusableChoiceIsTamed) {
    DisplaySettings display;
    display.fontSize = 120;
    FontChoice choice;
    choice.font.faceName = std::string(40, 'A');
    choice.sizeTenths = 0;
    choice.colour = 0xFF00FF00; // a stray high byte
    // A size of 0 leaves the old 120 in place. A face name longer than
    // FontDescription::kMaxFaceName is cut to that length. Only the colour's low 24 bits are kept,
    // so 0xFF00FF00 becomes 0x00FF00.
    ApplyFontChoice(display, choice);
    EXPECT_EQ(display.fontSize, 120);
    EXPECT_EQ(display.font.faceName, std::string(FontDescription::kMaxFaceName, 'A'));
    EXPECT_EQ(display.faceName, display.font.faceName);
    EXPECT_EQ(display.fontColour, 0x00FF00u);

    choice.font.faceName = "";
    choice.sizeTenths = 90;
    // An empty face name falls back to "System", while the valid size 90 is taken as it stands.
    ApplyFontChoice(display, choice);
    EXPECT_EQ(display.faceName, "System");
    EXPECT_EQ(display.fontSize, 90);
}
