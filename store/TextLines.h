#pragma once

#include <string_view>
#include <vector>

namespace qv {

// Cuts a text into its lines at every line break: CR LF, a lone CR or a lone LF. The breaks
// are removed. A text that ends in a break ends in an empty line, and an empty text is one
// empty line. The views point into `text`.
std::vector<std::string_view> SplitLines(std::string_view text);

} // namespace qv
