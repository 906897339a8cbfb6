/*
 * Reduces a selection to the stored text of its first line by cutting off the line break, the
 * leading blanks and the display's prefix.
 */
#include "dayview/SelectionKey.h"

namespace qv {

std::string SelectionKey(std::string_view selectedText) {
    std::string_view key = selectedText.substr(0, selectedText.find_first_of("\r\n"));
    const auto first = key.find_first_not_of(" \t\v\f");
    key = first == std::string_view::npos ? std::string_view{} : key.substr(first);
    if (key.empty())
        return {};
    // Example: "[76]  Ann" gives "Ann"; a tab counts only when no "]  " is found.
    if (const auto bracket = key.find("]  "); bracket != std::string_view::npos)
        key = key.substr(bracket + 3);
    else if (const auto tab = key.find('\t'); tab != std::string_view::npos)
        key = key.substr(tab + 1);
    return std::string(key);
}

} // namespace qv
