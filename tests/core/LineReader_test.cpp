#include "store/LineReader.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qv;

namespace {
std::vector<std::string> ReadAll(const std::string& content) {
    test::TempDir dir;
    dir.Write("f", content);
    LineReader reader;
    EXPECT_TRUE(reader.Open(dir.File("f")));
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.Next(line))
        lines.emplace_back(line);
    EXPECT_EQ(reader.Error(), 0);
    return lines;
}
using Lines = std::vector<std::string>;
} // namespace

TEST(LineReader, LineEnds) {
    EXPECT_EQ(ReadAll("a\r\nb\r\n"), (Lines{"a", "b"}));
    EXPECT_EQ(ReadAll("a\nb\n"), (Lines{"a", "b"}));
    EXPECT_EQ(ReadAll("a\r\nb"), (Lines{"a", "b"})); // no final line break
    EXPECT_EQ(ReadAll("a\r\n\r\nb\r\n"), (Lines{"a", "", "b"}));
    EXPECT_EQ(ReadAll("a\rb\rc"), (Lines{"a\rb\rc"})); // a lone CR is data
    EXPECT_EQ(ReadAll(std::string("x\0y\r\n", 5)), (Lines{std::string("x\0y", 3)}));
    EXPECT_EQ(ReadAll(""), Lines{});
}

TEST(LineReader, LinesLongerThanTheBuffer) {
    const std::string huge(10 * 1024 * 1024, 'q');
    const Lines lines = ReadAll("B01010000 start\r\n" + huge + "\r\nlast");
    ASSERT_EQ(lines.size(), 3u);
    // A line over the limit comes as its beginning only (CopyDataLine carries the rest).
    EXPECT_EQ(lines[1], huge.substr(0, LineReader::kMaxLineLength));
    EXPECT_EQ(lines[2], "last");
    // A CR LF split by a buffer refill is still one line end.
    const std::string edge(256 * 1024 - 1, 'e');
    EXPECT_EQ(ReadAll(edge + "\r\nz\r\n"), (Lines{edge, "z"}));
}

TEST(LineReader, ReportsOpenFailures) {
    LineReader reader;
    EXPECT_FALSE(reader.Open("/nonexistent/dir/file"));
    EXPECT_EQ(reader.Error(), ENOENT);
    std::string_view line;
    EXPECT_FALSE(reader.Next(line));
}

// The whole-buffer scan of ForEachLine must cut the same lines as Next(): line feeds at every
// offset within the 64-byte steps of the scan, CR LF and LF mixed, lines across a buffer refill
// (256 KiB), a lone CR at a step's edge and a final line without a line end.
TEST(LineReader, ForEachLineCutsTheSameLinesAsNext) {
    std::string content;
    for (std::size_t i = 0; content.size() < 600 * 1024; ++i) {
        content += std::string(i % 131, static_cast<char>('a' + i % 26));
        if (i % 7 == 3)
            content += '\r'; // a lone CR inside the line
        content += i % 3 == 0 ? "\n" : "\r\n";
    }
    content += "last line";
    const Lines expected = ReadAll(content);

    test::TempDir dir;
    dir.Write("f", content);
    LineReader reader;
    ASSERT_TRUE(reader.Open(dir.File("f")));
    Lines visited;
    reader.ForEachLine([&](std::string_view line) {
        visited.emplace_back(line);
        return true;
    });
    EXPECT_EQ(reader.Error(), 0);
    EXPECT_EQ(visited, expected);

    // Stopping inside a buffer leaves the reader at the next line.
    ASSERT_TRUE(reader.Open(dir.File("f")));
    std::size_t seen = 0;
    reader.ForEachLine([&](std::string_view) { return ++seen < 1000; });
    std::string_view next;
    ASSERT_TRUE(reader.Next(next));
    EXPECT_EQ(next, expected[1000]);
}
