#include "dayview/SelectionKey.h"
#include "store/CQuorvaneDoc.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(SelectionKey, MapsTheDisplayLayoutBackToStoredText) {
    struct Case {
        const char* selected;
        const char* key;
    };
    const Case cases[] = {
        {"In 1950:\t[48]  Grandmother", "Grandmother"}, // whole birthday line
        {"In 1990:\tSnow in town", "Snow in town"},     // event line after the tab
        {"\tPicnic", "Picnic"},                         // only-on line
        {"Pay the tax", "Pay the tax"},                 // reminder taken whole
        {"  \t Pay the tax", "Pay the tax"},            // leading blanks dropped
        {"In 1950:\t[48]  Grandmother\r\n\t\tand her sister", "Grandmother"}, // first line only
        {"Pay the tax\nIn 1990:\tSnow", "Pay the tax"},
        {"\t\tand her sister", "and her sister"}, // continuation line
        {"In 1950:\t", ""},                       // nothing after the tab
        {"", ""},
        {" \t \r\n", ""},
        {"Happy Birthday To...", "Happy Birthday To..."},
        {"In 1950:\t[48]  a]  b", "a]  b"}, // first "]  " only
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectionKey(c.selected), c.key) << c.selected;
}

TEST(FindSelectedEntry, SearchesTheListsInOrderAndRefusesNonFirstLines) {
    test::TempDir dir;
    test::MemorySettings settings;
    settings.Set("Config", "QuorvDir", dir.Path());
    test::ScriptedPrompter prompter;
    test::FixedClock clock({2025, 9, 1}); // a Monday
    dir.Write("september.qrv", test::CrLfLines({
                                   "B09011950 Same text",
                                   "B09011950Cand her sister",
                                   "S09011990 Same text",
                                   "S09011990 Snow",
                                   "S0901    2Picnic",
                                   "S0901    CBring bread",
                               }));
    dir.Write("remind.qrv", test::CrLfLines({"R0901     Pay the tax", "R0901    Cbefore noon"}));
    CQuorvaneDoc doc(settings, prompter, clock);
    ASSERT_TRUE(doc.LoadDay({2025, 9, 1}));

    struct Case {
        const char* key;
        bool found;
        int kind;
        bool accepted;
        const char* line;
    };
    const Case cases[] = {
        {"Same text", true, 0, true, "B09011950 Same text"}, // the birthday list comes first
        {"Snow", true, 1, true, "S09011990 Snow"},
        {"Pay the tax", true, 2, true, "R0901     Pay the tax"},
        {"Picnic", true, 1, true, "S0901    2Picnic"},
        {"and her sister", true, 0, false, "B09011950Cand her sister"},
        {"before noon", true, 2, false, "R0901    Cbefore noon"},
        {"Bring bread", true, 1, false, "S0901    CBring bread"},
        {"Snow in", false, 0, false, ""},
        {"", false, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto entry = doc.FindSelectedEntry(c.key);
        ASSERT_EQ(entry.has_value(), c.found);
        if (!entry)
            continue;
        EXPECT_EQ(entry->kind, c.kind);
        EXPECT_EQ(entry->accepted, c.accepted);
        EXPECT_EQ(entry->line, c.line);
        EXPECT_EQ(entry->list->CurrentText(), c.line);
    }
}
