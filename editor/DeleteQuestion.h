#pragma once

#include <string>
#include <string_view>

namespace qv {

// The question asked before an entry is deleted, naming the entry by its kind, the text of its
// first line and its date: Delete the birthday "Grandmother" of 12/13?
std::string DeleteQuestion(std::string_view firstLine);

} // namespace qv
