#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::text {

// Text is matched the way Unicode defines caseless matching of canonically equivalent text: both
// sides are decomposed, case-folded with the full default folding (so "Straße" matches
// "STRASSE" and "STRAẞE", a final sigma matches a sigma, and every script's case pairs match) and
// composed again (NFC), so an accent typed as a letter and a combining mark matches the same
// accented letter stored precomposed. The folding is ICU's, loaded on first use of non-ASCII
// text, so that a program that never matches such text never loads the library; ASCII text is
// folded by table without it. Where ICU cannot be loaded, a built-in simple folding
// (FoldCharacter) stands in, without normalization.

// Whether ICU was found (loading it if that has not been tried yet).
bool UnicodeMatchingAvailable();

// The built-in simple (one character to one character) folding used without ICU. Covered: ASCII,
// Latin-1 Supplement (with the micro sign folded to Greek mu), Latin Extended-A, the regular
// upper/lower pairs of Latin Extended-B (U+01C4..U+024F), Greek (with final sigma folded to
// sigma) and Cyrillic (U+0400..U+052F). Every other character folds to itself.
char32_t FoldCharacter(char32_t character);

// Whether the character outside ASCII `character`, folded and composed for matching, holds an
// ASCII character (sharp s, long s, the Kelvin sign, the Latin ligatures and a few more): only
// such a character lets a line without the letters of an ASCII needle hold it.
bool FoldsIntoAscii(char32_t character);

// Appends `utf8` (well-formed UTF-8) to `out` folded and normalized for matching.
void AppendFolded(std::string& out, std::string_view utf8);

// A data file line's text, decoded as text::Decode does (UTF-8, else Windows-1252), folded.
void AppendDecodedFolded(std::string& out, std::string_view bytes);

// Finds a text regardless of case, of canonically equivalent spellings and of a data file line's
// encoding. The one matcher of every find: the command-line search, the Find in Almanac window
// (through AlmanacIndex, which keeps the folded text) and the day's find bar.
class CaseInsensitiveMatcher {
public:
    // `needle` is UTF-8 as the user typed it (other bytes are read as Windows-1252).
    explicit CaseInsensitiveMatcher(std::string_view needle);

    // An empty needle matches nothing: a search for nothing finds nothing.
    bool IsEmpty() const { return needle_.empty(); }
    // The needle folded, as AppendFolded gives it.
    const std::string& Folded() const { return needle_; }
    // Whether the stored text `bytes` (a data file line's text in either encoding) contains the
    // needle.
    bool Matches(std::string_view bytes) const;

    // The offset in `bytes` (lines of a data file, line ends included) of the first place that
    // may make its line hold the needle: the needle in ASCII letters of either case, or a byte
    // outside ASCII (its line needs Matches to tell); bytes.size() when there is none. No line
    // that ends before the offset holds the needle, so a search passes over those lines unread.
    std::size_t FindPossibleMatch(std::string_view bytes) const;

    // The byte range [first, second) of well-formed UTF-8 `utf8` holding the first match that
    // starts at or after byte `from`, or the last one that starts before byte `before`. A match
    // is widened to whole characters with their combining marks.
    std::optional<std::pair<std::size_t, std::size_t>> FindFirst(std::string_view utf8,
                                                                 std::size_t from) const;
    std::optional<std::pair<std::size_t, std::size_t>> FindLast(std::string_view utf8,
                                                                std::size_t before) const;

private:
    // Whether p[0..size) holds the (ASCII) needle, when that is decided without folding.
    enum class InPlace { Found, NotFound, NotAscii };
    InPlace FindAsciiNeedle(const unsigned char* p, std::size_t size) const;
    // The offset of the first byte outside ASCII or of the first needle held in ASCII letters of
    // either case in p[0..size), whichever comes first; size when there is neither.
    std::size_t FirstPlace(const unsigned char* p, std::size_t size) const;
    // Whether p[0..size) holds the (ASCII) needle in ASCII letters of either case anywhere,
    // whatever bytes stand around it.
    bool HoldsAsciiNeedleAnywhere(const unsigned char* p, std::size_t size) const;
    std::vector<std::pair<std::size_t, std::size_t>> FindAll(std::string_view utf8) const;

    std::string needle_; // folded
    bool asciiNeedle_ = false;
    std::size_t anchor_ = 0;      // the place of an ASCII needle's rarest letter
    mutable std::string scratch_; // the folded line, kept to spare an allocation per line
};

} // namespace qv::text
