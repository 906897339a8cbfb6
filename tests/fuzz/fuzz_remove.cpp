// Removes one entry from an arbitrary data file: the first line to remove is either a line of
// the file (chosen by the first byte) or an arbitrary text.
// Properties: the copy succeeds; the result is the file's lines less one entry (a first line and
// the continuation lines of its head right after it) or the file's lines unchanged; it is
// exactly the first occurrence of the chosen line with its continuation lines that goes, and the
// reported lines are those; every line is written with CR LF.
#include "store/EntryWriter.h"
#include "store/LineReader.h"
#include "store/LineWriter.h"
#include "tests/fuzz/DataFileModel.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputParts parts(data, size);
    const unsigned choice = parts.Byte();
    const std::string content = parts.Next();
    const fuzz::Lines before = fuzz::NonEmptyLines(content);

    std::string firstLine;
    if (choice < 200 && !before.empty())
        firstLine = before[choice % before.size()];
    else
        firstLine = parts.Next();

    const int in = fuzz::MemoryFile(content);
    const int out = fuzz::MemoryFile("");
    QV_FUZZ_CHECK(in >= 0 && out >= 0);
    std::vector<std::string> removed;
    {
        LineReader source;
        source.Adopt(in);
        LineWriter writer(out);
        QV_FUZZ_CHECK(RemoveEntry(source, writer, firstLine, &removed));
        QV_FUZZ_CHECK(writer.Flush());
        QV_FUZZ_CHECK(source.Error() == 0);
    }
    const std::string written = fuzz::ReadAll(out);
    ::close(out);
    const fuzz::Lines after = fuzz::NonEmptyLines(written);

    QV_FUZZ_CHECK(written == fuzz::FileContent(after));
    QV_FUZZ_CHECK(after == before || fuzz::LessOneEntry(before, after));

    const auto run = fuzz::FindEntry(before, firstLine);
    if (!run || firstLine.empty()) {
        QV_FUZZ_CHECK(after == before);
        QV_FUZZ_CHECK(removed.empty());
    } else {
        QV_FUZZ_CHECK(after == fuzz::Without(before, *run));
        QV_FUZZ_CHECK(removed == fuzz::Lines(before.begin() + static_cast<long>(run->begin),
                                             before.begin() + static_cast<long>(run->end)));
    }
    return 0;
}
