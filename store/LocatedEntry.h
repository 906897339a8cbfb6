#pragma once

#include <string>

namespace qv {

class CLineList;

// Where a selection key was found among the loaded day's lists.
struct LocatedEntry {
    CLineList* list = nullptr; // its cursor stands on `line`
    std::string line;          // the whole stored first line, head included
    int kind = 0;              // 0 birthday, 1 special event, 2 reminder
    bool accepted = false;     // false for a continuation line or a first line of another form
};

} // namespace qv
