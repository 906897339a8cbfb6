/*
 * Runs the command-line tool inside the test process. Standard input, output and error are string
 * streams, and today comes from a fixed clock. Settings are read from the given file, and
 * environment lookups are answered only from the setting's map, so real variables are never seen.
 * The status and the text written to both output streams come back in one CliRun.
 */
#include "tests/support/CliRun.h"

#include "cli/CliApp.h"
#include "cli/IniSettingsReader.h"
#include "tests/support/TestDoubles.h"

#include <sstream>

namespace qv::test {

CliRun RunCli(std::vector<std::string> args, const std::string& settingsFile,
              const std::string& input, CalendarDate today, const CliSetting& setting) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const FixedClock clock(today);
    // The settings reader is given the same error stream whose text ends up in the result's err.
    SettingsFile settings(settingsFile, err);
    cli::CliContext context{in,
                            out,
                            err,
                            clock,
                            [&] { return settings.DataDirectory(); },
                            [&](const char* name) -> std::optional<std::string> {
                                const auto found = setting.environment.find(name);
                                if (found == setting.environment.end())
                                    return std::nullopt;
                                return found->second;
                            },
                            setting.terminal,
                            {},
                            [&](const std::string& section, const std::string& key) {
                                return settings.Value(section, key);
                            }};
    const int status = cli::RunCli(std::move(args), context);
    return {status, out.str(), err.str()};
}

} // namespace qv::test
