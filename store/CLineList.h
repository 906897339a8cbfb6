#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The record lines selected for one day, in file order. An entry is a line together with the
// lines after it up to the next line whose marker is a space.
class CLineList {
public:
    CLineList() = default;
    CLineList(std::initializer_list<std::string> lines) : lines_(lines) {}

    // Adds a copy of the line at the end. Returns false, leaving the list unchanged, when memory
    // runs out.
    bool Append(std::string_view line);
    bool IsEmpty() const { return lines_.empty(); }
    std::size_t Count() const { return lines_.size(); }
    const std::string& operator[](std::size_t index) const { return lines_[index]; }
    auto begin() const { return lines_.begin(); }
    auto end() const { return lines_.end(); }

    // The index of the first line whose text (column 10 on) holds the characters of `text`: both
    // are decoded by the per-line rule (store/TextEncoding.h), so UTF-8 text finds a legacy
    // Windows-1252 line. The stored line itself keeps its bytes.
    std::optional<std::size_t> Find(std::string_view text) const;

    // Orders the entries by their year field (digit rule), keeping equal years in their order
    // and every entry's lines together.
    void SortByYear();

    const std::vector<std::string>& Lines() const { return lines_; }

    friend bool operator==(const CLineList&, const CLineList&) = default;

private:
    void BubbleSortByYear();

    std::vector<std::string> lines_;
};

} // namespace qv
