#pragma once

#include <string>

namespace qv {

enum class MessageIcon { None, Stop, Exclamation, Information };

// Asks the user and tells the user things; the desktop program shows message boxes, the
// command-line tool writes to the terminal, tests script the answers.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual bool AskYesNo(const std::string& question, MessageIcon icon) = 0;
    virtual void ShowMessage(const std::string& text, MessageIcon icon) = 0;
};

} // namespace qv
