#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The record lines selected for one day, in file order. An entry is a line together with the
// lines after it up to the next line whose marker is a space.
class CLineList {
public:
    // Goes over the lines in order, each a view into the list (valid until the list changes).
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        Iterator() = default;
        Iterator(const CLineList* list, std::size_t index) : list_(list), index_(index) {}
        std::string_view operator*() const { return (*list_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++index_;
            return before;
        }
        friend bool operator==(const Iterator&, const Iterator&) = default;

    private:
        const CLineList* list_ = nullptr;
        std::size_t index_ = 0;
    };

    CLineList() = default;
    CLineList(std::initializer_list<std::string_view> lines);

    // Adds a copy of the line at the end. Returns false, leaving the list unchanged, when memory
    // runs out.
    bool Append(std::string_view line);
    bool IsEmpty() const { return spans_.empty(); }
    std::size_t Count() const { return spans_.size(); }
    std::string_view operator[](std::size_t index) const {
        return {bytes_.data() + spans_[index].offset, spans_[index].length};
    }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, spans_.size()}; }

    // The index of the first line whose text (column 10 on) holds the characters of `text`: both
    // are decoded by the per-line rule (store/TextEncoding.h), so UTF-8 text finds a legacy
    // Windows-1252 line. The stored line itself keeps its bytes.
    std::optional<std::size_t> Find(std::string_view text) const;

    // Orders the entries by their year field (digit rule), keeping equal years in their order
    // and every entry's lines together.
    void SortByYear();

    // A copy of the lines, for a caller that keeps them or compares them.
    std::vector<std::string> Lines() const;

    friend bool operator==(const CLineList& a, const CLineList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    struct Span {
        std::size_t offset; // in bytes_
        std::size_t length;
    };

    void BubbleSortByYear();
    // Puts the lines in the order of `order` (indexes of the lines as they are), laying their
    // bytes out anew in that order, so that reading the list in order reads memory in order.
    void Reorder(const std::vector<std::size_t>& order);

    // The lines lie end to end in one buffer: a day of many thousand entries costs no
    // allocation per line, and no line is freed on its own.
    std::string bytes_;
    std::vector<Span> spans_;
};

} // namespace qv
