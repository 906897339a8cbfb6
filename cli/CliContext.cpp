/*
 * Supplies the shared services commands use around the core. It builds the message prefix from the
 * running command's name, and provides a prompter that answers every question with a fixed answer.
 * It also picks the data directory in the order --dir, QUORVANE_DIR, desktop setting, then
 * default. Text bound for a terminal is made harmless, and FinishOutput checks that standard
 * output was written.
 */
#include "cli/CliContext.h"

#include "settings/DataDirectorySetting.h"
#include "store/DataFileAccess.h"
#include "text/Translation.h"

#include <cerrno>
#include <ostream>

namespace qv::cli {

std::string CliContext::Prefix() const {
    return command.empty() ? "quorvane-cli: " : "quorvane-cli " + command + ": ";
}

bool TerminalPrompter::AskYesNo(const std::string& question, MessageIcon) {
    // A question answered No on the user's behalf still tells what prompted it (which file is
    // missing, say): its first line, without the offer that follows.
    if (!answer_)
        err_ << prefix_ << question.substr(0, question.find('\n')) << '\n';
    return answer_;
}

// Indents each continuation line by two spaces so it sits under the prefix: "a\nb" becomes "PREFIX
// a", then "  b". A line break at the very end gets no indent.
void TerminalPrompter::ShowMessage(const std::string& text, MessageIcon) {
    std::string shown = text;
    for (std::size_t at = shown.find('\n'); at != std::string::npos; at = shown.find('\n', at + 1))
        if (at + 1 < shown.size())
            shown.insert(at + 1, "  ");
    err_ << prefix_ << shown << '\n';
}

namespace {
// An empty QUORVANE_DIR counts as unset. An empty --dir never reaches here, because ParseArguments
// refuses an option with an empty value. A missing setting function also counts as unset.
std::optional<std::string> ChosenDirectory(CliContext& context, const ParsedArguments& arguments) {
    if (auto given = arguments.Value("--dir"))
        return given;
    if (context.environment)
        if (auto fromEnvironment = context.environment("QUORVANE_DIR");
            fromEnvironment && !fromEnvironment->empty())
            return fromEnvironment;
    std::string setting = context.dataDirectorySetting ? context.dataDirectorySetting() : "";
    if (!setting.empty())
        return setting;
    return std::nullopt;
}
} // namespace

DataDirectory CommandDirectory(CliContext& context, const ParsedArguments& arguments) {
    // Without a choice, the folder the desktop program makes at its first start.
    return DataDirectory(ChosenDirectory(context, arguments).value_or(DefaultDataDirectory()));
}

bool IsDefaultDirectory(CliContext& context, const ParsedArguments& arguments) {
    return !ChosenDirectory(context, arguments).has_value();
}

// Bytes at or above 0x80 pass unchanged unless they form a C1 control (0xC2 followed by
// 0x80–0x9F). ESC (0x1B) becomes "^" plus 0x1B+0x40, that is "^[". DEL becomes "^?". Tab and line
// break pass as they are.
std::string VisibleControls(std::string_view text) {
    static const char* const kHex = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The bounds check keeps a lone 0xC2 as the last byte from reading past the end; that byte
        // is then copied as it is.
        const bool c1 = byte == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c1) {
            // A C1 control in UTF-8: U+009B, say, starts a terminal sequence as ESC [ does.
            const auto code = static_cast<unsigned char>(text[++i]);
            shown += "\\u00";
            shown += kHex[code >> 4];
            shown += kHex[code & 0xF];
        } else if (byte == 0x7F) {
            shown += "^?";
        } else if (byte < 0x20 && byte != '\t' && byte != '\n') {
            shown += '^';
            shown += static_cast<char>(byte + 0x40);
        } else {
            shown += text[i];
        }
    }
    return shown;
}

std::string ForOutput(const CliContext& context, std::string_view text) {
    return context.outIsTerminal ? VisibleControls(text) : std::string(text);
}

void WriteOut(CliContext& context, std::string_view text) {
    if (context.outIsTerminal)
        context.out << VisibleControls(text);
    else
        context.out << text;
}

CommandResult FinishOutput(CliContext& context, CommandResult result,
                           const std::string& afterChange) {
    // Cleared so that a stale errno is not reported as the cause; if the failed flush sets none,
    // the message carries no reason.
    errno = 0;
    context.out.flush();
    if (context.out.good())
        return result;
    const int error = errno;
    // Translators: {1} is why the output could not be written.
    std::string message =
        error != 0 ? TrFormat("the output could not be written: {1}.", {DescribeError(error)})
                   : std::string(Tr("the output could not be written."));
    // Tells the user that the change was still made even though its report could not be written.
    if (!afterChange.empty())
        message += " " + afterChange;
    return CommandResult::Error(message);
}

} // namespace qv::cli
