#pragma once

#include <string>
#include <string_view>

namespace qv::text {

// Simple (one character to one character) case folding, enough to match names written in
// European scripts without a Unicode library. Covered: ASCII, Latin-1 Supplement (with the micro
// sign folded to Greek mu), Latin Extended-A, the regular upper/lower pairs of Latin
// Extended-B (U+01C4..U+024F; the irregular letters of U+0180..U+01C3 stay as they are), Greek
// (with final sigma folded to sigma) and Cyrillic (U+0400..U+052F). Every other character folds
// to itself; the full foldings that change a string's length (German sharp s to "ss", Turkish
// dotted capital I) are left out.
char32_t FoldCharacter(char32_t character);

// Appends `utf8` (well-formed UTF-8) to `out` with every character folded.
void AppendFolded(std::string& out, std::string_view utf8);

// A data file line's text, decoded as text::Decode does (UTF-8, else Windows-1252), folded.
void AppendDecodedFolded(std::string& out, std::string_view bytes);

// Finds a text in data file line texts regardless of case and of the line's encoding.
class CaseInsensitiveMatcher {
public:
    // `needle` is UTF-8 as the user typed it.
    explicit CaseInsensitiveMatcher(std::string_view needle);

    // An empty needle matches nothing: a search for nothing finds nothing.
    bool IsEmpty() const { return needle_.empty(); }
    // Whether the stored text `bytes` contains the needle.
    bool Matches(std::string_view bytes) const;

private:
    std::string needle_; // folded
    bool asciiNeedle_ = false;
    mutable std::string scratch_; // the folded line, kept to spare an allocation per line
};

} // namespace qv::text
