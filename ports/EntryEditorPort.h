#pragma once

namespace qv {

class EntryEditorForm;

// Runs the entry editor for the core. The caller fills `form.fields` (and sets the replaced
// first line when an entry is edited), runs the editor, then reads the outcome from the form:
// Applied(), Error(), Deleted(), CollectedText() and the validated fields.
class EntryEditorPort {
public:
    virtual ~EntryEditorPort() = default;
    // Opens the editor on `form` (calling form.Open(), which fills the boxes from the fields)
    // and waits until the user closes it. True when it was closed with OK or Delete, false for
    // Cancel.
    virtual bool Run(EntryEditorForm& form) = 0;
};

} // namespace qv
