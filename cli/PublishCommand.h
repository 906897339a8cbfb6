#pragma once

#include "cli/CliContext.h"

namespace qv::cli {

// publish [--to URL] [--user NAME] [--dry-run] [--ca-file FILE] [--dir DIR]: makes a CalDAV
// calendar hold exactly the almanac's events. Exit status 0, or 2 with a message when the
// server cannot be reached or refuses.
int RunPublish(std::vector<std::string> args, CliContext& context);

} // namespace qv::cli
