#pragma once

#include "editor/EntryEditorForm.h"
#include "store/CalendarDate.h"
#include "store/EntryWriter.h"
#include "store/LineWriter.h"
#include "store/LocatedEntry.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class CQuorvaneDoc;
class DateBarPort;
class EntryEditorPort;
class LineReader;
class SaveFileChooser;

// The day view's commands on stored entries: edit or create the selected entry in the editor,
// delete it, and send the day to a file. They work on the document's loaded day and reach the
// user through the document's view and prompter and the ports given here.
class EntryOperations {
public:
    struct Ports {
        EntryEditorPort* editor = nullptr;      // needed by EditSelectedEntry
        DateBarPort* dateBar = nullptr;         // optional: shows the date of a written entry
        SaveFileChooser* saveChooser = nullptr; // needed by SendToFile
        std::function<bool()> confirmDelete;    // ask before deleting; asks when unset
        const FileOps* fileOps = nullptr;       // the system's calls when unset
    };

    EntryOperations(CQuorvaneDoc& doc, Ports ports);

    // Opens the editor on the selected entry, or on a new birthday of the displayed date when
    // nothing is selected, and stores what it returns: the edited entry in place of the old one
    // (in the file of its new kind and month), or, after the editor's Delete, nothing in its
    // place. Reloads the day and selects the edited text when it belongs to the displayed day.
    // 0 when something failed and the user is still to be told; 1 otherwise (also for a
    // cancelled editor and a refused selection, whose message has been shown).
    int EditSelectedEntry();

    // Asks first when the confirm-delete setting is on; removes the selected entry's lines from
    // the file it was read from, reloads the day and scrolls back. 1 when removed.
    int DeleteSelectedEntry();

    // Asks for a file and writes the day's export text to it with CR LF line ends. False when
    // cancelled or when nothing could be written (the user has been told why).
    bool SendToFile();

    // Copies `source` to `out` without the first entry whose first line is `firstLine` (that
    // line and the continuation lines of its head right after it). Every other line is copied
    // in order; empty lines, which no data file should hold, are dropped. The removed lines go
    // to `removed` when given. False when a write failed.
    static bool RemoveEntryFromFile(LineReader& source, LineWriter& out, std::string_view firstLine,
                                    std::vector<std::string>* removed = nullptr);

    // The editor's inputs for the entry on the cursor of `located`'s list (joined text, dates,
    // rules); for a new entry when `located` is null. `displayed` gives the preset dates.
    static EntryEditorFields PrefillFields(const LocatedEntry* located,
                                           const CalendarDate& displayed);

    // The text searched for in the view after a write: the collected text's lines up to the
    // first empty one, joined as the day text shows continuation lines ("\r\n\t\t").
    static std::string FindText(std::string_view collectedText);

    // The entry the editor's validated fields describe, with heads built from the numbers; its
    // date is formed in `displayedYear` and normalised (30 February gives 2 March). No date for
    // an any-month reminder. Nothing for a kind other than 0..2.
    struct EditedEntry {
        NewEntry entry;
        std::optional<CalendarDate> date;
    };
    static std::optional<EditedEntry> ComposeEditedEntry(const EntryEditorFields& fields,
                                                         const std::vector<std::string>& textLines,
                                                         int displayedYear);

    // What the last DeleteSelectedEntry removed, and from which file.
    const std::vector<std::string>& RemovedLines() const { return removedLines_; }
    const std::string& RemovedFrom() const { return removedFrom_; }

    // The errno value of the last change whose folder could not be flushed to the disk after it
    // was written (the user has been told); 0 when the last change was flushed.
    int SyncError() const { return syncError_; }

    // The view's first visible line saved at the start of an edit or delete, 0 after its reload.
    int SavedFirstVisibleLine() const { return savedFirstVisibleLine_; }

    static constexpr const char* kSelectWholeLineText =
        "Please select at least the whole first line of a date entry";
    static constexpr const char* kConfirmDeleteText =
        "Are you sure you want to delete current Item";

private:
    enum class Outcome { Done, Declined, NotFound, Failed };
    struct FileChange {
        Outcome outcome = Outcome::Failed;
        int error = 0;
    };

    std::string CaptureView();
    // Opens the data file (offering to create a missing one) and rewrites it.
    FileChange ChangeFile(const std::string& path, bool monthFile,
                          const std::function<bool(LineReader&, LineWriter&)>& transform);
    FileChange WriteEdited(const EditedEntry& edited, const std::string& replacedFirstLine,
                           std::string& path);
    FileChange RemoveEntry(const std::string& path, const std::string& firstLine,
                           std::vector<std::string>& removed);
    std::string MonthFilePath(int month) const;
    bool IsDataFile(const std::string& path) const;
    void ReportSaveFailure(const std::string& path, int error);

    CQuorvaneDoc& doc_;
    Ports ports_;
    int savedFirstVisibleLine_ = 0;
    std::vector<std::string> removedLines_;
    std::string removedFrom_;
    int syncError_ = 0;
};

} // namespace qv
