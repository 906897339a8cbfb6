#pragma once

#include "editor/EntryEditorForm.h"
#include "store/CalendarDate.h"
#include "store/EntryReplacement.h"
#include "store/EntryWriter.h"
#include "store/LineWriter.h"
#include "store/SelectedEntry.h"
#include "text/Translation.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class CQuorvaneDoc;
class DateBarPort;
class EntryEditorPort;
class SaveFileChooser;

// What an edit or a delete of the selected entry did.
struct EntryChange {
    enum class Outcome {
        Done,      // the data file was changed (an edit: by OK, Delete or the editor's Apply)
        Cancelled, // the editor was cancelled, the delete not confirmed or a wait for another
                   // program given up: nothing changed
        NotFound,  // the entry was no longer in its data file: nothing changed
        Refused,   // the selection names no entry's first line (the user has been told)
        Declined,  // a missing data file was not created: nothing changed
        Failed,    // nothing changed because something failed (see `error`)
    };
    Outcome outcome = Outcome::Failed;
    int error = 0;     // errno of a failed file change; 0 when there is none
    int syncError = 0; // done, but the folder could not be flushed (the user has been told)
    std::string path;  // the data file that was changed or was to be
    std::vector<std::string> removedLines; // the lines a delete took out, in file order

    // Declined or failed: the change the user asked for was not made.
    bool Failed() const { return outcome == Outcome::Declined || outcome == Outcome::Failed; }
};

// The day view's commands on stored entries: edit or create the selected entry in the editor,
// delete it, and send the day to a file. They work on the document's current day, show the
// reloaded day in the document's view (when there is one) and reach the user through the
// document's prompter and the ports given here.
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

    // Opens the editor on the entry whose first line `selectedText` names, or on a new birthday
    // of the displayed date when nothing is selected, and stores what it returns: the edited
    // entry in place of the old one (in the file of its new kind and month), or, after the
    // editor's Delete, nothing in its place. Reloads the day and selects the edited text when it
    // belongs to the displayed day. A save failure has been shown; a declined or failed change
    // is still to be reported by the caller.
    EntryChange EditSelectedEntry(std::string_view selectedText);

    // Asks first when the confirm-delete setting is on; removes the entry whose first line
    // `selectedText` names from the file it was read from, reloads the day and scrolls back.
    // Refusals and failures have been shown to the user.
    EntryChange DeleteSelectedEntry(std::string_view selectedText);

    // Asks for a file and writes the day's export text to it with CR LF line ends. False when
    // cancelled or when nothing could be written (the user has been told why).
    bool SendToFile();

    // The editor's inputs for `selected` (joined text, dates, rules); for a new entry when it is
    // null. `displayed` gives the preset dates.
    static EntryEditorFields PrefillFields(const SelectedEntry* selected,
                                           const CalendarDate& displayed);

    // The text searched for in the view after a write: the collected text's lines up to the
    // first empty one, joined as the day text shows continuation lines ("\r\n\t\t").
    static std::string FindText(std::string_view collectedText);

    // The entry the editor's validated fields describe, with heads built from the numbers; its
    // date is the one it has in `displayedYear`: none for 29 February in another year, nor for
    // an any-month reminder.
    struct EditedEntry {
        NewEntry entry;
        std::optional<CalendarDate> date;
    };
    static EditedEntry ComposeEditedEntry(const EntryEditorFields& fields,
                                          const std::vector<std::string>& textLines,
                                          int displayedYear);

    // The catalog's key of the message; Tr() gives it in the user's language where shown.
    static constexpr const char* kSelectWholeLineText =
        QV_MESSAGE("Please select at least the whole first line of a date entry");

private:
    // The view's first visible line, to scroll back to after the reload; 0 without a view.
    int FirstVisibleLine() const;
    const FileOps& Ops() const;
    // Stores what the editor's OK or Delete confirmed: the edited entry in place of the old one
    // (which leaves its old file when the entry moved to another), or the deletion. An edit
    // that gives back `storedLines`, the entry's lines as read, writes nothing. Failures are
    // shown through the editor's prompter.
    EntryChange StoreEdit(EntryEditorForm& form, StoredPlace oldPlace,
                          const std::vector<std::string>& storedLines,
                          const CalendarDate& displayed, std::optional<CalendarDate>& newDate,
                          std::string& findText);
    // Shows the reloaded day scrolled back to `firstVisibleLine`.
    void ReloadAndScroll(const CalendarDate& date, int firstVisibleLine);

    CQuorvaneDoc& doc_;
    Ports ports_;
};

} // namespace qv
