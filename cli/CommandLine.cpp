#include "cli/CommandLine.h"

#include "text/Translation.h"

#include <algorithm>

namespace qv::cli {

namespace {

bool IsNumber(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An argument that names an option: "-x" or "--name", but not "-" (standard input) and not "-3"
// (three days back).
bool LooksLikeOption(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-' && !IsNumber(std::string_view(arg).substr(1));
}

const OptionSpec* FindOption(const CommandSpec& command, std::string_view name) {
    for (const auto* list : {&command.options, &CommonOptions()})
        for (const OptionSpec& option : *list)
            if (option.name == name)
                return &option;
    return nullptr;
}

std::string OptionUsage(const OptionSpec& option) {
    return option.valueName.empty() ? option.name : option.name + " " + option.valueName;
}

// The command's name and its arguments, an optional one in brackets: "show [DATE]".
std::string CommandForm(const CommandSpec& command) {
    std::string form = command.name;
    for (const ArgumentSpec& argument : command.arguments)
        form += argument.arity == ArgumentSpec::Arity::One ? " " + argument.name
                                                           : " [" + argument.name + "]";
    return form;
}

// Two columns: the name, then its help, wrapped under the help's column.
void AppendItem(std::string& text, const std::string& name, const std::string& help) {
    constexpr std::size_t kColumn = 24;
    text += "  " + name;
    if (name.size() + 2 >= kColumn)
        text += "\n" + std::string(kColumn, ' ');
    else
        text += std::string(kColumn - 2 - name.size(), ' ');
    for (const char c : help) {
        text += c;
        if (c == '\n')
            text += std::string(kColumn, ' ');
    }
    text += '\n';
}

} // namespace

std::optional<std::string> ParsedArguments::Value(std::string_view name) const {
    const auto found = options.find(name);
    if (found == options.end())
        return std::nullopt;
    return found->second;
}

const std::vector<OptionSpec>& CommonOptions() {
    static const std::vector<OptionSpec> options = {
        {"--dir", "DIR",
         QV_MESSAGE("use DIR as the data folder (else $QUORVANE_DIR, else the\nfolder the desktop "
                    "program is set to)")},
        {"--help", "", QV_MESSAGE("show this help")},
    };
    return options;
}

const CommandSpec* FindCommand(std::string_view name) {
    for (const CommandSpec& command : CommandTable())
        if (command.name == name)
            return &command;
    return nullptr;
}

Checked<ParsedArguments> ParseArguments(const CommandSpec& command,
                                        const std::vector<std::string>& args) {
    using Result = Checked<ParsedArguments>;
    ParsedArguments parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || !LooksLikeOption(arg)) {
            parsed.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string::npos;
        const std::string name = arg == "-h" ? "--help" : arg.substr(0, equals);
        const OptionSpec* option = FindOption(command, name);
        // A command line is visible to every user of the machine (ps, /proc): a password given
        // on it is refused, and an unknown option is named without what follows its "=".
        if (option == nullptr && name.starts_with("--password"))
            return Result::Refused(Tr("a password is never given on the command line; set the "
                                      "PasswordCommand setting, use ~/.netrc, or store it with the "
                                      "desktop program"));
        if (option == nullptr)
            return Result::Refused(TrFormat("unknown option {1}", {name}));
        if (option->valueName.empty() && equals != std::string::npos)
            // Translators: {1} is an option such as --dry-run.
            return Result::Refused(TrFormat("{1} takes no value", {name}));
        if (name == "--help") { // answered before anything else is checked
            parsed.options["--help"] = "";
            return parsed;
        }
        std::string value; // a flag has none
        if (!option->valueName.empty()) {
            if (equals != std::string::npos)
                value = arg.substr(equals + 1);
            else if (i + 1 < args.size())
                value = args[++i];
            if (value.empty())
                // Translators: {1} is an option, {2} the name of its value as the help shows it
                // (DIR, N).
                return Result::Refused(TrFormat("{1} needs {2}", {name, option->valueName}));
        }
        if (!parsed.options.emplace(name, value).second)
            return Result::Refused(TrFormat("{1} given twice", {name}));
    }
    // The arguments given fill the required ones first: what is missing is a required one.
    std::vector<std::string> required;
    for (const ArgumentSpec& argument : command.arguments)
        if (argument.arity == ArgumentSpec::Arity::One)
            required.push_back(argument.name);
    if (parsed.positional.size() < required.size())
        // Translators: {1} is the name of an argument as the help shows it (DATE, TEXT), {2} the
        // command's usage line.
        return Result::Refused(TrFormat("missing {1}; use: {2}",
                                        {required[parsed.positional.size()], UsageLine(command)}));
    if (parsed.positional.size() > command.arguments.size())
        // Translators: {1} is the command's usage line.
        return Result::Refused(TrFormat("too many arguments; use: {1}", {UsageLine(command)}));
    return parsed;
}

std::string UsageLine(const CommandSpec& command) {
    std::string line = "quorvane-cli " + CommandForm(command);
    for (const OptionSpec& option : command.options)
        line += " [" + OptionUsage(option) + "]";
    return line + " [--dir DIR]";
}

std::string GlobalUsage() {
    // Translators: the words in capitals and everything after quorvane-cli stay as they are.
    std::string text = Tr("Usage: quorvane-cli COMMAND [ARGUMENTS] [--dir DIR]\n"
                          "       quorvane-cli COMMAND --help\n"
                          "       quorvane-cli --version\n"
                          "\n"
                          "Reads and changes the Quorvane almanac from the terminal.\n"
                          "\n"
                          "Commands:\n");
    for (const CommandSpec& command : CommandTable())
        AppendItem(text, CommandForm(command), Tr(command.summary.c_str()));
    text += Tr("\nOptions:\n");
    for (const OptionSpec& option : CommonOptions())
        AppendItem(text, OptionUsage(option), Tr(option.help.c_str()));
    AppendItem(text, "--version", Tr("show the version"));
    text += Tr("\nDates: YYYY-MM-DD, MM/DD/YYYY, MM/DD (this year), today, tomorrow,\n"
               "yesterday, +N or -N days from today.\n"
               "Exit status: 0 done or found, 1 nothing found, 2 an error.\n");
    return text;
}

std::string CommandHelp(const CommandSpec& command) {
    // Translators: {1} is the command's usage line ("quorvane-cli show [DATE] ...").
    std::string text = TrFormat("Usage: {1}\n", {UsageLine(command)});
    for (const std::string& form : command.forms)
        text += "       quorvane-cli " + command.name + " " + form + "\n";
    text += "\n" + std::string(Tr(command.description.c_str())) + "\n";
    if (!command.arguments.empty()) {
        text += Tr("\nArguments:\n");
        for (const ArgumentSpec& argument : command.arguments)
            AppendItem(text, argument.name, Tr(argument.help.c_str()));
    }
    text += Tr("\nOptions:\n");
    for (const auto* list : {&command.options, &CommonOptions()})
        for (const OptionSpec& option : *list)
            AppendItem(text, OptionUsage(option), Tr(option.help.c_str()));
    text += Tr("\nExample:\n");
    text += "  " + command.example + "\n";
    return text;
}

} // namespace qv::cli
