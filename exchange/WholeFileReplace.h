#pragma once

#include <string>
#include <string_view>

namespace qv {

// Writes `content` to `path` so that the file is either replaced whole or left exactly as it
// was: the content goes into a new file beside it, is flushed to the disk and renamed over it.
// A symbolic link is followed (the link stays). An existing file keeps its mode; a new one gets
// the usual mode for new files. An existing file without any write permission bit, or one this
// user may not write, is refused with EACCES (root too); a folder with EISDIR, anything else
// that is not a regular file with kNotARegularFile. Returns 0 or the errno value of the failure.
int ReplaceWholeFile(const std::string& path, std::string_view content);

} // namespace qv
