#include "store/CLineList.h"
#include "store/RecordLine.h"

#include <gtest/gtest.h>

#include <random>

using namespace qv;

namespace {
CLineList ListOf(std::initializer_list<std::string> lines) {
    CLineList list;
    for (const auto& line : lines)
        EXPECT_TRUE(list.Append(line));
    return list;
}

// The entry walk written out on a plain array of entries: the reference order.
std::vector<std::string> ReferenceSort(std::vector<std::string> lines) {
    std::vector<std::vector<std::string>> entries;
    for (auto& line : lines) {
        if (entries.empty() || record::Marker(line) == ' ')
            entries.emplace_back();
        entries.back().push_back(line);
    }
    for (std::size_t pass = entries.size(); pass > 1; --pass)
        for (std::size_t i = 0; i + 1 < pass; ++i)
            if (record::Year(entries[i][0]) > record::Year(entries[i + 1][0]))
                std::swap(entries[i], entries[i + 1]);
    std::vector<std::string> out;
    for (const auto& entry : entries)
        out.insert(out.end(), entry.begin(), entry.end());
    return out;
}
} // namespace

TEST(CLineList, FindGivesTheFirstLineWithTheText) {
    const CLineList list = ListOf({"B03051950 Ann", "B03051950CAnn's sister", "B03051960 Ann"});
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.Find("Ann"), 0u); // the first of two lines with the same text
    EXPECT_EQ(list.Find("Ann's sister"), 1u);
    EXPECT_EQ(list.Find("B03051950"), std::nullopt); // the head is not part of the text
    EXPECT_EQ(list.Find("An"), std::nullopt);
    EXPECT_EQ(list.Find("ann"), std::nullopt);

    const CLineList empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.Find(""), std::nullopt);
    // A line of the head only has an empty text.
    EXPECT_EQ(ListOf({"B0305195 ", "B03051950 x"}).Find(""), 0u);
}

TEST(CLineList, SortByYearMovesWholeEntriesAndKeepsTies) {
    CLineList list = ListOf({"B03051960 a", "B03051950 b", "B03051950Cb2", "B03051950 c"});
    list.SortByYear();
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"B03051950 b", "B03051950Cb2", "B03051950 c",
                                                      "B03051960 a"}));

    CLineList single = ListOf({"B03051950 x", "B03051950Cy", "B03051950Cz"});
    single.SortByYear();
    EXPECT_EQ(single.Lines(),
              (std::vector<std::string>{"B03051950 x", "B03051950Cy", "B03051950Cz"}));

    // Blank years read as 0 and come first.
    CLineList events = ListOf({"S03051990 snow", "S0305     no year"});
    events.SortByYear();
    EXPECT_EQ(events.Lines().front(), "S0305     no year");
}

TEST(CLineList, SortMatchesTheEntryWalkOnRandomLists) {
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> lines;
        const int count = static_cast<int>(random() % 40) + 1;
        for (int i = 0; i < count; ++i) {
            const bool continuation = !lines.empty() && random() % 3 == 0;
            std::string line = "B0305" + std::to_string(1950 + random() % 4);
            line += continuation ? 'C' : ' ';
            line += std::to_string(i);
            lines.push_back(line);
        }
        CLineList list;
        for (const auto& line : lines)
            list.Append(line);
        list.SortByYear();
        ASSERT_EQ(list.Lines(), ReferenceSort(lines)) << "round " << round;
    }
}

TEST(CLineList, ListStartingInsideAnEntryFollowsTheChainWalk) {
    // The first line is a stray continuation. The first pass walks it to the end, where it
    // joins the entry before it ("b"), and the second pass moves "b" with it in front of "a".
    CLineList list = ListOf({"B03051999Cstray", "B03051950 a", "B03051940 b"});
    list.SortByYear();
    EXPECT_EQ(list.Lines(),
              (std::vector<std::string>{"B03051940 b", "B03051999Cstray", "B03051950 a"}));
    // Entries of one year keep their file order in that walk too.
    CLineList ties = ListOf({"B03051999Cstray", "B03051950 a", "B03051950 b"});
    ties.SortByYear();
    EXPECT_EQ(ties.Lines(),
              (std::vector<std::string>{"B03051950 a", "B03051950 b", "B03051999Cstray"}));
}

TEST(CLineList, SortsALargeDayQuickly) {
    CLineList list;
    for (int i = 0; i < 100000; ++i)
        list.Append("B0305" + std::to_string(1900 + (i * 7919) % 137) + " person " +
                    std::to_string(i));
    list.SortByYear();
    for (std::size_t i = 1; i < list.Count(); ++i) {
        ASSERT_LE(record::Year(list[i - 1]), record::Year(list[i]));
        // The sorted lines lie end to end in list order: a day of many thousand entries neither
        // allocates nor reads its lines one by one all over memory (its cost grew faster than
        // the day when it did).
        ASSERT_EQ(list[i - 1].data() + list[i - 1].size(), list[i].data()) << i;
    }
}
