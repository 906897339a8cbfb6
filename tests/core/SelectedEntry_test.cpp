/*
 * Tests the two steps from a selection in the day view back to stored lines. SelectionKey turns
 * the selected display text into a key: it takes only the first line, drops leading blanks, takes
 * the text after the first tab, and then the text after the first "]  " marker. FindSelectedEntry
 * looks that key up in a Day's lists, in a fixed order. It reports which list and index matched,
 * the entry kind, whether the match is an entry's first line (accepted), and the stored lines it
 * covers.
 */
#include "dayview/SelectionKey.h"
#include "store/Day.h"
#include "store/SelectedEntry.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(SelectionKey, MapsTheDisplayLayoutBackToStoredText) {
    struct Case {
        const char* selected;
        const char* key;
    };
    // Both "\r\n" and "\n" end the first line. A selection that is empty, blank or has nothing
    // after its tab gives an empty key. Only the first "]  " is cut, so "a]  b" stays whole.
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
    // The lists as the loader gives them for 1 September 2025, a Monday.
    Day day;
    day.date = {2025, 9, 1};
    // The cases below show the column rule. Lines with 'C' where first lines have a space or a
    // digit are continuations of the line before.
    day.birthdays = {"B09011950 Same text", "B09011950Cand her sister"};
    day.events = {"S09011990 Same text", "S09011990 Snow"};
    day.reminders = {"R0901     Pay the tax", "R0901    Cbefore noon"};
    day.onlyOn = {"S0901    2Picnic", "S0901    CBring bread"};

    using List = SelectedEntry::List;
    struct Case {
        const char* key;
        bool found;
        EntryKind kind;
        List list;
        std::size_t index;
        bool accepted;
        std::vector<std::string> lines;
    };
    // "Same text" is stored in both birthdays and events but is found in birthdays, so that list
    // is searched first. A first line brings its continuations along; a continuation alone is
    // found but not accepted. The key must equal the stored text, so "Snow in" and the empty key
    // find nothing.
    const Case cases[] = {
        // the birthday list comes first; the entry's continuation lines come with it
        {"Same text",
         true,
         EntryKind::Birthday,
         List::Birthdays,
         0,
         true,
         {"B09011950 Same text", "B09011950Cand her sister"}},
        {"Snow", true, EntryKind::SpecialEvent, List::Events, 1, true, {"S09011990 Snow"}},
        {"Pay the tax",
         true,
         EntryKind::Reminder,
         List::Reminders,
         0,
         true,
         {"R0901     Pay the tax", "R0901    Cbefore noon"}},
        {"Picnic",
         true,
         EntryKind::SpecialEvent,
         List::OnlyOn,
         0,
         true,
         {"S0901    2Picnic", "S0901    CBring bread"}},
        {"and her sister",
         true,
         EntryKind::Birthday,
         List::Birthdays,
         1,
         false,
         {"B09011950Cand her sister"}},
        {"before noon",
         true,
         EntryKind::Reminder,
         List::Reminders,
         1,
         false,
         {"R0901    Cbefore noon"}},
        {"Bring bread",
         true,
         EntryKind::SpecialEvent,
         List::OnlyOn,
         1,
         false,
         {"S0901    CBring bread"}},
        {"Snow in", false, EntryKind::Birthday, List::Birthdays, 0, false, {}},
        {"", false, EntryKind::Birthday, List::Birthdays, 0, false, {}},
    };
    // The copy lets the end of the test confirm that searching leaves the lists unchanged; only
    // the birthdays are compared.
    const Day before = day;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::optional<SelectedEntry> entry = FindSelectedEntry(day, c.key);
        ASSERT_EQ(entry.has_value(), c.found);
        if (!entry)
            continue;
        EXPECT_EQ(entry->kind, c.kind);
        EXPECT_EQ(entry->list, c.list);
        EXPECT_EQ(entry->index, c.index);
        EXPECT_EQ(entry->accepted, c.accepted);
        EXPECT_EQ(entry->lines, c.lines);
        // FirstLine must be the first element of lines.
        EXPECT_EQ(entry->FirstLine(), c.lines.front());
    }
    EXPECT_EQ(day.birthdays, before.birthdays); // finding changes nothing
}
