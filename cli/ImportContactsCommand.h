#pragma once

#include "cli/CliContext.h"

namespace qv::cli {

// import-contacts FILE.vcf [--dry-run] [--dir DIR]: adds the birthdays of a vCard file's
// contacts as birthday entries, leaving out those already in the almanac.
CommandResult RunImportContacts(const ParsedArguments& arguments, CliContext& context);

} // namespace qv::cli
