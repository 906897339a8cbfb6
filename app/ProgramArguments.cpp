#include "app/ProgramArguments.h"

namespace qv {

ProgramArguments ProgramArguments::Parse(const std::vector<std::string>& args) {
    ProgramArguments result;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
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
        if (!optionsEnded && arg == "--notify") {
            result.action = Action::Notify;
            continue;
        }
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            result.action = Action::Error;
            result.error = "unknown option '" + arg + "'";
            return result;
        }
        if (!result.file.empty() || result.action == Action::Notify) {
            result.error = result.action == Action::Notify ? "--notify opens no file"
                                                           : "only one file can be opened";
            result.action = Action::Error;
            return result;
        }
        result.file = arg;
    }
    return result;
}

} // namespace qv
