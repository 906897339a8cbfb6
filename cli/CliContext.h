#pragma once

#include "cli/CommandLine.h"
#include "ports/Clock.h"
#include "ports/Prompter.h"
#include "store/DataDirectory.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace qv::cli {

// Everything a command touches outside the core, so that tests can run commands in-process.
struct CliContext {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    const Clock& clock;
    // The data folder the desktop program is set to, read on first use; empty when unset.
    std::function<std::string()> dataDirectorySetting;
    // An environment variable, or nothing when it is not set.
    std::function<std::optional<std::string>(const char* name)> environment;
    // Standard output is a terminal: control characters from data files are then shown as
    // signs instead of being sent to the terminal, which would obey them.
    bool outIsTerminal = false;
    // The running command's name, for the messages' prefix.
    std::string command;
    // One value of the desktop program's settings file (section, key), read on first use;
    // empty when unset or when there is no such function.
    std::function<std::string(const std::string& section, const std::string& key)> setting;

    // "quorvane-cli COMMAND: ", the beginning of every message of the running command.
    std::string Prefix() const;
};

// Answers every question with a fixed answer and writes messages to the error stream after the
// command's prefix; a question answered No is shown by its first line.
class TerminalPrompter final : public Prompter {
public:
    TerminalPrompter(const CliContext& context, bool answer)
        : err_(context.err), prefix_(context.Prefix()), answer_(answer) {}
    bool AskYesNo(const std::string& question, MessageIcon icon) override;
    void ShowMessage(const std::string& text, MessageIcon icon) override;

private:
    std::ostream& err_;
    std::string prefix_;
    bool answer_;
};

// The data directory of a command: --dir, else $QUORVANE_DIR, else the desktop program's
// setting, else the per-user folder the desktop program makes at its first start
// (~/.local/share/Quorvane/).
DataDirectory CommandDirectory(CliContext& context, const ParsedArguments& arguments);
// True when the directory came from nowhere but the default (no --dir, environment or setting).
bool IsDefaultDirectory(CliContext& context, const ParsedArguments& arguments);

// Text from data or contact files as it goes to standard output: byte for byte to a file or
// pipe; to a terminal, control characters other than tab and line break are shown as signs
// ("^[" for ESC, "\u009b" for a C1 control), so a data file cannot retitle or clear it.
std::string ForOutput(const CliContext& context, std::string_view text);
// Writes `text` to standard output the same way, without a copy when it goes out as it is.
void WriteOut(CliContext& context, std::string_view text);
// How much listed text a command holds before it writes it out.
inline constexpr std::size_t kOutputChunk = std::size_t{64} * 1024;
std::string VisibleControls(std::string_view text);

// Writes the standard output through and tells whether it all arrived. A failed write is an
// error of the command: `afterChange` says what was already changed all the same.
CommandResult FinishOutput(CliContext& context, CommandResult result,
                           const std::string& afterChange = {});

} // namespace qv::cli
