/*
 * Shows the entry editor modally for a form, its messages parented to the dialog, and reports
 * whether it closed accepted.
 */
#include "editor/EntryEditorRunner.h"

#include "app/MessageBoxPrompter.h"
#include "editor/CEntryEditorDlg.h"

namespace qv {

bool EntryEditorRunner::Run(EntryEditorForm& form) {
    MessageBoxPrompter prompter;
    CEntryEditorDlg dialog(form, prompter, parent_);
    prompter.SetParent(&dialog);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace qv
