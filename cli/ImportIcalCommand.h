#pragma once

#include "cli/CliContext.h"

namespace qv::cli {

// import-ical FILE.ics [--dry-run] [--dir DIR]: adds the events of an iCalendar file that the
// almanac can show on exactly their days, leaving out those already in the almanac and listing
// the others with the reason each is skipped.
CommandResult RunImportIcal(const ParsedArguments& arguments, CliContext& context);

} // namespace qv::cli
