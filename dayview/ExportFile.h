#pragma once

#include "store/LineWriter.h"

#include <string>
#include <string_view>

namespace qv {

// Writes a text with LF line breaks to `path` as a text file: every LF becomes CR LF. An
// existing file is replaced in full. Returns 0, or the errno value of the first failure (the
// file may then be incomplete).
int WriteExportFile(const std::string& path, std::string_view text,
                    const FileOps& ops = SystemFileOps());

} // namespace qv
