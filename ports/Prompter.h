#pragma once

#include <string>

namespace qv {

// Stop marks an error; a question the user may answer either way takes Question.
enum class MessageIcon { None, Stop, Exclamation, Information, Question };

// Asks the user and tells the user things; the desktop program shows message boxes, the
// command-line tool writes to the terminal, tests script the answers.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual bool AskYesNo(const std::string& question, MessageIcon icon) = 0;
    // A question whose Yes cannot be undone (a deletion): a message box offers No as the
    // default button, so that Enter keeps the data.
    virtual bool AskYesNoDefaultNo(const std::string& question, MessageIcon icon) {
        return AskYesNo(question, icon);
    }
    virtual void ShowMessage(const std::string& text, MessageIcon icon) = 0;
};

} // namespace qv
