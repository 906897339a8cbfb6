/*
 * Reads the command line in two passes. WithoutToolkitOptions first drops the options the GUI
 * toolkit handles itself, so that Parse, which refuses anything it does not know, sees only the
 * program's own options and at most one file. Both treat "--" as the end of options: every
 * argument after it is kept as is and counts as a file name. Parse stops at the first help,
 * version or unknown option, so nothing after one is looked at.
 */
#include "app/ProgramArguments.h"

#include "text/Translation.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace qv {

namespace {
// The toolkit's own options, by one dash or two: those that take a value, then the flags.
constexpr std::array<std::string_view, 17> kToolkitValueOptions = {"platform",
                                                                   "platformpluginpath",
                                                                   "platformtheme",
                                                                   "plugin",
                                                                   "qwindowgeometry",
                                                                   "qwindowtitle",
                                                                   "qwindowicon",
                                                                   "session",
                                                                   "display",
                                                                   "geometry",
                                                                   "name",
                                                                   "title",
                                                                   "visual",
                                                                   "style",
                                                                   "stylesheet",
                                                                   "qmljsdebugger",
                                                                   "im"};
constexpr std::array<std::string_view, 6> kToolkitFlags = {"reverse", "widgetcount", "nograb",
                                                           "dograb",  "sync",        "cmap"};
} // namespace

std::vector<std::string>
ProgramArguments::WithoutToolkitOptions(const std::vector<std::string>& args) {
    std::vector<std::string> kept;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Non-options, a lone "-" and everything after "--" are kept unchanged.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            kept.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            // Kept so that Parse also knows the options have ended.
            kept.push_back(arg);
            continue;
        }
        // One or two dashes are both accepted: "-style" and "--style" match alike.
        std::string_view name = std::string_view(arg).substr(arg[1] == '-' ? 2 : 1);
        const auto equals = name.find('=');
        const bool inlineValue = equals != std::string_view::npos;
        // For example "--platform=offscreen" gives the name "platform" with an inline value.
        name = name.substr(0, equals);
        const auto is = [&](const auto& list) {
            return std::find(list.begin(), list.end(), name) != list.end();
        };
        // A value option goes with its value: "-style fusion" drops two arguments,
        // "--style=fusion" one; when the option is last, ++i simply ends the loop.
        if (is(kToolkitValueOptions)) {
            if (!inlineValue)
                ++i; // its value
        } else if (!is(kToolkitFlags) || inlineValue) {
            kept.push_back(arg);
        }
    }
    return kept;
}

ProgramArguments ProgramArguments::Parse(const std::vector<std::string>& args) {
    ProgramArguments result;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        // Help and version return at once, so "--help --bogus" prints the help while "--bogus
        // --help" is an error.
        if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            result.action = Action::Help;
            return result;
        }
        if (!optionsEnded && (arg == "--version" || arg == "-v")) {
            result.action = Action::Version;
            return result;
        }
        if (!optionsEnded && arg == "--demo") {
            result.demo = true;
            continue;
        }
        if (!optionsEnded && arg == "--new-window") {
            result.newWindow = true;
            continue;
        }
        // Unlike help and version, --notify keeps reading, so later arguments can still turn it
        // into an error.
        if (!optionsEnded && arg == "--notify") {
            result.action = Action::Notify;
            continue;
        }
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Only before "--"; a lone "-" is too short to be an option and becomes the file.
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            result.action = Action::Error;
            result.error = TrFormat("unknown option '{1}'", {arg});
            return result;
        }
        // A second file is refused, and so is any file that comes after --notify.
        if (!result.file.empty() || result.action == Action::Notify) {
            result.error = result.action == Action::Notify ? Tr("--notify opens no file")
                                                           : Tr("only one file can be opened");
            result.action = Action::Error;
            return result;
        }
        result.file = arg;
    }
    // Checked after the loop because the two options may come in either order.
    if (result.action == Action::Notify && result.newWindow) {
        result.action = Action::Error;
        result.error = Tr("--notify opens no window");
    }
    return result;
}

} // namespace qv
