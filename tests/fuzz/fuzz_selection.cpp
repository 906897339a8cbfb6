// Maps an arbitrary selected text to a key and looks it up in a loaded day.
// Properties: the key is a piece of the selection's first line; a found entry's stored text
// is the key; an accepted entry is a first line.
#include "dayview/SelectionKey.h"
#include "store/CQuorvaneDoc.h"
#include "store/RecordLine.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/TestDoubles.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputParts parts(data, size);
    const std::string selection = parts.Next();
    const std::string monthContent = parts.Next();

    const std::string key = SelectionKey(selection);
    QV_FUZZ_CHECK(key.find_first_of("\r\n") == std::string::npos);
    const std::string firstLine = selection.substr(0, selection.find_first_of("\r\n"));
    QV_FUZZ_CHECK(firstLine.size() >= key.size() &&
                  firstLine.compare(firstLine.size() - key.size(), key.size(), key) == 0);

    const CalendarDate date{2024, 2, 29};
    const std::string& dir = fuzz::ScratchDirectory();
    fuzz::WriteFile(dir + "february.qrv", monthContent);
    fuzz::WriteFile(dir + "remind.qrv", monthContent);
    test::MemorySettings settings;
    settings.Set("Config", "QuorvDir", dir);
    test::ScriptedPrompter prompter;
    test::FixedClock clock(date);
    CQuorvaneDoc doc(settings, prompter, clock);
    QV_FUZZ_CHECK(doc.LoadDay(date));

    const auto entry = doc.FindSelectedEntry(key);
    if (entry) {
        QV_FUZZ_CHECK(record::Text(entry->line) == key);
        QV_FUZZ_CHECK(entry->list->CurrentText() == entry->line);
        if (entry->accepted)
            QV_FUZZ_CHECK(!record::IsContinuation(entry->line));
    }
    return 0;
}
