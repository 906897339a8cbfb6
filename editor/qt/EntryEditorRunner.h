#pragma once

#include "ports/EntryEditorPort.h"

class QWidget;

namespace qv {

// Runs the entry editor as a modal dialog over `parent`, with message boxes for its messages.
class EntryEditorRunner final : public EntryEditorPort {
public:
    explicit EntryEditorRunner(QWidget* parent = nullptr) : parent_(parent) {}
    bool Run(EntryEditorForm& form) override;

private:
    QWidget* parent_;
};

} // namespace qv
