#pragma once

#include <optional>
#include <string>

namespace qv {

// Asks the user for the file to send the day to. The desktop program shows a save dialog (which
// asks before an existing file is replaced); tests answer from a script.
class SaveFileChooser {
public:
    virtual ~SaveFileChooser() = default;
    // The full path of the chosen file, or nothing when the user cancelled.
    virtual std::optional<std::string> ChooseSaveFile() = 0;
};

} // namespace qv
