/*
 * Wraps another prompter: each of its three calls hides the splash first, then passes the question
 * or message on and returns whatever the wrapped prompter answers.
 */
#include "app/qt/SplashAwarePrompter.h"

namespace qv {

void SplashAwarePrompter::HideSplash() {
    // splash_ is a QPointer, so it reads null once the splash widget is deleted; a splash already
    // hidden is left alone.
    if (splash_ != nullptr && splash_->isVisible())
        splash_->hide();
}

bool SplashAwarePrompter::AskYesNo(const std::string& question, MessageIcon icon) {
    HideSplash();
    return prompter_.AskYesNo(question, icon);
}

bool SplashAwarePrompter::AskYesNoDefaultNo(const std::string& question, MessageIcon icon) {
    HideSplash();
    return prompter_.AskYesNoDefaultNo(question, icon);
}

void SplashAwarePrompter::ShowMessage(const std::string& text, MessageIcon icon) {
    HideSplash();
    prompter_.ShowMessage(text, icon);
}

} // namespace qv
