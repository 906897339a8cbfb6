#include "cli/CliContext.h"

#include "settings/DataDirectorySetting.h"

#include <ostream>

namespace qv::cli {

bool TerminalPrompter::AskYesNo(const std::string& question, MessageIcon) {
    // A question answered No on the user's behalf still tells what prompted it (which file is
    // missing, say): its first line, without the offer that follows.
    if (!answer_)
        err_ << question.substr(0, question.find('\n')) << '\n';
    return answer_;
}

void TerminalPrompter::ShowMessage(const std::string& text, MessageIcon) {
    err_ << text << '\n';
}

bool TakeDirectoryOption(std::vector<std::string>& args, std::optional<std::string>& directory,
                         std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string value;
        std::size_t consumed = 0;
        if (args[i] == "--dir") {
            if (i + 1 >= args.size()) {
                error = "--dir needs a directory";
                return false;
            }
            value = args[i + 1];
            consumed = 2;
        } else if (args[i].starts_with("--dir=")) {
            value = args[i].substr(6);
            consumed = 1;
        } else {
            continue;
        }
        if (value.empty()) {
            error = "--dir needs a directory";
            return false;
        }
        if (directory) {
            error = "--dir given twice";
            return false;
        }
        directory = value;
        args.erase(args.begin() + static_cast<long>(i),
                   args.begin() + static_cast<long>(i + consumed));
        --i;
    }
    return true;
}

bool SplitTextArguments(std::vector<std::string> args, TextArguments& result, std::string& error) {
    std::vector<std::string> options;
    bool optionsEnded = false;
    for (std::string& arg : args) {
        if (!optionsEnded && arg == "--")
            optionsEnded = true;
        else
            (optionsEnded ? result.texts : options).push_back(std::move(arg));
    }
    if (!TakeDirectoryOption(options, result.directory, error))
        return false;
    for (const std::string& arg : options) {
        if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        }
    }
    result.texts.insert(result.texts.begin(), options.begin(), options.end());
    return true;
}

DataDirectory CommandDirectory(CliContext& context, const std::optional<std::string>& directory) {
    if (directory)
        return DataDirectory(*directory);
    const std::unique_ptr<SettingsStore> stored = context.openSettings();
    std::string value = stored ? StoredDataDirectory(*stored) : "";
    // Without a setting, the folder the desktop program makes at its first start.
    if (value.empty())
        value = DefaultDataDirectory();
    return DataDirectory(value);
}

} // namespace qv::cli
