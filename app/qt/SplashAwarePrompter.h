#pragma once

#include "ports/Prompter.h"

#include <QPointer>
#include <QWidget>

namespace qv {

// Passes questions and messages on, taking the splash window away first so that it never hides
// a question asked during start-up.
class SplashAwarePrompter final : public Prompter {
public:
    explicit SplashAwarePrompter(Prompter& prompter) : prompter_(prompter) {}
    void SetSplash(QWidget* splash) { splash_ = splash; }

    bool AskYesNo(const std::string& question, MessageIcon icon) override;
    bool AskYesNoDefaultNo(const std::string& question, MessageIcon icon) override;
    void ShowMessage(const std::string& text, MessageIcon icon) override;

private:
    void HideSplash();

    Prompter& prompter_;
    QPointer<QWidget> splash_;
};

} // namespace qv
