#pragma once

#include "cli/CliContext.h"

namespace qv::cli {

// export-ical [FILE|-] [--dir DIR]: writes the whole almanac as one iCalendar file, or to
// standard output.
int RunExportIcal(std::vector<std::string> args, CliContext& context);

} // namespace qv::cli
