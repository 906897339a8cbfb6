// Runs the day view's edit on real files, as the desktop program does when the user selects an
// entry, chooses "Edit Item", types a new text and presses OK (or presses the editor's Delete),
// so that the fault tests can run the edit path under the same faults as the command-line tool.
//
//   fault_edit DIR YYYY-MM-DD SELECTION NEWTEXT    edit the selected entry to NEWTEXT
//   fault_edit DIR YYYY-MM-DD SELECTION --delete   delete it with the editor's Delete
//
// Messages go to standard error, as the message boxes would show them; missing files are not
// created. Exit status: 0 when the edit was stored, 1 when it failed (after the message the date
// bar shows then), 2 for a wrong command line.
#include "cli/CliArguments.h"
#include "dayview/DayDisplay.h"
#include "editor/EntryEditorForm.h"
#include "editor/EntryOperations.h"
#include "ports/EntryEditorPort.h"
#include "ports/Prompter.h"
#include "store/CQuorvaneDoc.h"
#include "store/EntryWriter.h"
#include "tests/support/TestDoubles.h"

#include <cstdio>
#include <iostream>
#include <string>

using namespace qv;

namespace {

class StderrPrompter final : public Prompter {
public:
    bool AskYesNo(const std::string& question, MessageIcon) override {
        std::cerr << question << " [answered No]\n";
        return false;
    }
    void ShowMessage(const std::string& text, MessageIcon) override {
        std::cerr << text << '\n';
        ++messages;
    }
    int messages = 0;
};

// The user in the editor: types the new text and presses OK, or presses Delete.
class TypingEditor final : public EntryEditorPort {
public:
    TypingEditor(std::string text, bool remove) : text_(std::move(text)), delete_(remove) {}
    bool Run(EntryEditorForm& form) override {
        form.Open();
        form.EditText();
        const std::vector<std::string> lines{text_};
        return (delete_ ? form.PressDelete(lines) : form.PressOk(lines)).close;
    }

private:
    std::string text_;
    bool delete_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: fault_edit DIR YYYY-MM-DD SELECTION NEWTEXT|--delete\n";
        return 2;
    }
    const auto date = cli::ReadDayArgument(argv[2], CalendarDate{2026, 1, 1});
    if (!date.Ok()) {
        std::cerr << "fault_edit: not a date: " << argv[2] << '\n';
        return 2;
    }
    const std::string newText = argv[4];
    const bool remove = newText == "--delete";

    StderrPrompter prompter;
    test::FixedClock clock(*date);
    test::RecordingView view;
    CQuorvaneDoc doc(prompter, clock);
    doc.SetDirectory(DataDirectory(argv[1]));
    doc.AttachView(&view);
    if (!ShowDay(doc, *date)) {
        std::cerr << "fault_edit: the day could not be loaded\n";
        return 1;
    }

    TypingEditor editor(remove ? std::string() : newText, remove);
    EntryOperations::Ports ports;
    ports.editor = &editor;
    ports.confirmDelete = [] { return false; }; // the editor's Delete goes ahead at once
    EntryOperations operations(doc, ports);
    const int messagesBefore = prompter.messages;
    const EntryChange change = operations.EditSelectedEntry(argv[3]);
    if (change.Failed()) {
        prompter.ShowMessage(kNoChangesText, MessageIcon::None); // as the date bar's handler
        return 1;
    }
    // A refused selection, whose message has been shown, is not an edit.
    return change.outcome == EntryChange::Outcome::Refused || prompter.messages != messagesBefore
               ? 1
               : 0;
}
