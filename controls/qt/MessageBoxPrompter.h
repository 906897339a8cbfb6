/*
 * Implements the Prompter port with modal Qt message boxes whose parent window can be swapped
 * later through SetParent.
 */
#pragma once

#include "ports/Prompter.h"

class QWidget;

namespace qv {

// Questions and messages as message boxes: stop = critical, exclamation = warning.
class MessageBoxPrompter final : public Prompter {
public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    bool AskYesNo(const std::string& question, MessageIcon icon) override;
    bool AskYesNoDefaultNo(const std::string& question, MessageIcon icon) override;
    void ShowMessage(const std::string& text, MessageIcon icon) override;

private:
    bool Ask(const std::string& question, MessageIcon icon, bool yesIsDefault);

    // Null is accepted; it is the constructor's default, and each box is then made without a
    // parent window.
    QWidget* parent_;
};

} // namespace qv
