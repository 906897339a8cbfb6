#pragma once

#include "ports/Clock.h"
#include "ports/Prompter.h"
#include "ports/SettingsStore.h"
#include "store/DataDirectory.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qv::cli {

// Everything a command touches outside the core, so that tests can run commands in-process.
struct CliContext {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    const Clock& clock;
    // The settings store, opened on first use (the desktop program's settings file).
    std::function<std::unique_ptr<SettingsStore>()> openSettings;
};

// Answers every question with a fixed answer and writes messages to the error stream; a
// question answered No is shown by its first line.
class TerminalPrompter final : public Prompter {
public:
    TerminalPrompter(std::ostream& err, bool answer) : err_(err), answer_(answer) {}
    bool AskYesNo(const std::string& question, MessageIcon icon) override;
    void ShowMessage(const std::string& text, MessageIcon icon) override;

private:
    std::ostream& err_;
    bool answer_;
};

// Takes "--dir DIR" (or "--dir=DIR") out of `args`. Returns false, with a message in `error`,
// when it is malformed.
bool TakeDirectoryOption(std::vector<std::string>& args, std::optional<std::string>& directory,
                         std::string& error);

// The arguments of a command whose only option is "--dir DIR" and which otherwise takes texts.
struct TextArguments {
    std::optional<std::string> directory;
    std::vector<std::string> texts;
};
// Options come before "--"; everything after it is taken as it is (a text may begin with '-').
// Returns false, with a message in `error`, for a malformed --dir or an unknown option.
bool SplitTextArguments(std::vector<std::string> args, TextArguments& result, std::string& error);

// The data directory of a command: --dir, else the desktop program's setting, else the per-user
// folder the desktop program makes at its first start (~/.local/share/Quorvane/).
DataDirectory CommandDirectory(CliContext& context, const std::optional<std::string>& directory);

} // namespace qv::cli
