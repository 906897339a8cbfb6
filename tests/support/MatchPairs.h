#pragma once

#include <string>
#include <string_view>

namespace qv::test {

// A stored text and a query that every find of the program (the command-line search, the Find
// in Almanac window and the day's find bar) must agree on.
struct MatchPair {
    const char* script;
    const char* stored; // UTF-8
    const char* query;  // UTF-8, as typed
    bool found;
    bool legacy; // the stored text exists in Windows-1252, so it is tried as a legacy line too
};

// Pairs across scripts, written as escapes so that no editor or tool recomposes them.
inline constexpr MatchPair kMatchPairs[] = {
    // Vietnamese: letters with two diacritics.
    {"Vietnamese", "Nguy\u1EC5n", "NGUY\u1EC4N", true, false},
    {"Vietnamese", "Tr\u1EA7n", "TR\u1EA6N", true, false},
    // German sharp s: the capital sharp s and "ss" fold alike.
    {"German", "Stra\u00DFe", "STRA\u1E9EE", true, true},
    {"German", "Stra\u00DFe", "STRASSE", true, true},
    {"German", "STRASSE", "stra\u00DFe", true, false},
    // Greek: a final sigma matches a sigma and the capital.
    {"Greek", "\u039F\u0394\u039F\u03A3", "\u03BF\u03B4\u03BF\u03C2", true, false},
    {"Greek", "\u03BF\u03B4\u03CC\u03C2", "\u039F\u0394\u038C\u03A3", true, false},
    {"Cyrillic", "\u041F\u0451\u0442\u0440", "\u041F\u0401\u0422\u0420", true, false},
    {"Armenian", "\u0531\u0580\u0561\u0574", "\u0531\u0550\u0531\u0544", true, false},
    // Cherokee folds its small letters to the capitals.
    {"Cherokee", "\u13E3\u13B3\u13A9", "\uABB3\uAB83\uAB79", true, false},
    // Turkish under the default folding: capital I with a dot is i with a combining dot, and
    // the dotless i is a letter of its own.
    {"Turkish", "\u0130stanbul", "i\u0307stanbul", true, false},
    {"Turkish", "\u0131s\u0131", "ISI", false, false},
    // Latin with diacritics.
    {"Polish", "\u0141\u00F3d\u017A", "\u0142\u00D3D\u0179", true, false},
    {"Swedish", "\u00C5ngstr\u00F6m", "\u00E5NGSTR\u00D6M", true, true},
    // Composed and decomposed accents, either way round.
    {"composed", "Ren\u00E9e", "RENE\u0301E", true, true},
    {"decomposed", "Zoe\u0308", "ZO\u00CB", true, false},
    {"decomposed", "Zoe\u0308", "zoe", false, false},
};

// The stored text as a legacy line holds it: every character is below U+0100 here, where
// Windows-1252 and Unicode agree.
inline std::string ToWindows1252(std::string_view utf8) {
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            bytes += static_cast<char>(lead);
        } else {
            const auto next = static_cast<unsigned char>(utf8[++i]);
            bytes += static_cast<char>(((lead & 0x1F) << 6) | (next & 0x3F));
        }
    }
    return bytes;
}

} // namespace qv::test
