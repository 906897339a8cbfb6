#include "tests/support/CliRun.h"

#include "cli/CliApp.h"
#include "cli/IniSettingsReader.h"
#include "tests/support/TestDoubles.h"

#include <sstream>

namespace qv::test {

CliRun RunCli(std::vector<std::string> args, const std::string& settingsFile,
              const std::string& input, CalendarDate today) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const FixedClock clock(today);
    cli::CliContext context{in, out, err, clock,
                            [&] { return std::make_unique<IniSettingsReader>(settingsFile); }};
    const int status = cli::RunCli(std::move(args), context);
    return {status, out.str(), err.str()};
}

} // namespace qv::test
