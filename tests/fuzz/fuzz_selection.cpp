// Maps an arbitrary selected text to a key and looks it up in a loaded day.
// Properties: the key is a piece of the selection's first line; a found entry's stored text
// holds the key's characters (both decoded, UTF-8 or Windows-1252 per line) and stands where
// the entry says; an accepted entry is a first line, followed by
// its continuation lines.
#include "dayview/SelectionKey.h"
#include "store/DataDirectory.h"
#include "store/DayLoader.h"
#include "store/RecordLine.h"
#include "store/SelectedEntry.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/TestDoubles.h"
#include "text/TextEncoding.h"

#include <optional>

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputParts parts(data, size);
    const std::string selection = parts.Next();
    const std::string monthContent = parts.Next();

    const std::string key = SelectionKey(selection);
    QV_FUZZ_CHECK(key.find_first_of("\r\n") == std::string::npos);
    const std::string firstLine = selection.substr(0, selection.find_first_of("\r\n"));
    QV_FUZZ_CHECK(firstLine.ends_with(key));

    const CalendarDate date{2024, 2, 29};
    const std::string& dir = fuzz::ScratchDirectory();
    fuzz::WriteFile(dir + "february.qrv", monthContent);
    fuzz::WriteFile(dir + "remind.qrv", monthContent);
    test::ScriptedPrompter prompter;
    const LoadedDay loaded = ReadDay(DataDirectory(dir), date, prompter);
    QV_FUZZ_CHECK(loaded.status == LoadedDay::Status::Loaded);

    const std::optional<SelectedEntry> entry = FindSelectedEntry(loaded.day, key);
    if (entry) {
        QV_FUZZ_CHECK(text::Decode(record::Text(entry->FirstLine())) == text::Decode(key));
        const CLineList* lists[] = {&loaded.day.birthdays, &loaded.day.events,
                                    &loaded.day.reminders, &loaded.day.onlyOn};
        const CLineList& list = *lists[static_cast<std::size_t>(entry->list)];
        QV_FUZZ_CHECK(entry->index + entry->lines.size() <= list.Count());
        for (std::size_t i = 0; i < entry->lines.size(); ++i) {
            QV_FUZZ_CHECK(list[entry->index + i] == entry->lines[i]);
            QV_FUZZ_CHECK(i == 0 || record::IsContinuation(entry->lines[i]));
        }
        if (entry->accepted)
            QV_FUZZ_CHECK(!record::IsContinuation(entry->FirstLine()));
    }
    return 0;
}
