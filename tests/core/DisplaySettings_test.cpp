/*
 * Exercises the display settings, the window placement and the data-directory setting, each read
 * from and written to a settings store by section and key. The in-memory store records every write
 * in order as "Section/key=value". That lets the tests check which keys a close writes and in what
 * order, and read a written store back. Reading falls back key by key to defaults, either fixed
 * ones or ones the caller supplies, such as a desktop font and button colours.
 */
#include "settings/DataDirectorySetting.h"
#include "settings/DisplaySettings.h"
#include "settings/WindowPlacement.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// The desktop defaults the reader falls back to. buttonText keeps its default, which the first-run
// test sees as a font colour of 0.
DisplaySettings::Defaults DesktopDefaults() {
    DisplaySettings::Defaults defaults;
    defaults.systemFont.height = -13;
    defaults.systemFont.weight = 400;
    defaults.systemFont.faceName = "DejaVu Sans";
    defaults.buttonFace = 0xEFEFEF;
    return defaults;
}

using Writes = std::vector<std::string>;

} // namespace

TEST(DisplaySettingsTest, FirstRunTakesTheDefaults) {
    test::MemorySettings store;
    // With nothing stored, every field comes from the defaults or from fixed values: the
    // background is buttonFace and the font colour is buttonText. Read also leaves the store
    // without a single write.
    const DisplaySettings read = DisplaySettings::Read(store, DesktopDefaults());
    EXPECT_TRUE(read.confirmDelete);
    EXPECT_EQ(read.font, DesktopDefaults().systemFont);
    EXPECT_EQ(read.faceName, "System");
    EXPECT_EQ(read.fontSize, 110);
    EXPECT_EQ(read.fontColour, 0u);
    EXPECT_EQ(read.backgroundColour, 0xEFEFEFu);
    EXPECT_FALSE(read.backgroundChosen); // the desktop's colours
    EXPECT_FALSE(read.fontColourChosen);
    for (ColorRef colour : read.customColours)
        EXPECT_EQ(colour, 0xFFFFFFu);
    EXPECT_FALSE(read.fontChanged);
    EXPECT_TRUE(store.writes.empty());
}

TEST(DisplaySettingsTest, FirstRunOnADarkThemeTakesTheButtonColours) {
    test::MemorySettings store;
    DisplaySettings::Defaults dark = DesktopDefaults();
    dark.buttonFace = 0x353535;
    dark.buttonText = 0xFFFFFF;
    const DisplaySettings read = DisplaySettings::Read(store, dark);
    EXPECT_EQ(read.fontColour, 0xFFFFFFu);
    EXPECT_EQ(read.backgroundColour, 0x353535u);
    // A stored font brings its own colour, black when none was stored with it.
    store.Set("Settings", "lfFaceName", "DejaVu Serif");
    EXPECT_EQ(DisplaySettings::Read(store, dark).fontColour, 0u);
}

TEST(DisplaySettingsTest, AStoredFontIsReadWithItsBytesCutToEightBits) {
    test::MemorySettings store;
    const std::pair<const char*, const char*> stored[] = {
        {"lfFaceName", "DejaVu Serif"},
        {"fontSize", "140"},
        {"fontColor", "255"},
        {"lfHeight", "-19"},
        {"lfWidth", "7"},
        {"lfWeight", "700"},
        {"lfEscapement", "1"},
        {"lfOrientation", "2"},
        {"lfItalic", "1"},
        {"lfUnderline", "257"},
        {"lfStrikeOut", "1"},
        {"lfCharSet", "238"},
        {"lfOutPrecision", "3"},
        {"lfClipPrecision", "2"},
        {"lfQuality", "1"},
        {"lfPitchAndFamily", "34"},
        {"BGColor", "8421376"},
        {"CustomBGColor3", "16711680"},
        {"ConfirmDel", "0"},
    };
    for (const auto& [key, value] : stored)
        store.Set("Settings", key, value);
    const DisplaySettings read = DisplaySettings::Read(store, DesktopDefaults());
    EXPECT_FALSE(read.confirmDelete);
    EXPECT_EQ(read.faceName, "DejaVu Serif");
    EXPECT_EQ(read.font.faceName, "DejaVu Serif");
    EXPECT_EQ(read.fontSize, 140);
    EXPECT_EQ(read.fontColour, 255u);
    EXPECT_EQ(read.font.height, -19);
    EXPECT_EQ(read.font.width, 7);
    EXPECT_EQ(read.font.weight, 700);
    EXPECT_EQ(read.font.escapement, 1);
    EXPECT_EQ(read.font.orientation, 2);
    EXPECT_EQ(read.font.italic, 1);
    EXPECT_EQ(read.font.underline, 1); // 257 keeps its low eight bits
    EXPECT_EQ(read.font.strikeOut, 1);
    EXPECT_EQ(read.font.charSet, 238);
    EXPECT_EQ(read.font.outPrecision, 3);
    EXPECT_EQ(read.font.clipPrecision, 2);
    EXPECT_EQ(read.font.quality, 1);
    EXPECT_EQ(read.font.pitchAndFamily, 34);
    // The presence of the BGColor and fontColor keys is what sets the two chosen flags.
    // CustomBGColor3 fills slot 3 only, so slot 4 stays white.
    EXPECT_EQ(read.backgroundColour, 8421376u);
    EXPECT_TRUE(read.backgroundChosen); // a stored colour is still the one shown
    EXPECT_TRUE(read.fontColourChosen);
    EXPECT_EQ(read.customColours[3], 16711680u);
    EXPECT_EQ(read.customColours[4], 0xFFFFFFu);
}

TEST(DisplaySettingsTest, AnEmptyFaceNameIgnoresTheOtherFontKeys) {
    test::MemorySettings store;
    // An empty face name counts as no stored font, so fontSize, fontColor and lfHeight are all
    // skipped and the whole font comes from the defaults.
    store.Set("Settings", "lfFaceName", "");
    store.Set("Settings", "fontSize", "200");
    store.Set("Settings", "fontColor", "255");
    store.Set("Settings", "lfHeight", "-40");
    const DisplaySettings read = DisplaySettings::Read(store, DesktopDefaults());
    EXPECT_EQ(read.faceName, "System");
    EXPECT_EQ(read.fontSize, 110);
    EXPECT_EQ(read.fontColour, 0u);
    EXPECT_EQ(read.font, DesktopDefaults().systemFont);
}

TEST(DisplaySettingsTest, UnusableValuesTakeTheirDefaults) {
    test::MemorySettings store;
    store.Set("Settings", "lfFaceName", std::string(500, 'x'));
    store.Set("Settings", "fontSize", "2147483647");
    store.Set("Settings", "fontColor", "-1");
    store.Set("Settings", "lfHeight", "tall");
    store.Set("Settings", "BGColor", "16777216");
    store.Set("Settings", "CustomBGColor0", "blue");
    store.Set("Settings", "CustomBGColor1", "-5");
    store.Set("Settings", "ConfirmDel", "maybe");
    // Each key falls back on its own. The 500-byte face name is still used, cut to 31 bytes, so
    // the font counts as stored and the unreadable lfHeight becomes 0 rather than the system
    // font's -13. 16777216 lies above 0xFFFFFF and is refused, so the background falls back to
    // buttonFace and is not marked as chosen.
    const DisplaySettings read = DisplaySettings::Read(store, DesktopDefaults());
    EXPECT_EQ(read.faceName, std::string(31, 'x'));
    EXPECT_EQ(read.fontSize, 110);
    EXPECT_EQ(read.fontColour, 0u);
    EXPECT_EQ(read.font.height, 0);
    EXPECT_EQ(read.backgroundColour, 0xEFEFEFu);
    EXPECT_FALSE(read.backgroundChosen);
    EXPECT_EQ(read.customColours[0], 0xFFFFFFu);
    EXPECT_EQ(read.customColours[1], 0xFFFFFFu);
    EXPECT_TRUE(read.confirmDelete);
}

TEST(DisplaySettingsTest, FaceNamesAreCutAtACharacterBoundaryAndAtNul) {
    // 30 ASCII bytes and a two-byte letter: 32 bytes, cut before the letter, not inside it.
    const std::string umlaut = std::string(30, 'a') + "\xC3\xBC";
    EXPECT_EQ(DisplaySettings::FittedFaceName(umlaut), std::string(30, 'a'));
    // The explicit length 12 keeps the embedded NUL inside the std::string, so the cut at the NUL
    // is really exercised; a plain literal would already stop at it.
    EXPECT_EQ(DisplaySettings::FittedFaceName(std::string("Mono\0Garbage", 12)), "Mono");
    // A name of exactly 31 bytes is kept whole, so 31 bytes is the limit.
    EXPECT_EQ(DisplaySettings::FittedFaceName(std::string(31, 'b')), std::string(31, 'b'));
}

TEST(DisplaySettingsTest, ClosingWritesTheFontOnlyWhenChangedAndColoursByTheirRules) {
    DisplaySettings display;
    display.backgroundColour = 0x123456;
    Writes customColours;
    // The expected writes for the sixteen custom-colour slots: white by default, each written as
    // 16777215.
    for (int slot = 0; slot < 16; ++slot)
        customColours.push_back("Settings/CustomBGColor" + std::to_string(slot) + "=16777215");
    {
        // A background the user never chose is the desktop's: not stored, so that the next
        // start follows the desktop's theme again.
        test::MemorySettings store;
        display.WriteAtClose(store);
        EXPECT_EQ(store.writes, customColours);
    }
    display.backgroundChosen = true;
    {
        test::MemorySettings store;
        display.WriteAtClose(store);
        // 0x123456 is written in decimal as 1193046, ahead of the custom colours.
        Writes expected{"Settings/BGColor=1193046"};
        expected.insert(expected.end(), customColours.begin(), customColours.end());
        EXPECT_EQ(store.writes, expected);
    }
    display.customColours[0] = 0; // black slot 0: the custom colours are not saved
    display.customColours[5] = 0x00FF00;
    display.fontChanged = true;
    // The initialiser follows the field order height, width, weight, escapement, orientation,
    // italic, underline, strikeOut, charSet, out precision, clip precision, quality, pitch and
    // family, then face name. The lf keys below are written in the same order.
    display.font = {-16, 0, 700, 0, 0, 1, 0, 1, 0, 3, 2, 1, 49, "DejaVu Sans Mono"};
    display.fontColour = 0x0000FF;
    display.fontSize = 120;
    test::MemorySettings store;
    display.WriteAtClose(store);
    // With fontChanged set, the font keys come first, then fontColor (0x0000FF written as 255),
    // then fontSize, and BGColor last.
    EXPECT_EQ(store.writes, (Writes{
                                "Settings/lfHeight=-16",
                                "Settings/lfWidth=0",
                                "Settings/lfWeight=700",
                                "Settings/lfEscapement=0",
                                "Settings/lfOrientation=0",
                                "Settings/lfItalic=1",
                                "Settings/lfUnderline=0",
                                "Settings/lfStrikeOut=1",
                                "Settings/lfCharSet=0",
                                "Settings/lfOutPrecision=3",
                                "Settings/lfClipPrecision=2",
                                "Settings/lfQuality=1",
                                "Settings/lfPitchAndFamily=49",
                                "Settings/lfFaceName=DejaVu Sans Mono",
                                "Settings/fontColor=255",
                                "Settings/fontSize=120",
                                "Settings/BGColor=1193046",
                            }));

    // What was written reads back the same.
    const DisplaySettings read = DisplaySettings::Read(store, DesktopDefaults());
    EXPECT_EQ(read.font, display.font);
    EXPECT_EQ(read.fontColour, display.fontColour);
    EXPECT_EQ(read.fontSize, display.fontSize);
    EXPECT_EQ(read.backgroundColour, display.backgroundColour);
    // Both chosen flags come back set because BGColor and fontColor are among the writes read
    // back.
    EXPECT_TRUE(read.backgroundChosen);
    EXPECT_TRUE(read.fontColourChosen);
}

TEST(DisplaySettingsTest, TabStopsFollowTheFontSize) {
    struct Case {
        int fontSize, first, second;
    };
    // The first stop is four times the size, so 110 gives 440. The second is ten times the size at
    // 110 and 120 but fifteen times at 121 and 140, so 120 gives 1200 while 121 gives 1815.
    for (const Case& c :
         {Case{110, 440, 1100}, Case{120, 480, 1200}, Case{121, 484, 1815}, Case{140, 560, 2100}}) {
        DisplaySettings display;
        display.fontSize = c.fontSize;
        EXPECT_EQ(display.FirstTabStopTwips(), c.first) << c.fontSize;
        EXPECT_EQ(display.SecondTabStopTwips(), c.second) << c.fontSize;
    }
}

TEST(WindowPlacementTest, ReadsDefaultsAndRejectsImpossibleValues) {
    test::MemorySettings store;
    // Absent keys give a 600 by 600 window at 0, 0 that is not maximised. The aggregate order is
    // width, height, left, top, matching WindowSizeX, WindowSizeY, WindowPlaceX and WindowPlaceY.
    EXPECT_EQ(WindowPlacement::Read(store), (WindowPlacement{600, 600, 0, 0}));

    store.Set("Config", "WindowSizeX", "800");
    store.Set("Config", "WindowSizeY", "450");
    store.Set("Config", "WindowPlaceX", "-20");
    store.Set("Config", "WindowPlaceY", "3000");
    // A negative left edge and a top of 3000 are both accepted as stored.
    EXPECT_EQ(WindowPlacement::Read(store), (WindowPlacement{800, 450, -20, 3000}));

    store.Set("Config", "WindowSizeX", "0");
    store.Set("Config", "WindowSizeY", "99999999");
    store.Set("Config", "WindowPlaceX", "wide");
    store.Set("Config", "WindowPlaceY", "-2147483648");
    // A zero width, a height of 99999999, a non-number and the smallest int each fall back on
    // their own; with all four refused, the result equals the defaults.
    EXPECT_EQ(WindowPlacement::Read(store), (WindowPlacement{600, 600, 0, 0}));
}

TEST(WindowPlacementTest, WritesHeightWidthTopLeftInThisOrderThenTheMaximisedState) {
    test::MemorySettings store;
    WindowPlacement{640, 480, 10, 20, false}.Write(store);
    EXPECT_EQ(store.writes,
              (Writes{"Config/WindowSizeY=480", "Config/WindowSizeX=640", "Config/WindowPlaceY=20",
                      "Config/WindowPlaceX=10", "Config/WindowMaximized=0"}));
    WindowPlacement{640, 480, 10, 20, true}.Write(store);
    EXPECT_EQ(store.writes.back(), "Config/WindowMaximized=1");
    EXPECT_TRUE(WindowPlacement::Read(store).maximized);
    // Only "1" reads as maximised; other numbers and words read as not maximised.
    for (const char* stored : {"2", "-1", "yes"}) {
        store.Set("Config", "WindowMaximized", stored);
        EXPECT_FALSE(WindowPlacement::Read(store).maximized) << stored;
    }
}

TEST(DataDirectorySettingTest, FirstStartAndTheTrailingSeparator) {
    struct Case {
        const char* name;
        const char* stored; // nullptr: absent
        const char* defaultFolder;
        const char* result;
        bool firstStart;
        bool written; // the check itself writes only a mended stored value
    };
    // A missing or empty QuorvDir means a first start: the default folder is returned, with a
    // separator added if it lacks one, and nothing is written. A stored path is never a first
    // start. It is written back only when a separator had to be appended, and trailing blanks
    // count as part of the name.
    const Case cases[] = {
        {"first start", nullptr, "/home/ann/.local/share/Quorvane",
         "/home/ann/.local/share/Quorvane/", true, false},
        {"empty is absent", "", "/srv/", "/srv/", true, false},
        {"no default known", nullptr, "", "", true, false},
        {"separator added", "/data", "/elsewhere/", "/data/", false, true},
        {"already fine", "/data/", "/elsewhere/", "/data/", false, false},
        {"trailing blanks are part of the name", "/data ", "/", "/data /", false, true},
    };
    for (const Case& c : cases) {
        test::MemorySettings store;
        if (c.stored != nullptr)
            store.Set("Config", "QuorvDir", c.stored);
        const StartDirectory start = CheckDataDirectorySetting(store, c.defaultFolder);
        EXPECT_EQ(start.path, c.result) << c.name;
        EXPECT_EQ(start.firstStart, c.firstStart) << c.name;
        if (c.written)
            EXPECT_EQ(store.writes, (Writes{std::string("Config/QuorvDir=") + c.result})) << c.name;
        else
            EXPECT_TRUE(store.writes.empty()) << c.name;
    }
}

TEST(DataDirectorySettingTest, TheDefaultFolderFollowsXdgDataHome) {
    // An absolute XDG_DATA_HOME gets the folder name and a separator appended, without doubling a
    // separator it already ends with. A null, empty or relative value falls back to .local/share
    // under the home folder, again without doubling the home's separator. With a null or relative
    // home the result is empty.
    EXPECT_EQ(DefaultDataDirectory("/home/ann/data", "/home/ann"), "/home/ann/data/Quorvane/");
    EXPECT_EQ(DefaultDataDirectory("/xdg/", "/home/ann"), "/xdg/Quorvane/");
    EXPECT_EQ(DefaultDataDirectory(nullptr, "/home/ann"), "/home/ann/.local/share/Quorvane/");
    // A relative XDG_DATA_HOME is ignored, as the base directory rules say.
    EXPECT_EQ(DefaultDataDirectory("data", "/home/ann"), "/home/ann/.local/share/Quorvane/");
    EXPECT_EQ(DefaultDataDirectory("", "/home/ann/"), "/home/ann/.local/share/Quorvane/");
    EXPECT_EQ(DefaultDataDirectory(nullptr, nullptr), "");
    EXPECT_EQ(DefaultDataDirectory(nullptr, "relative"), "");
}
