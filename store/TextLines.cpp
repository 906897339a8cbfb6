/*
 * Splits a text into views of its lines, one break at a time.
 */
#include "store/TextLines.h"

namespace qv {

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
        lines.push_back(text.substr(pos, end - pos));
        if (end == text.size())
            return lines;
        // CR LF counts as one break, so "a\r\nb" yields two lines, not three.
        pos = end + (text.substr(end).starts_with("\r\n") ? 2 : 1);
    }
}

} // namespace qv
