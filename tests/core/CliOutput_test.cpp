/*
 * Checks the machine-readable output of the command-line tool. In the tab-separated list form of
 * upcoming and search, tabs and backslashes in the text are escaped, and each continuation line
 * starts with a tab. The JSON form of show, upcoming, search and an import-contacts dry run is
 * checked for content, for layout, and for odd bytes in the text. With adds the data folder to
 * each command, and ExpectFields counts tabs to check that no line has more or fewer fields than
 * promised.
 */
#include "tests/support/CliRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace qv;
using Json = nlohmann::json;

namespace {

constexpr CalendarDate kToday{2026, 12, 12};

std::vector<std::string> With(std::vector<std::string> args, const test::TempDir& dir) {
    args.insert(args.end(), {"--dir", dir.Path()});
    return args;
}

// Every line of the list form splits into the fields promised: date, kind and text, or a tab
// and a further line.
void ExpectFields(const std::string& out, std::size_t fields) {
    std::size_t start = 0;
    while (start < out.size()) {
        // Cuts out the line up to the next newline; the expected outputs all end in a newline.
        const std::size_t end = out.find('\n', start);
        const std::string line = out.substr(start, end - start);
        const auto tabs = static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t'));
        // A main line has fields - 1 tabs; a continuation line starts with its one tab.
        EXPECT_TRUE(tabs == fields - 1 || (line.starts_with("\t") && tabs == 1)) << line;
        start = end + 1;
    }
}

} // namespace

TEST(CliOutput, TabsAndBackslashesInTextAreEscapedInTheListForm) {
    test::TempDir dir;
    dir.WriteEmptyAlmanac();
    // Text with a raw tab, backslashes and a trailing tab tests the escaping; the continuation
    // line is a second line of the birthday.
    dir.Write("march.qrv", test::CrLfLines({"B03051950 Ann\tBerg", "B03051950CC:\\path\\tab\t",
                                            "S03052026 plain"}));
    // A literal backslash followed by "t" must stay distinguishable from a real tab once escaped.
    dir.Write("remind.qrv", test::CrLfLines({"R0305     a\\tb\tc"}));
    const test::CliRun upcoming =
        test::RunCli(With({"upcoming", "--from", "3/5", "--days", "1"}, dir));
    EXPECT_EQ(upcoming.status, 0) << upcoming.err;
    // A real tab becomes \t and a backslash becomes \\, so "a\tb" written with a backslash comes
    // out as a\\tb. The birthday gains " (turns 76)" because 2026 minus 1950 is 76.
    EXPECT_EQ(upcoming.out, "2026-03-05\tbirthday\tAnn\\tBerg (turns 76)\n"
                            "\tC:\\\\path\\\\tab\\t\n"
                            "2026-03-05\tevent\tplain\n"
                            "2026-03-05\treminder\ta\\\\tb\\tc\n");
    ExpectFields(upcoming.out, 3);
    const test::CliRun search = test::RunCli(With({"search", "berg"}, dir));
    // search shows the full date with the birth year and adds no age.
    EXPECT_EQ(search.out, "03/05/1950\tbirthday\tAnn\\tBerg\n\tC:\\\\path\\\\tab\\t\n")
        << search.err;
    ExpectFields(search.out, 3);
    // The day text is no list: its tabs stay.
    const test::CliRun show = test::RunCli(With({"show", "3/5"}, dir));
    EXPECT_NE(show.out.find("Ann\tBerg"), std::string::npos) << show.out;
}

TEST(CliOutput, JsonHoldsEachEntryWithItsParts) {
    test::TempDir dir;
    dir.WriteEmptyAlmanac();
    // A quote and a tab in the text, a birthday with year 0000, and a reminder with a continuation
    // line.
    dir.Write("march.qrv", test::CrLfLines({"B03051950 Ann \"A\" Berg", "B03051950Cborn\tat home",
                                            "B03050000 No year", "S03052026 Party"}));
    dir.Write("remind.qrv", test::CrLfLines({"R0305     Pay", "R0305    Cthe tax"}));
    // The entry with year 0000 has no "year" or "age" key; the other birthday has year 1950 and
    // age 2026 - 1950 = 76, and continuation lines go in "more_lines".
    const Json expectedEntries = Json::parse(R"([
        {"date": "2026-03-05", "kind": "birthday", "text": "No year", "more_lines": []},
        {"date": "2026-03-05", "kind": "birthday", "text": "Ann \"A\" Berg",
         "more_lines": ["born\tat home"], "year": 1950, "age": 76},
        {"date": "2026-03-05", "kind": "event", "text": "Party", "more_lines": []},
        {"date": "2026-03-05", "kind": "reminder", "text": "Pay", "more_lines": ["the tax"]}
    ])");

    const test::CliRun show = test::RunCli(With({"show", "3/5", "--format", "json"}, dir));
    EXPECT_EQ(show.status, 0) << show.err;
    const Json day = Json::parse(show.out);
    EXPECT_EQ(day["date"], "2026-03-05");
    EXPECT_EQ(day["entries"], expectedEntries);

    const test::CliRun upcoming =
        test::RunCli(With({"upcoming", "--from", "3/4", "--days", "2", "--format=json"}, dir));
    EXPECT_EQ(upcoming.status, 0) << upcoming.err;
    const Json range = Json::parse(upcoming.out);
    EXPECT_EQ(range["from"], "2026-03-04");
    EXPECT_EQ(range["days"], 2);
    EXPECT_EQ(range["entries"], expectedEntries);
    // Written an entry at a time as the days are read, the document is laid out as one written
    // whole, with entries and without.
    const test::CliRun empty =
        test::RunCli(With({"upcoming", "--from", "3/10", "--days", "1", "--format=json"}, dir));
    // A range with no entries exits with status 1 but still prints a document.
    EXPECT_EQ(empty.status, 1) << empty.err;
    // Reparsing with key order kept and dumping with a two-space indent plus a newline must give
    // back the exact output, which fixes its layout.
    for (const test::CliRun* run : {&upcoming, &empty})
        EXPECT_EQ(nlohmann::ordered_json::parse(run->out).dump(2) + "\n", run->out);

    // "TAX" finds the reminder through its continuation line "the tax", so the match ignores case
    // and looks at more than the first line. A reminder's "when" has no year.
    const test::CliRun search = test::RunCli(With({"search", "TAX", "--format", "json"}, dir));
    EXPECT_EQ(search.status, 0) << search.err;
    EXPECT_EQ(Json::parse(search.out)["entries"],
              Json::parse(R"([{"when": "03/05", "kind": "reminder", "text": "Pay",
                               "more_lines": ["the tax"]}])"))
        << search.out;

    // Nothing found is an empty list and status 1, still one document.
    const test::CliRun none = test::RunCli(With({"search", "zzz", "--format", "json"}, dir));
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(Json::parse(none.out)["entries"], Json::array());

    // Control characters and bytes that are not UTF-8 cannot break the document.
    dir.Write("april.qrv", "B04010000 Esc \x1b[2J caf\xe9\r\n");
    const test::CliRun odd = test::RunCli(With({"show", "4/1", "--format", "json"}, dir));
    // The expected text shows the byte 0xE9 coming back as the two UTF-8 bytes C3 A9.
    EXPECT_EQ(Json::parse(odd.out)["entries"][0]["text"], "Esc \x1b[2J caf\xc3\xa9") << odd.out;
    // The raw ESC byte never reaches the output, because JSON writes it as an escape sequence.
    EXPECT_EQ(odd.out.find('\x1b'), std::string::npos);

    // An unknown format, and "text" given to search, must both be refused with status 2.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"show", "--format", "xml"},
                                                {"search", "x", "--format", "text"},
                                                {"upcoming", "--format", "yaml"}}) {
        const test::CliRun run = test::RunCli(With(bad, dir));
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("--format takes"), std::string::npos) << run.err;
    }
}

TEST(CliOutput, JsonOfAContactImportPlan) {
    test::TempDir dir, contacts;
    dir.WriteEmptyAlmanac();
    dir.Write("may.qrv", test::CrLfLines({"B05050000 Present"}));
    // Three cards: Bob with a full date, Present with a month and day and no year, and Nobody with
    // no BDAY line.
    contacts.Write("c.vcf",
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bob\r\nBDAY:1990-05-06\r\nEND:VCARD\r\n"
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Present\r\nBDAY:--0505\r\nEND:VCARD\r\n"
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Nobody\r\nEND:VCARD\r\n");
    const test::CliRun run = test::RunCli(
        With({"import-contacts", "--dry-run", "--format", "json", contacts.File("c.vcf")}, dir));
    EXPECT_EQ(run.status, 0) << run.err;
    const Json plan = Json::parse(run.out);
    // Only Bob is planned; Present matches the existing line B05050000 Present and is counted as
    // already present.
    EXPECT_EQ(plan["add"], Json::parse(R"([{"kind": "birthday", "month": 5, "day": 6,
                                            "text": "Bob", "year": 1990}])"));
    EXPECT_EQ(plan["already_present"], 1);
    ASSERT_EQ(plan["no_birthday"].size(), 1u);
    EXPECT_EQ(plan["no_birthday"][0]["name"], "Nobody");
    // The dry run leaves the month file as it was.
    EXPECT_EQ(dir.Read("may.qrv"), test::CrLfLines({"B05050000 Present"}));

    const test::CliRun real =
        test::RunCli(With({"import-contacts", "--format", "json", contacts.File("c.vcf")}, dir));
    // JSON output is refused without --dry-run with status 2, and nothing is imported.
    EXPECT_EQ(real.status, 2);
    EXPECT_NE(real.err.find("--format json goes with --dry-run"), std::string::npos);
    EXPECT_EQ(dir.Read("may.qrv"), test::CrLfLines({"B05050000 Present"}));
}
