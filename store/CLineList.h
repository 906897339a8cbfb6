#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The record lines selected for one day, in file order, with one cursor for reading. An entry
// is a line together with the lines after it up to the next line whose marker is a space.
class CLineList {
public:
    void Clear();
    // Adds a copy of the line at the end and puts the cursor on it. Returns false, leaving the
    // list unchanged, when memory runs out.
    bool Append(std::string_view line);
    bool IsEmpty() const { return lines_.empty(); }
    std::size_t Count() const { return lines_.size(); }

    void Rewind();
    // The line under the cursor; empty when the cursor has run off the end.
    const std::string& CurrentText() const;
    // Moves to the next line; false when there is none.
    bool Advance();
    // Puts the cursor on the first line whose text (column 10 on) equals `text` exactly.
    bool Find(std::string_view text);

    // Orders the entries by their year field (digit rule), keeping equal years in their order
    // and every entry's lines together.
    void SortByYear();

    const std::vector<std::string>& Lines() const { return lines_; }

private:
    void BubbleSortByYear();

    std::vector<std::string> lines_;
    std::size_t cursor_ = 0; // == lines_.size() when off the end
};

} // namespace qv
