#include "cli/CliContext.h"

#include <filesystem>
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

int DirectoryOverride::GetInt(const std::string& section, const std::string& key,
                              int fallback) const {
    return stored_ ? stored_->GetInt(section, key, fallback) : fallback;
}

std::string DirectoryOverride::GetString(const std::string& section, const std::string& key,
                                         const std::string& fallback) const {
    if (directory_ && section == settings::kConfig && key == settings::kDataDirectory)
        return *directory_;
    std::string value = stored_ ? stored_->GetString(section, key, fallback) : fallback;
    if (section == settings::kConfig && key == settings::kDataDirectory && value.empty()) {
        std::error_code error;
        value = std::filesystem::current_path(error).string();
    }
    return value;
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
        } else if (args[i].rfind("--dir=", 0) == 0) {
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

std::unique_ptr<SettingsStore> OpenCommandSettings(CliContext& context,
                                                   const std::optional<std::string>& directory) {
    std::unique_ptr<SettingsStore> stored;
    if (!directory)
        stored = context.openSettings();
    return std::make_unique<DirectoryOverride>(std::move(stored), directory);
}

} // namespace qv::cli
