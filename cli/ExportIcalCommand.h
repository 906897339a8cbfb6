#pragma once

#include "cli/CliContext.h"

namespace qv::cli {

// export-ical [FILE|-] [--dir DIR]: writes the whole almanac as one iCalendar file, or to
// standard output.
CommandResult RunExportIcal(const ParsedArguments& arguments, CliContext& context);

} // namespace qv::cli
