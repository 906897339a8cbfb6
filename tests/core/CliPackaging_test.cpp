/*
 * Checks that the packaged texts and the bash completion agree with the command table the parser
 * works from. The manual page, the completion script, the README and the HTML help are read from
 * the source tree and compared with cli::CommandTable, cli::CommonOptions and cli::GlobalUsage.
 * Parts splits the roff page at its headings, and OptionsNamed collects the long options a piece
 * of it names. Completions runs the completion function in a child bash and gathers its replies. A
 * command or option added to the table fails here until every one of these texts carries it.
 */
#include "cli/CommandLine.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

using namespace qv;

namespace {

// Two levels above the build-time test-data folder is taken as the root that packaging/, help/ and
// README.md are read from.
const std::string kSource = std::string(QUORVANE_TEST_DATA) + "/../..";

// A file that cannot be opened inserts nothing, so the result is an empty string rather than an
// error, which is why the manual test asserts its page is non-empty.
std::string ReadSource(const std::string& path) {
    std::ifstream file(kSource + "/" + path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

using Names = std::set<std::string>;

// The options a piece of the manual names: "\-\-dry-run" and the like, unescaped.
Names OptionsNamed(std::string text) {
    // Roff writes a hyphen as backslash-minus, so "\-\-dry-run" becomes "--dry-run" before the
    // pattern below runs.
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    Names names;
    // A name must begin and end with a lowercase letter, so a bare "--" is skipped and
    // "--dir=PATH" yields only "--dir"; the set drops repeats.
    const std::regex option("--([a-z][a-z-]*[a-z])");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it)
        names.insert("--" + (*it)[1].str());
    return names;
}

// The manual page's parts: ".SH NAME" and ".SS name" each start one.
std::map<std::string, std::string> Parts(const std::string& page, const std::string& macro) {
    std::map<std::string, std::string> parts;
    std::string current;
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(".SH ") || line.starts_with(".SS ")) {
            // Any .SH or .SS line ends the current part, but only a heading of the requested macro
            // opens a new one, keyed by the text after the macro and its space ("SS show" gives
            // "show"). Asked for ".SH", a section therefore loses everything from its first .SS
            // on, and a heading that repeats appends to the same entry.
            current = line.starts_with(macro + " ") ? line.substr(4) : "";
            // Creating the entry here lets a heading with no text under it still count as present.
            if (!current.empty())
                parts[current];
        } else if (!current.empty())
            parts[current] += line + "\n";
    }
    return parts;
}

Names CommandOptions(const cli::CommandSpec& command) {
    Names names;
    for (const cli::OptionSpec& option : command.options)
        names.insert(option.name);
    return names;
}

// What bash's completion function offers for `line` (the word being completed at its end).
Names Completions(const std::string& line, const std::string& workingFolder = "/") {
    // The script changes into workingFolder so file replies are relative names, then splits
    // COMP_LINE into COMP_WORDS. A line ending in a space gets an extra empty word, so the word
    // being completed is a new one. For "quorvane-cli add " that gives three words and COMP_CWORD
    // 2. Every step is joined by &&, so a failed cd or source stops the script and shows up as a
    // non-zero pclose status below.
    const std::string script = "cd '" + workingFolder + "' && source '" + kSource +
                               "/packaging/completion/quorvane-cli.bash' && COMP_LINE='" + line +
                               "' && read -ra COMP_WORDS <<< \"$COMP_LINE\" && " +
                               (line.ends_with(" ") ? "COMP_WORDS+=('') && " : "") +
                               "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && _quorvane_cli && "
                               "printf '%s\\n' \"${COMPREPLY[@]}\"";
    test::TempDir scratch;
    scratch.Write("script.sh", script);
    FILE* pipe = ::popen(("bash " + scratch.File("script.sh")).c_str(), "r");
    Names names;
    char buffer[512];
    // Each reply arrives on its own line; the newline is stripped and blank lines are skipped, so
    // an empty COMPREPLY gives an empty set.
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        std::string name = buffer;
        if (!name.empty() && name.back() == '\n')
            name.pop_back();
        if (!name.empty())
            names.insert(name);
    }
    // A failed popen or a failing script is recorded against the line being completed, and
    // whatever was read so far is still returned.
    EXPECT_NE(pipe, nullptr);
    if (pipe != nullptr) {
        EXPECT_EQ(::pclose(pipe), 0) << line;
    }
    return names;
}

} // namespace

TEST(CliManualPage, NamesEveryCommandAndOptionOfTheTableAndNoOther) {
    const std::string page = ReadSource("packaging/man/quorvane-cli.1");
    ASSERT_FALSE(page.empty());
    const auto sections = Parts(page, ".SH");
    for (const char* section : {"SYNOPSIS", "DESCRIPTION", "COMMANDS", "OPTIONS", "OUTPUT",
                                "EXIT STATUS", "ENVIRONMENT", "FILES", "EXAMPLES"})
        EXPECT_EQ(sections.count(section), 1u) << section;

    const auto commands = Parts(page, ".SS");
    Names documented, inTable;
    for (const auto& [name, text] : commands)
        documented.insert(name);
    for (const cli::CommandSpec& command : cli::CommandTable()) {
        inTable.insert(command.name);
        // Each table command needs a bold SYNOPSIS line of its own, exactly ".B quorvane-cli "
        // plus its name.
        EXPECT_NE(sections.at("SYNOPSIS").find(".B quorvane-cli " + command.name + "\n"),
                  std::string::npos)
            << command.name;
        const auto part = commands.find(command.name);
        // A command without a .SS part is skipped here; the set comparison after the loop reports
        // it.
        if (part == commands.end())
            continue;
        // A command's part names exactly its own options: a new one without a word fails here.
        EXPECT_EQ(OptionsNamed(part->second), CommandOptions(command)) << command.name;
    }
    EXPECT_EQ(documented, inTable);

    // --version is expected in OPTIONS beside the common options even though it is not one of
    // them.
    Names common = {"--version"};
    for (const cli::OptionSpec& option : cli::CommonOptions())
        common.insert(option.name);
    // Because Parts cuts a section at its first subsection, only the OPTIONS text before any .SS
    // is compared.
    EXPECT_EQ(OptionsNamed(sections.at("OPTIONS")), common);
    EXPECT_NE(sections.at("ENVIRONMENT").find("QUORVANE_DIR"), std::string::npos);
    for (const char* status : {".B 0\n", ".B 1\n", ".B 2\n"})
        EXPECT_NE(sections.at("EXIT STATUS").find(status), std::string::npos) << status;
}

TEST(CliCompletion, BashOffersTheTablesCommandsAndOptions) {
    // The first word offers every table command plus --help and --version.
    Names commands = {"--help", "--version"};
    for (const cli::CommandSpec& command : cli::CommandTable()) {
        commands.insert(command.name);
        Names options = CommandOptions(command);
        // After a command, "--" offers its own options together with --dir and --help.
        options.insert({"--dir", "--help"});
        EXPECT_EQ(Completions("quorvane-cli " + command.name + " --"), options) << command.name;
    }
    EXPECT_EQ(Completions("quorvane-cli "), commands);
    EXPECT_EQ(Completions("quorvane-cli sh"), Names{"show"});
    // --dir and its value before the command are passed over, so "up" is still completed as a
    // command.
    EXPECT_EQ(Completions("quorvane-cli --dir /tmp up"), Names{"upcoming"});
    EXPECT_EQ(Completions("quorvane-cli add "), (Names{"birthday", "event", "reminder"}));
    EXPECT_EQ(Completions("quorvane-cli add event 3/1 --only-on t"),
              (Names{"today", "tue", "thu"}));
    EXPECT_EQ(Completions("quorvane-cli upcoming --format "), (Names{"lines", "text", "json"}));
    EXPECT_EQ(Completions("quorvane-cli show to"), (Names{"today", "tomorrow"}));

    // Each command offers only the matching file type plus folders, --dir offers folders alone,
    // and notes.txt is never offered.
    test::TempDir files;
    files.Write("anna.vcf", "");
    files.Write("notes.txt", "");
    files.Write("year.ics", "");
    std::filesystem::create_directory(files.File("sub"));
    EXPECT_EQ(Completions("quorvane-cli import-contacts ", files.Path()),
              (Names{"anna.vcf", "sub"}));
    EXPECT_EQ(Completions("quorvane-cli export-ical ", files.Path()), (Names{"sub", "year.ics"}));
    EXPECT_EQ(Completions("quorvane-cli show --dir ", files.Path()), Names{"sub"});
}

TEST(CliReadme, TheCommandLineSectionHoldsTheTablesUsage) {
    const std::string readme = ReadSource("README.md");
    // The closing fence follows the usage directly, so the text is matched only if GlobalUsage
    // ends with its own newline.
    const std::string block = "```\n" + cli::GlobalUsage() + "```\n";
    EXPECT_NE(readme.find(block), std::string::npos)
        << "paste the output of quorvane-cli --help into the README:\n"
        << cli::GlobalUsage();
}

TEST(CliHelpFile, TheCommandLineSectionHoldsTheTablesUsage) {
    std::string usage;
    // &, < and > are written as entities, so the usage matches the page source character for
    // character.
    for (const char c : cli::GlobalUsage()) {
        if (c == '&')
            usage += "&amp;";
        else if (c == '<')
            usage += "&lt;";
        else if (c == '>')
            usage += "&gt;";
        else
            usage += c;
    }
    const std::string page = ReadSource("help/qvhelp.html");
    EXPECT_NE(page.find("<pre><code>" + usage + "</code></pre>"), std::string::npos)
        << "paste the output of quorvane-cli --help into help/qvhelp.html:\n"
        << usage;
}
