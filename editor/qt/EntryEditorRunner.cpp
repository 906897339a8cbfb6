/*
 * Shows the entry editor as a modal dialog whose messages appear in boxes over it; true only when
 * it is accepted.
 */
#include "editor/qt/EntryEditorRunner.h"

#include "controls/qt/MessageBoxPrompter.h"
#include "editor/qt/CEntryEditorDlg.h"

namespace qv {

bool EntryEditorRunner::Run(EntryEditorForm& form) {
    MessageBoxPrompter prompter;
    CEntryEditorDlg dialog(form, prompter, parent_);
    // The message boxes can take the dialog as their parent only once the dialog exists.
    prompter.SetParent(&dialog);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace qv
