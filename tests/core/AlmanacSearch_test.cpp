#include "exchange/StoredEntries.h"
#include "store/AlmanacIndex.h"
#include "store/AlmanacSearch.h"
#include "store/DataDirectory.h"
#include "store/RecordLine.h"
#include "tests/support/CliRun.h"
#include "tests/support/MatchPairs.h"
#include "tests/support/TempDir.h"
#include "text/CaseFold.h"
#include "text/TextEncoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

using namespace qv;

namespace {

// A small almanac with a line of every kind and rule, in UTF-8 and in legacy bytes.
void WriteFixture(const test::TempDir& dir) {
    dir.Write("march.qrv",
              test::CrLfLines({
                  "B03010000 Aunt Jo",
                  "B03051950 Grandmother",
                  "B03070000 Ren\xC3\xA9"
                  "e Dupont",
                  "B03120000 REN\xC9"
                  "E Legacy", // Windows-1252
                  "S03151990 Spring concert",
                  "S03151990CGrandfather plays",
                  "S0320    1Church choir",
                  "S0321    0Equinox party",
                  "B03251980 \xCE\xA3\xCE\xA9\xCE\x9A\xCE\xA1\xCE\x86\xCE\xA4\xCE\x97\xCE\xA3",
                  "B03260000 \xD0\x9F\xD1\x91\xD1\x82\xD1\x80",
              }));
    dir.Write("december.qrv", test::CrLfLines({"B12131950 Aunt Mary"}));
    dir.Write("remind.qrv", test::CrLfLines({
                                "R0101     Call Aunt Mary",
                                "R12011231 Advent calendar",
                                "R1201     Light the first candle",
                                "R00010005 Pay the rent",
                                "R0601    6Team lunch",
                                "R0601    CBring the slides",
                            }));
}

// "when|kind|first line's text|number of lines" for each result.
std::vector<std::string> Describe(const AlmanacSearchResult& result) {
    std::vector<std::string> out;
    for (const FoundEntry& entry : result.entries)
        out.push_back(entry.when + "|" + KindName(entry.kind) + "|" +
                      text::Decode(record::Text(entry.lines.front())) + "|" +
                      std::to_string(entry.lines.size()));
    return out;
}

std::vector<std::string> Describe(const AlmanacIndex& index,
                                  const std::vector<std::uint32_t>& found) {
    std::vector<std::string> out;
    for (const std::uint32_t entry : found)
        out.push_back(DescribeWhen(index.FirstLine(entry)) + "|" + KindName(index.Kind(entry)) +
                      "|" + text::Decode(record::Text(index.FirstLine(entry))) + "|" +
                      std::to_string(index.Lines(entry).size()));
    return out;
}

} // namespace

TEST(AlmanacSearch, FindsEntriesByAnyLineRegardlessOfCase) {
    test::TempDir dir;
    WriteFixture(dir);
    struct Case {
        const char* query;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"grandmother", {"03/05/1950|birthday|Grandmother|1"}},
        {"GRAND", {"03/05/1950|birthday|Grandmother|1", "03/15/1990|event|Spring concert|2"}},
        // Accents fold too, in UTF-8 lines and legacy lines alike.
        {"ren\xC3\xA9"
         "e",
         {"03/07|birthday|Ren\xC3\xA9"
          "e Dupont|1",
          "03/12|birthday|REN\xC3\x89"
          "E Legacy|1"}},
        {"REN\xC3\x89"
         "E",
         {"03/07|birthday|Ren\xC3\xA9"
          "e Dupont|1",
          "03/12|birthday|REN\xC3\x89"
          "E Legacy|1"}},
        // A match on a continuation line gives the whole entry.
        {"grandfather", {"03/15/1990|event|Spring concert|2"}},
        {"choir", {"03/20, only on Sundays|event|Church choir|1"}},
        {"party", {"03/21, every year|event|Equinox party|1"}},
        {"advent", {"12/01 to 12/31|reminder|Advent calendar|1"}},
        {"candle", {"12/01|reminder|Light the first candle|1"}},
        {"rent", {"days 1 to 5 of every month|reminder|Pay the rent|1"}},
        {"slides", {"06/01, only on Fridays|reminder|Team lunch|2"}},
        // Greek with a tonos and Cyrillic with a diaeresis.
        {"\xCF\x83\xCF\x89\xCE\xBA\xCF\x81\xCE\xAC\xCF\x84\xCE\xB7\xCF\x82",
         {"03/25/"
          "1980|birthday|\xCE\xA3\xCE\xA9\xCE\x9A\xCE\xA1\xCE\x86\xCE\xA4\xCE\x97\xCE\xA3|1"}},
        {"\xD0\x9F\xD0\x81\xD0\xA2\xD0\xA0", {"03/26|birthday|\xD0\x9F\xD1\x91\xD1\x82\xD1\x80|1"}},
        // Calendar order, reminders last.
        {"aunt",
         {"03/01|birthday|Aunt Jo|1", "12/13/1950|birthday|Aunt Mary|1",
          "01/01|reminder|Call Aunt Mary|1"}},
        {"nobody", {}},
        {"", {}},
    };
    const AlmanacIndex index = AlmanacIndex::Build(DataDirectory(dir.Path()));
    for (const Case& c : cases) {
        const AlmanacSearchResult result = SearchAlmanac(DataDirectory(dir.Path()), c.query);
        EXPECT_EQ(Describe(result), c.expected) << c.query;
        EXPECT_TRUE(result.unreadable.empty()) << c.query;
        // The desktop program's index finds the same entries in the same order.
        EXPECT_EQ(Describe(index, index.Find(c.query)), c.expected) << c.query;
    }
}

TEST(AlmanacSearch, SkipsMissingFilesAndNamesUnreadableOnes) {
    test::TempDir dir;
    dir.Write("december.qrv", test::CrLfLines({"B12131950 Aunt Mary", "", "B12141950 Aunt Ann"}));
    // A month file out of day order still gives calendar order.
    dir.Write("november.qrv", test::CrLfLines({"B11201950 Aunt Late", "B11201950CAunt's line",
                                               "B11021950 Aunt Early"}));
    std::filesystem::create_directory(dir.File("april.qrv"));
    const AlmanacSearchResult result = SearchAlmanac(DataDirectory(dir.Path()), "aunt");
    // An empty line ends a file's data, as it does when a day is read.
    const std::vector<std::string> expected{"11/02/1950|birthday|Aunt Early|1",
                                            "11/20/1950|birthday|Aunt Late|2",
                                            "12/13/1950|birthday|Aunt Mary|1"};
    EXPECT_EQ(Describe(result), expected);
    ASSERT_EQ(result.unreadable.size(), 1u);
    EXPECT_EQ(result.unreadable[0].rfind(dir.File("april.qrv") + ": ", 0), 0u);

    const AlmanacIndex index = AlmanacIndex::Build(DataDirectory(dir.Path()));
    EXPECT_EQ(Describe(index, index.Find("AUNT")), expected);
    EXPECT_EQ(Describe(index, index.Find("line")), std::vector<std::string>{expected[1]});
    EXPECT_EQ(index.Unreadable(), result.unreadable);
    EXPECT_TRUE(index.UpToDate());
    dir.Write("may.qrv", test::CrLfLines({"B05011950 Aunt May"}));
    EXPECT_FALSE(index.UpToDate()); // a new file
    EXPECT_TRUE(AlmanacIndex::Build(DataDirectory(dir.Path())).UpToDate());
    // A line break in the text matches nothing, as no line holds one.
    EXPECT_TRUE(index.Find("Mary\nAunt").empty());

    std::atomic<bool> cancel{true};
    EXPECT_TRUE(SearchAlmanac(DataDirectory(dir.Path()), "aunt", &cancel).cancelled);
}

// Every reader of whole files groups the lines as the day view does: a further line joins the
// entry above when kind and day match, whatever its month and year fields say.
TEST(AlmanacSearch, GroupsLinesAsTheDayViewDoes) {
    test::TempDir dir;
    dir.Write("march.qrv",
              test::CrLfLines({
                  "B03151950 Alice", "B03151960CSecond line of Bob", "S03151990 Concert",
                  "S04151990CMoved to April", // another month field, same day
                  "S03161990CStray line",     // another day: belongs to no entry
                  "B03171950 Carol",
                  "S03171950CNot a birthday's line", // another kind
              }));
    dir.Write("remind.qrv", test::CrLfLines({"R0601     Team lunch", "R0701    CBring slides"}));
    const DataDirectory directory(dir.Path());
    const AlmanacIndex index = AlmanacIndex::Build(directory);
    struct Case {
        const char* query;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"bob", {"03/15/1950|birthday|Alice|2"}},
        {"april", {"03/15/1990|event|Concert|2"}},
        {"stray", {}},
        {"birthday's", {}},
        {"slides", {"06/01|reminder|Team lunch|2"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(SearchAlmanac(directory, c.query)), c.expected) << c.query;
        EXPECT_EQ(Describe(index, index.Find(c.query)), c.expected) << c.query;
    }

    // The export and the import's duplicate check read the same entries.
    const StoredEntriesResult stored = ReadStoredEntries(dir.Path());
    ASSERT_TRUE(stored.Ok()) << stored.error;
    std::vector<std::string> grouped;
    for (const StoredEntry& entry : stored.entries) {
        std::string text = std::string(record::Text(entry.firstLine));
        for (const std::string& line : entry.continuationLines)
            text += "+" + std::string(record::Text(line));
        grouped.push_back(text);
    }
    EXPECT_EQ(grouped,
              (std::vector<std::string>{"Alice+Second line of Bob", "Concert+Moved to April",
                                        "Carol", "Team lunch+Bring slides"}));

    // The day shows Bob's line under Alice, as search does.
    const test::CliRun show = test::RunCli({"show", "2026-03-15", "--dir", dir.Path()});
    EXPECT_EQ(show.status, 0);
    const std::size_t alice = show.out.find("Alice");
    ASSERT_NE(alice, std::string::npos) << show.out;
    const std::size_t bob = show.out.find("Second line of Bob", alice);
    ASSERT_NE(bob, std::string::npos) << show.out;
    EXPECT_EQ(show.out.substr(alice, bob - alice).find("Concert"), std::string::npos) << show.out;
    const test::CliRun search = test::RunCli({"search", "Bob", "--dir", dir.Path()});
    EXPECT_EQ(search.status, 0);
    EXPECT_EQ(search.out, "03/15/1950\tbirthday\tAlice\n\tSecond line of Bob\n");
}

// The search passes over lines that cannot match many at a time, and takes one by one only those
// of an entry that may: it must find exactly what taking every line finds, wherever entries,
// continuation chains, empty lines and other scripts fall against its read buffer.
TEST(AlmanacSearch, PassingOverLinesFindsWhatTakingEveryLineFinds) {
    std::mt19937 random(20261214);
    const auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    // Mostly ASCII words; now and then words of other scripts, letters that fold to ASCII (sharp
    // s, long s) and accents in either spelling or in Windows-1252; rarely the words searched for
    // (one through the Kelvin sign, one through an fi ligature).
    const std::vector<std::string> plain = {"lake", "garden", "house", "red", "dog", "x", "Zoey"};
    const std::vector<std::string> other = {"Stra\xC3\x9F"
                                            "e",
                                            "STRASSE",
                                            "\xC5\xBFtrasse",
                                            "Zoe\xCC\x88",
                                            "Zo\xEB",
                                            "\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x99\xCE\x91"};
    const std::vector<std::string> rare = {"Quixote", "QUIXOTE", "quix",
                                           "\xE2\x84\xAA"
                                           "ey",
                                           "\xEF\xAC\x81"
                                           "sh"};
    const auto text = [&] {
        std::string line;
        for (std::size_t i = 0, n = 1 + pick(6); i < n; ++i) {
            const std::size_t kind = pick(400);
            const std::vector<std::string>& from = kind == 0 ? rare : kind < 10 ? other : plain;
            line += (i > 0 ? " " : "") + from[pick(from.size())];
        }
        return line;
    };
    const auto writeFile = [&](char letter, bool reminders, std::size_t lineCount, bool emptyLine) {
        std::string bytes;
        int day = 1;
        for (std::size_t i = 0; i < lineCount; ++i) {
            std::string head = reminders ? std::string(1, letter) + "0601     "
                                         : std::string(1, letter) + "03" + (day < 10 ? "0" : "") +
                                               std::to_string(day) + "0000 ";
            const std::size_t shape = pick(20);
            if (shape < 8 && i > 0) { // a continuation line, sometimes a long chain of them
                head[9] = 'C';
                for (std::size_t k = 0, n = pick(30) == 0 ? 40 + pick(200) : 1; k < n; ++k)
                    bytes += head + text() + (pick(50) == 0 ? "\n" : "\r\n");
                continue;
            }
            if (shape == 8)
                head[0] = reminders ? 'B' : 'R'; // another file's kind: no entry
            if (shape == 9)
                head = head.substr(0, 4 + pick(6)); // a head without text
            if (shape == 10 && !reminders)
                day = 1 + static_cast<int>(pick(31));
            bytes += head + (shape == 9 ? "" : text()) + "\r\n";
        }
        if (emptyLine) { // the data ends here; lines after it are none of the search's
            const std::size_t at = bytes.find('\n', bytes.size() * 3 / 4) + 1;
            bytes.insert(at, "\r\nB03050000 Quixote after the end\r\n");
        }
        return bytes;
    };

    for (const bool emptyLine : {false, true}) {
        test::TempDir dir;
        // Larger than several read buffers, so that entries and chains straddle reads.
        dir.Write("march.qrv", writeFile('B', false, 30000, emptyLine));
        dir.Write("remind.qrv", writeFile('R', true, 12000, emptyLine));
        const DataDirectory directory(dir.Path());
        for (const std::string query :
             {"quixote", "QUIX", "strasse", "ss", "\xCF\x83\xCE\xBF\xCF\x86", "key", "fish",
              "zo\xC3\xAB", "zoe", "lake garden"}) {
            const text::CaseInsensitiveMatcher matcher(query);
            std::vector<std::string> expected;
            std::vector<std::string> unreadable;
            for (const int month : {3, 0}) {
                std::vector<std::pair<int, std::string>> found;
                ForEachEntry(
                    month == 0 ? directory.ReminderFilePath() : directory.MonthFilePath(month),
                    month,
                    [&](EntryKind, std::span<const std::string_view> lines) {
                        std::string joined;
                        bool matches = false;
                        for (const std::string_view line : lines) {
                            joined += std::string(line) + "|";
                            matches = matches || matcher.Matches(record::Text(line));
                        }
                        if (matches)
                            found.emplace_back(month == 0 ? 0 : record::Day(lines.front()), joined);
                    },
                    unreadable);
                std::stable_sort(found.begin(), found.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                for (const auto& entry : found)
                    expected.push_back(entry.second);
            }
            std::vector<std::string> got;
            for (const FoundEntry& entry : SearchAlmanac(directory, query).entries) {
                std::string joined;
                for (const std::string& line : entry.lines)
                    joined += line + "|";
                got.push_back(joined);
            }
            EXPECT_FALSE(expected.empty()) << query; // each query finds something to compare
            EXPECT_EQ(got, expected) << query << (emptyLine ? " with an empty line" : "");
        }
    }

    // An empty line right after a line taken one by one (one outside ASCII), or first in the
    // file, ends the data.
    for (const std::string& bytes :
         {test::CrLfLines({"B03040000 Anna", "B03050000 Zo\xC3\xAB", "", "B03060000 Quixote"}),
          test::CrLfLines({"", "B03050000 Quixote"})}) {
        test::TempDir dir;
        dir.Write("march.qrv", bytes);
        EXPECT_TRUE(SearchAlmanac(DataDirectory(dir.Path()), "quixote").entries.empty()) << bytes;
    }
}

// The command-line search and the Find in Almanac index agree on every pair, in UTF-8 lines
// and legacy lines alike (the day's find bar is tried on the same pairs in the desktop tests).
TEST(AlmanacSearch, FindsTheMatchPairsOfEveryScript) {
    ASSERT_TRUE(text::UnicodeMatchingAvailable());
    for (const test::MatchPair& pair : test::kMatchPairs) {
        const std::string label =
            std::string(pair.script) + ": " + pair.stored + " / " + pair.query;
        test::TempDir dir;
        const std::string utf8Line = std::string("B03010000 ") + pair.stored;
        const std::string legacyLine = "B03020000 " + test::ToWindows1252(pair.stored);
        dir.Write("march.qrv", pair.legacy ? test::CrLfLines({utf8Line, legacyLine})
                                           : test::CrLfLines({utf8Line}));
        const std::size_t expected = pair.found ? (pair.legacy ? 2 : 1) : 0;
        const DataDirectory directory(dir.Path());
        EXPECT_EQ(SearchAlmanac(directory, pair.query).entries.size(), expected) << label;
        const AlmanacIndex index = AlmanacIndex::Build(directory);
        EXPECT_EQ(index.Find(pair.query).size(), expected) << label;
        const test::CliRun run = test::RunCli({"search", pair.query, "--dir", dir.Path()});
        EXPECT_EQ(run.status, pair.found ? 0 : 1) << label;
        EXPECT_EQ(static_cast<std::size_t>(std::count(run.out.begin(), run.out.end(), '\n')),
                  expected)
            << label;
        if (pair.found) { // legacy lines are printed as UTF-8 too
            EXPECT_NE(run.out.find(pair.stored), std::string::npos) << label;
        }
    }
}

// Text below U+0100 is folded by table; each such character folds as ICU folds it in text that
// takes ICU's path (an omega beside it sends it there).
TEST(CaseFold, TheLatin1TableFoldsAsICUDoes) {
    ASSERT_TRUE(text::UnicodeMatchingAvailable());
    for (char32_t c = 0x20; c < 0x100; ++c) {
        std::string character;
        text::AppendUtf8(character, c);
        std::string byTable, byIcu;
        text::AppendFolded(byTable, character + "x");
        text::AppendFolded(byIcu, character + "x\u03A9");
        EXPECT_EQ(byTable + "\u03C9", byIcu) << static_cast<unsigned>(c);
    }
}

// A line without an ASCII needle's letters is passed over unless it holds a character that folds
// into ASCII: the list of those must hold every such character ICU (and the built-in folding
// used without it) knows of.
TEST(CaseFold, EveryCharacterThatFoldsIntoAsciiIsListed) {
    ASSERT_TRUE(text::UnicodeMatchingAvailable());
    std::string all; // every character outside ASCII, one per line: folded in one call
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        text::AppendUtf8(all, c);
        all += '\n';
    }
    std::string folded;
    text::AppendFolded(folded, all);
    std::vector<std::string> wrong;
    char32_t c = 0x80;
    for (std::size_t from = 0; from < folded.size(); ++c) {
        if (c == 0xD800)
            c = 0xE000;
        const std::size_t end = folded.find('\n', from);
        ASSERT_NE(end, std::string::npos);
        const bool holdsAscii =
            std::any_of(folded.begin() + static_cast<std::ptrdiff_t>(from),
                        folded.begin() + static_cast<std::ptrdiff_t>(end),
                        [](char b) { return static_cast<unsigned char>(b) < 0x80; });
        const bool simplyFoldsToAscii = text::FoldCharacter(c) < 0x80;
        if ((holdsAscii || simplyFoldsToAscii) != text::FoldsIntoAscii(c))
            wrong.push_back(std::to_string(static_cast<unsigned>(c)));
        from = end + 1;
    }
    EXPECT_EQ(c, 0x110000U);
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

// The in-place path tests several bytes at once: a match is found at every place of a long
// line, and a non-ASCII byte anywhere sends the line to the folding path.
TEST(CaseFold, FindsAtEveryPlaceOfALongLine) {
    const text::CaseInsensitiveMatcher matcher("Zanzibar");
    for (std::size_t at = 0; at <= 40; ++at) {
        std::string line(48, 'a');
        line.replace(at, 8, "ZANZIBAR");
        EXPECT_TRUE(matcher.Matches(line)) << at;
        line[at + 7] = 'x';
        EXPECT_FALSE(matcher.Matches(line)) << at;
        // A Kelvin sign or sharp s elsewhere in the line: the folding path decides.
        std::string kelvin = std::string(48, 'a');
        kelvin.replace(at, 8, "zanzibar");
        kelvin.insert(at < 20 ? 40 : 2, "\u212A");
        EXPECT_TRUE(matcher.Matches(kelvin)) << at;
    }
    EXPECT_TRUE(
        text::CaseInsensitiveMatcher("kiss").Matches(std::string(30, ' ') + "\u212AI\u00DF"));
    EXPECT_FALSE(text::CaseInsensitiveMatcher("kiss").Matches(std::string(30, ' ') + "kis"));
}

// A match found in a text maps back to whole characters of that text, also where folding
// changes the length (sharp s is "ss") or normalization joins a letter and its accent.
TEST(CaseFold, FindsMatchesAsRangesOfTheText) {
    struct Case {
        const char* text;
        const char* query;
        std::size_t from;
        std::optional<std::pair<std::size_t, std::size_t>> first;
    };
    const Case cases[] = {
        {"Stra\u00DFe", "s", 0, std::pair<std::size_t, std::size_t>{0, 1}},
        {"Stra\u00DFe", "s", 1, std::pair<std::size_t, std::size_t>{4, 6}},
        {"Stra\u00DFe", "SSE", 0, std::pair<std::size_t, std::size_t>{4, 7}},
        {"Rene\u0301e Ren\u00E9e", "REN\u00C9E", 1, std::pair<std::size_t, std::size_t>{8, 14}},
        {"Rene\u0301e", "ren\u00E9", 0, std::pair<std::size_t, std::size_t>{0, 6}},
        {"Rene\u0301e", "rene", 0, std::nullopt},
        {"\u00C5ngstr\u00F6m", "", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const text::CaseInsensitiveMatcher matcher(c.query);
        EXPECT_EQ(matcher.FindFirst(c.text, c.from), c.first) << c.text << " / " << c.query;
    }
    const text::CaseInsensitiveMatcher sharp("ss");
    EXPECT_EQ(sharp.FindLast("Strasse Stra\u00DFe", 100),
              (std::pair<std::size_t, std::size_t>{12, 14}));
    EXPECT_EQ(sharp.FindLast("Strasse Stra\u00DFe", 12),
              (std::pair<std::size_t, std::size_t>{4, 6}));
}

// Typing on searches only the entries found so far, and finds what a new search would, also
// where an accent typed after a letter changes the folded text's end.
TEST(AlmanacSearch, NarrowingWhileTypingFindsWhatASearchFinds) {
    test::TempDir dir;
    WriteFixture(dir);
    dir.Write("april.qrv", test::CrLfLines({"B04010000 Rene Smith", "B04020000 Stra\u00DFe"}));
    const AlmanacIndex index = AlmanacIndex::Build(DataDirectory(dir.Path()));
    const std::vector<std::vector<std::string>> typings = {
        {"g", "gr", "gra", "gran", "grand", "grandm", "grandf"},
        {"r", "re", "ren", "rene", "rene\u0301", "rene\u0301e"},
        {"s", "st", "str", "stra", "stras", "strass", "strasse", "stra\u00DF"},
        {"\u03C3", "\u03C3\u03C9"},
    };
    for (const std::vector<std::string>& typing : typings) {
        std::string previous;
        std::vector<std::uint32_t> found;
        for (const std::string& text : typing) {
            found = index.FindWithin(text, previous, found);
            EXPECT_EQ(found, index.Find(text)) << text;
            previous = text;
        }
        EXPECT_FALSE(found.empty()) << typing.back();
    }
}

TEST(AlmanacSearch, NextShowingDayFollowsTheDayViewsRules) {
    const CalendarDate today{2026, 12, 13}; // a Sunday
    struct Case {
        const char* firstLine;
        std::optional<CalendarDate> expected;
    };
    const Case cases[] = {
        {"B12131950 Today", CalendarDate{2026, 12, 13}},
        {"B03051950 Passed", CalendarDate{2027, 3, 5}},
        {"B02290000 Leap day", CalendarDate{2028, 2, 29}},
        {"S12201990 Dated event", CalendarDate{2026, 12, 20}},
        {"S0320    1On a Sunday", CalendarDate{2033, 3, 20}},
        {"S0320    0Every year", CalendarDate{2027, 3, 20}},
        {"S0431    0No such day", std::nullopt},
        {"R12011231 Range", CalendarDate{2026, 12, 13}},
        {"R11150110 Over the year's end", CalendarDate{2026, 12, 13}},
        {"R1201     Start only", CalendarDate{2027, 12, 1}},
        {"R00010005 Monthly", CalendarDate{2027, 1, 1}},
        {"R0601    6On a Friday", CalendarDate{2029, 6, 1}},
        {"R0601    0No weekday chosen", std::nullopt},
        {"X0101     Not an entry", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextShowingDay(c.firstLine, today), c.expected) << c.firstLine;
}

TEST(CaseFold, FoldsTheCoveredScriptsOnly) {
    const std::pair<char32_t, char32_t> cases[] = {
        {U'A', U'a'},   {U'z', U'z'},   {0xC9, 0xE9},   {0xD7, 0xD7},   {0xDF, 0xDF},
        {0x178, 0xFF},  {0x141, 0x142}, {0x152, 0x153}, {0x1C4, 0x1C6}, {0x218, 0x219},
        {0x391, 0x3B1}, {0x3C2, 0x3C3}, {0x38F, 0x3CE}, {0x401, 0x451}, {0x42F, 0x44F},
        {0x4D0, 0x4D1}, {0x5D0, 0x5D0}, {0x130, 0x130},
    };
    for (const auto& [from, to] : cases)
        EXPECT_EQ(text::FoldCharacter(from), to) << static_cast<unsigned>(from);
}

TEST(CliSearch, ListsEntriesWithTheirLinesAndFollowsGrepsExitStatus) {
    test::TempDir dir;
    WriteFixture(dir);
    const test::CliRun found = test::RunCli({"search", "Grand", "--dir", dir.Path()});
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.out, "03/05/1950\tbirthday\tGrandmother\n"
                         "03/15/1990\tevent\tSpring concert\n"
                         "\tGrandfather plays\n");
    EXPECT_EQ(found.err, "");

    // Legacy text is printed as UTF-8.
    const test::CliRun legacy = test::RunCli({"search", "--dir=" + dir.Path(), "--", "legacy"});
    EXPECT_EQ(legacy.status, 0);
    EXPECT_EQ(legacy.out, "03/12\tbirthday\tREN\xC3\x89"
                          "E Legacy\n");

    const test::CliRun nothing = test::RunCli({"search", "nobody", "--dir", dir.Path()});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_EQ(nothing.out, "");
    EXPECT_EQ(nothing.err, "");

    std::filesystem::create_directory(dir.File("april.qrv"));
    const test::CliRun unreadable = test::RunCli({"search", "aunt", "--dir", dir.Path()});
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_NE(unreadable.out, "");
    EXPECT_NE(unreadable.err.find(dir.File("april.qrv")), std::string::npos);

    for (const std::vector<std::string>& bad : {std::vector<std::string>{"search"},
                                                {"search", ""},
                                                {"search", "a", "b"},
                                                {"search", "--bogus", "a"}}) {
        const test::CliRun run = test::RunCli(bad);
        EXPECT_EQ(run.status, 2) << bad.size();
        EXPECT_EQ(run.out, "");
    }
}
