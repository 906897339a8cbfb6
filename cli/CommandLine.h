#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::cli {

struct CliContext;

// The exit statuses of every command, as grep has them.
inline constexpr int kStatusDone = 0;         // done, or something found
inline constexpr int kStatusNothingFound = 1; // nothing to list or no matching entry
inline constexpr int kStatusError = 2;        // bad arguments, a file or a write that failed

// What a command gives back: its exit status and, for an error, what to tell the user. The
// message is written once, after "quorvane-cli COMMAND: "; an error whose reason was already
// written on the way has no message.
struct CommandResult {
    int status = kStatusDone;
    std::string message;

    static CommandResult Done() { return {kStatusDone, {}}; }
    static CommandResult NothingFound() { return {kStatusNothingFound, {}}; }
    static CommandResult Error(std::string text = {}) { return {kStatusError, std::move(text)}; }
};

// A value read from the command line, or why it could not be read.
template <class T> class Checked {
public:
    Checked(T value) : value_(std::move(value)) {} // NOLINT(google-explicit-constructor)
    static Checked Refused(const std::string& why) {
        Checked result;
        result.error_ = why;
        return result;
    }
    bool Ok() const { return value_.has_value(); }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }
    const std::string& Error() const { return error_; }

private:
    Checked() = default;
    std::optional<T> value_;
    std::string error_;
};

// One option of a command: "--name VALUE" (or "--name=VALUE"), or a flag without a value.
struct OptionSpec {
    std::string name;      // with its dashes: "--dir"
    std::string valueName; // empty for a flag
    std::string help;
};

// One positional argument of a command.
struct ArgumentSpec {
    enum class Arity { One, Optional };
    std::string name;
    Arity arity = Arity::One;
    std::string help;
};

// What the parser read from a command's arguments.
struct ParsedArguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string, std::less<>> options; // name -> value ("" for a flag)

    bool Has(std::string_view name) const { return options.find(name) != options.end(); }
    std::optional<std::string> Value(std::string_view name) const;
};

using RunCommand = CommandResult (*)(const ParsedArguments& arguments, CliContext& context);

// One row of the command table: everything the parser, the help texts, the completion and the
// manual page know of a command.
struct CommandSpec {
    std::string name;
    std::string summary; // one line for the global usage
    std::vector<ArgumentSpec> arguments;
    std::vector<OptionSpec> options; // --dir and --help are added to every command
    std::vector<std::string> forms;  // further usage lines, when the arguments vary
    std::string description;         // what it does, for its --help
    std::string example;
    RunCommand run = nullptr;
};

// Every command of the tool, in the order the usage lists them.
const std::vector<CommandSpec>& CommandTable();
const CommandSpec* FindCommand(std::string_view name);
// The options every command takes, after its own.
const std::vector<OptionSpec>& CommonOptions();

// Reads a command's arguments by its table row. Options may come anywhere before "--"; every
// argument after "--" is positional, whatever it begins with. A lone "-" and "-N" (a number of
// days back) are positional too. "--help" is left for the caller as the flag "--help".
Checked<ParsedArguments> ParseArguments(const CommandSpec& command,
                                        const std::vector<std::string>& args);

// "Usage: ..." of the whole tool, and the help of one command.
std::string GlobalUsage();
std::string CommandHelp(const CommandSpec& command);
// "quorvane-cli NAME ARG [ARG]..." as its usage line shows it.
std::string UsageLine(const CommandSpec& command);

} // namespace qv::cli
