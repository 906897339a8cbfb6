#include "text/CaseFold.h"

#include "ports/SharedLibrary.h"
#include "text/TextEncoding.h"

// Only ICU's C interface is used, through pointers looked up at run time: the headers give the
// types and the versioned names of the library the program was built against.
#define U_SHOW_CPLUSPLUS_API 0
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/uversion.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace qv::text {

namespace {

// ASCII bytes folded by table: the common case, one lookup per byte.
constexpr std::array<char, 128> MakeAsciiFold() {
    std::array<char, 128> table{};
    for (int c = 0; c < 128; ++c)
        table[static_cast<std::size_t>(c)] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return table;
}
constexpr std::array<char, 128> kAsciiFold = MakeAsciiFold();

// Within [first, last], characters of the parity `upperParity` are capitals of the next one.
constexpr bool InPairRange(char32_t c, char32_t first, char32_t last, char32_t upperParity) {
    return c >= first && c <= last && (c & 1U) == upperParity;
}

// Reads the character at `i` of well-formed UTF-8 and moves `i` past it.
char32_t ReadUtf8(std::string_view bytes, std::size_t& i) {
    const auto at = [&](std::size_t k) {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[k]));
    };
    const char32_t lead = at(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (i + length > bytes.size())
        length = bytes.size() - i;
    char32_t value = lead & (length == 2 ? 0x1FU : length == 3 ? 0x0FU : 0x07U);
    for (std::size_t k = 1; k < length; ++k)
        value = (value << 6) | (at(i + k) & 0x3FU);
    i += length;
    return value;
}

// The characters outside ASCII whose folded, composed form holds an ASCII character: sharp s
// (both cases) folds to "ss", long s to "s", the Kelvin sign to "k", capital I with a dot to "i"
// and a combining dot, the Latin ligatures to their letters, and four more (U+0149, U+037E,
// U+1E9A, U+1FEF). A test holds the list against every character ICU folds.
constexpr std::array<char32_t, 16> kFoldsIntoAscii = {
    0xDF,   0x130,  0x149,  0x17F,  0x37E,  0x1E9A, 0x1E9E, 0x1FEF,
    0x212A, 0xFB00, 0xFB01, 0xFB02, 0xFB03, 0xFB04, 0xFB05, 0xFB06};

// Whether the byte at bytes[i] may start a character that folds into ASCII, in either encoding:
// sharp s is byte DF in Windows-1252; in UTF-8 the character starting there is read.
bool MayStartFoldIntoAscii(std::string_view bytes, std::size_t i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    return lead == 0xDF || (lead >= 0xC0 && FoldsIntoAscii(ReadUtf8(bytes, i)));
}

// Whether a data file line's text, in either encoding, may hold a character that folds into
// ASCII.
bool MayFoldIntoAscii(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0xC0 && MayStartFoldIntoAscii(bytes, i))
            return true;
    return false;
}

} // namespace

bool FoldsIntoAscii(char32_t character) {
    return std::binary_search(kFoldsIntoAscii.begin(), kFoldsIntoAscii.end(), character);
}

char32_t FoldCharacter(char32_t c) {
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    if (c < 0x100) {
        if (c == 0xB5)
            return 0x3BC; // micro sign: Greek mu
        return c >= 0xC0 && c <= 0xDE && c != 0xD7 ? c + 32 : c;
    }
    if (c < 0x180) { // Latin Extended-A
        if (c == 0x178)
            return 0xFF;
        if (c == 0x17F)
            return 's'; // long s
        if (InPairRange(c, 0x100, 0x12F, 0) || InPairRange(c, 0x132, 0x137, 0) ||
            InPairRange(c, 0x14A, 0x177, 0))
            return c + 1;
        if (InPairRange(c, 0x139, 0x148, 1) || InPairRange(c, 0x179, 0x17E, 1))
            return c + 1;
        return c;
    }
    if (c < 0x250) { // Latin Extended-B: its regular pairs
        if (c == 0x1C4 || c == 0x1C5)
            return 0x1C6;
        if (c == 0x1C7 || c == 0x1C8)
            return 0x1C9;
        if (c == 0x1CA || c == 0x1CB)
            return 0x1CC;
        if (c == 0x1F1 || c == 0x1F2)
            return 0x1F3;
        if (InPairRange(c, 0x1CD, 0x1DC, 1))
            return c + 1;
        if (InPairRange(c, 0x1DE, 0x1EF, 0) || InPairRange(c, 0x1F8, 0x21F, 0) ||
            InPairRange(c, 0x222, 0x233, 0) || InPairRange(c, 0x246, 0x24F, 0))
            return c + 1;
        return c;
    }
    if (c >= 0x370 && c < 0x400) { // Greek
        if (c == 0x386)
            return 0x3AC;
        if (c >= 0x388 && c <= 0x38A)
            return c + 37;
        if (c == 0x38C)
            return 0x3CC;
        if (c == 0x38E || c == 0x38F)
            return c + 63;
        if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
            return c + 32;
        if (c == 0x3C2)
            return 0x3C3; // final sigma
        return c;
    }
    if (c >= 0x400 && c < 0x530) { // Cyrillic and its supplement
        if (c < 0x410)
            return c + 80;
        if (c < 0x430)
            return c + 32;
        if (c == 0x4C0)
            return 0x4CF;
        if (InPairRange(c, 0x460, 0x481, 0) || InPairRange(c, 0x48A, 0x4BF, 0) ||
            InPairRange(c, 0x4C1, 0x4CE, 1) || InPairRange(c, 0x4D0, 0x52F, 0))
            return c + 1;
        return c;
    }
    return c;
}

namespace {

// A function's name as the library exports it ("u_strFoldCase_72"): ICU's headers rename every
// function to its versioned name.
#define QV_ICU_NAME2(name) #name
#define QV_ICU_NAME(name) QV_ICU_NAME2(name)

// ICU's common library, opened on first use. Folding and normalization need nothing else.
struct Icu {
    decltype(&u_strFromUTF8) fromUtf8 = nullptr;
    decltype(&u_strToUTF8) toUtf8 = nullptr;
    decltype(&u_strFoldCase) foldCase = nullptr;
    decltype(&unorm2_normalize) normalize = nullptr;
    decltype(&unorm2_hasBoundaryBefore) hasBoundaryBefore = nullptr;
    const UNormalizer2* nfc = nullptr;
    const UNormalizer2* nfd = nullptr;

    static const Icu* Get() {
        static const Icu icu = Load();
        return icu.nfc != nullptr ? &icu : nullptr;
    }

private:
    static Icu Load() {
        Icu icu;
        // Kept open for the rest of the run: the normalizer instances live in the library.
        SharedLibrary library("libicuuc.so." QV_ICU_NAME(U_ICU_VERSION_MAJOR_NUM),
                              "the Unicode library");
        decltype(&unorm2_getNFCInstance) nfcInstance = nullptr;
        decltype(&unorm2_getNFDInstance) nfdInstance = nullptr;
        if (!library.Bind(QV_ICU_NAME(u_strFromUTF8), icu.fromUtf8) ||
            !library.Bind(QV_ICU_NAME(u_strToUTF8), icu.toUtf8) ||
            !library.Bind(QV_ICU_NAME(u_strFoldCase), icu.foldCase) ||
            !library.Bind(QV_ICU_NAME(unorm2_normalize), icu.normalize) ||
            !library.Bind(QV_ICU_NAME(unorm2_hasBoundaryBefore), icu.hasBoundaryBefore) ||
            !library.Bind(QV_ICU_NAME(unorm2_getNFCInstance), nfcInstance) ||
            !library.Bind(QV_ICU_NAME(unorm2_getNFDInstance), nfdInstance))
            return icu;
        UErrorCode error = U_ZERO_ERROR;
        const UNormalizer2* nfd = nfdInstance(&error);
        const UNormalizer2* nfc = nfcInstance(&error);
        if (U_FAILURE(error) || nfd == nullptr || nfc == nullptr)
            return icu;
        icu.nfd = nfd;
        icu.nfc = nfc;
        return icu;
    }
};

// Runs one ICU call that writes into `out`, growing `out` once when the call asks for more room.
template <typename Call> bool IntoBuffer(std::u16string& out, std::size_t room, Call call) {
    out.resize(std::max<std::size_t>(room, 16));
    UErrorCode error = U_ZERO_ERROR;
    int32_t length = call(out.data(), static_cast<int32_t>(out.size()), &error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(static_cast<std::size_t>(length));
        error = U_ZERO_ERROR;
        length = call(out.data(), length, &error);
    }
    if (U_FAILURE(error))
        return false;
    out.resize(static_cast<std::size_t>(length));
    return true;
}

// Decomposes, folds and composes `utf8` with ICU, appending the UTF-8 result to `out`. False,
// with `out` unchanged, when ICU refuses the text.
bool AppendIcuFolded(const Icu& icu, std::string& out, std::string_view utf8) {
    thread_local std::u16string text, other;
    const auto size = static_cast<int32_t>(utf8.size());
    const bool done =
        IntoBuffer(text, utf8.size(),
                   [&](UChar* to, int32_t room, UErrorCode* error) {
                       int32_t length = 0;
                       icu.fromUtf8(to, room, &length, utf8.data(), size, error);
                       return length;
                   }) &&
        IntoBuffer(other, text.size() * 3,
                   [&](UChar* to, int32_t room, UErrorCode* error) {
                       return icu.normalize(icu.nfd, text.data(), static_cast<int32_t>(text.size()),
                                            to, room, error);
                   }) &&
        IntoBuffer(text, other.size() * 3,
                   [&](UChar* to, int32_t room, UErrorCode* error) {
                       return icu.foldCase(to, room, other.data(),
                                           static_cast<int32_t>(other.size()), U_FOLD_CASE_DEFAULT,
                                           error);
                   }) &&
        IntoBuffer(other, text.size(), [&](UChar* to, int32_t room, UErrorCode* error) {
            return icu.normalize(icu.nfc, text.data(), static_cast<int32_t>(text.size()), to, room,
                                 error);
        });
    if (!done)
        return false;
    const std::size_t start = out.size();
    out.resize(start + other.size() * 3);
    UErrorCode error = U_ZERO_ERROR;
    int32_t length = 0;
    icu.toUtf8(out.data() + start, static_cast<int32_t>(other.size() * 3), &length, other.data(),
               static_cast<int32_t>(other.size()), &error);
    if (U_FAILURE(error)) {
        out.resize(start);
        return false;
    }
    out.resize(start + static_cast<std::size_t>(length));
    return true;
}

bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void AppendAsciiFolded(std::string& out, std::string_view ascii) {
    const std::size_t start = out.size();
    out.resize(start + ascii.size());
    char* to = out.data() + start;
    for (const char c : ascii)
        *to++ = kAsciiFold[static_cast<unsigned char>(c)];
}

// The built-in folding, character by character, for a system without ICU.
void AppendSimplyFolded(std::string& out, std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size())
        AppendUtf8(out, FoldCharacter(ReadUtf8(utf8, i)));
}

} // namespace

bool UnicodeMatchingAvailable() {
    return Icu::Get() != nullptr;
}

namespace {

// Folds text whose characters all lie below U+0100 (Western European text, and most legacy
// lines once decoded) by table: those characters are composed already, none is a combining mark,
// and their full folding is a capital's small letter, the micro sign's Greek mu or sharp s's
// "ss". False, with `out` unchanged, for any other text.
bool AppendLatin1Folded(std::string& out, std::string_view utf8) {
    const std::size_t start = out.size();
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            out += kAsciiFold[byte];
            continue;
        }
        if ((byte != 0xC2 && byte != 0xC3) || i + 1 >= utf8.size()) {
            out.resize(start);
            return false;
        }
        const auto next = static_cast<unsigned char>(utf8[++i]);
        if (byte == 0xC2) {
            if (next == 0xB5)
                out += "\xCE\xBC"; // micro sign: Greek mu
            else
                out += {static_cast<char>(byte), static_cast<char>(next)};
        } else if (next == 0x9F) {
            out += "ss";
        } else {
            const bool capital = next <= 0x9E && next != 0x97; // U+00C0..U+00DE but the sign ×
            out += {static_cast<char>(byte), static_cast<char>(capital ? next + 0x20 : next)};
        }
    }
    return true;
}

} // namespace

void AppendFolded(std::string& out, std::string_view utf8) {
    if (IsAscii(utf8)) {
        AppendAsciiFolded(out, utf8);
        return;
    }
    if (AppendLatin1Folded(out, utf8))
        return;
    const Icu* icu = Icu::Get();
    if (icu == nullptr || !AppendIcuFolded(*icu, out, utf8))
        AppendSimplyFolded(out, utf8);
}

void AppendDecodedFolded(std::string& out, std::string_view bytes) {
    // Most text is ASCII: it is folded by table straight into place while it is tested, and
    // only a line with another byte is decoded and folded again.
    const std::size_t start = out.size();
    out.resize(start + bytes.size());
    char* to = out.data() + start;
    unsigned high = 0;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        high |= byte;
        *to++ = kAsciiFold[byte & 0x7F];
    }
    if ((high & 0x80) != 0) {
        out.resize(start);
        AppendFolded(out, Decode(bytes));
    }
}

CaseInsensitiveMatcher::CaseInsensitiveMatcher(std::string_view needle) {
    AppendFolded(needle_, Decode(needle));
    asciiNeedle_ = IsAscii(needle_);
    if (asciiNeedle_) {
        // Letters from the most to the least common in names and words; other bytes (digits,
        // punctuation) count as rare, a space as the most common of all.
        static constexpr std::string_view kCommonFirst = " etaoinshrdlcumwfgypbvkjxqz";
        const auto rarity = [](char c) {
            const std::size_t rank = kCommonFirst.find(c);
            return rank == std::string_view::npos ? kCommonFirst.size() : rank;
        };
        for (std::size_t k = 1; k < needle_.size(); ++k)
            if (rarity(needle_[k]) > rarity(needle_[anchor_]))
                anchor_ = k;
    }
}

std::size_t CaseInsensitiveMatcher::FirstPlace(const unsigned char* p, std::size_t size) const {
    const std::size_t n = needle_.size();
    // Two neighbouring needle bytes from its rarest letter on are looked for together, so that
    // few places need a closer look even for a needle of common letters. A needle with another
    // character is never held by ASCII bytes alone: then only the bytes outside ASCII count,
    // which a pair that never occurs leaves as the only places found.
    const std::size_t pair = n >= 2 && anchor_ == n - 1 ? anchor_ - 1 : anchor_;
    const auto folded = [&](std::size_t k) {
        return asciiNeedle_ && k < n ? static_cast<unsigned char>(needle_[k]) : 0x80;
    };
    const auto otherCase = [](unsigned char c) {
        return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    };
    const unsigned char first = folded(pair);
    const unsigned char second = n >= 2 ? folded(pair + 1) : first;
    const std::size_t secondOffset = n >= 2 ? 1 : 0;
    // Whether the needle, in ASCII letters of either case, starts where its pair stands at j.
    const auto holdsNeedle = [&](std::size_t j) {
        if (!asciiNeedle_ || j < pair || j - pair + n > size)
            return false;
        const unsigned char* start = p + (j - pair);
        for (std::size_t k = 0; k < n; ++k)
            if (start[k] >= 0x80 || kAsciiFold[start[k]] != needle_[k])
                return false;
        return true;
    };
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen places at a time where the processor has the instructions (every x86-64 does).
    const auto equalsEitherCase = [&otherCase](__m128i chunk, unsigned char c) {
        return _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(static_cast<char>(c))),
                            _mm_cmpeq_epi8(chunk, _mm_set1_epi8(static_cast<char>(otherCase(c)))));
    };
    for (; i + 17 <= size; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i next =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + secondOffset));
        const auto outsideAscii = static_cast<unsigned>(_mm_movemask_epi8(chunk));
        auto places =
            outsideAscii | static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(
                               equalsEitherCase(chunk, first), equalsEitherCase(next, second))));
        while (places != 0) {
            const auto bit = static_cast<unsigned>(std::countr_zero(places));
            places &= places - 1;
            if ((outsideAscii >> bit & 1U) != 0)
                return i + bit;
            if (holdsNeedle(i + bit))
                return i + bit - pair;
        }
    }
#endif
    for (; i < size; ++i) {
        if (p[i] >= 0x80)
            return i;
        if ((p[i] == first || p[i] == otherCase(first)) && holdsNeedle(i))
            return i - pair;
    }
    return size;
}

std::size_t CaseInsensitiveMatcher::FindPossibleMatch(std::string_view bytes) const {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    if (needle_.empty())
        return size;
    if (!asciiNeedle_) // only a byte outside ASCII counts
        return FirstPlace(p, size);
    // An ASCII needle is held where its letters stand or where a character folds into ASCII:
    // other bytes outside ASCII are passed.
    for (std::size_t from = 0;;) {
        const std::size_t place = from + FirstPlace(p + from, size - from);
        if (place == size || p[place] < 0x80 || MayStartFoldIntoAscii(bytes, place))
            return place;
        from = place + 1;
    }
}

bool CaseInsensitiveMatcher::HoldsAsciiNeedleAnywhere(const unsigned char* p,
                                                      std::size_t size) const {
    for (std::size_t from = 0; from < size;) {
        const std::size_t place = from + FirstPlace(p + from, size - from);
        if (place == size)
            return false;
        if (p[place] < 0x80)
            return true;
        from = place + 1; // past a byte outside ASCII
    }
    return false;
}

CaseInsensitiveMatcher::InPlace CaseInsensitiveMatcher::FindAsciiNeedle(const unsigned char* p,
                                                                        std::size_t size) const {
    // The line is ASCII up to the first place: a match there is one when the byte after it is
    // ASCII too (a combining mark there could join its last letter into another character).
    const std::size_t place = FirstPlace(p, size);
    if (place == size)
        return InPlace::NotFound;
    const std::size_t after = place + needle_.size();
    if (p[place] >= 0x80 || (after < size && p[after] >= 0x80))
        return InPlace::NotAscii;
    return InPlace::Found;
}

bool CaseInsensitiveMatcher::Matches(std::string_view bytes) const {
    if (needle_.empty())
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    if (asciiNeedle_) {
        // An ASCII line is searched in place; a line with any other byte takes the folding path
        // below (one of its characters may fold to ASCII: the Kelvin sign to k, sharp s to ss;
        // a combining mark may join a letter into another character).
        const InPlace inPlace = FindAsciiNeedle(p, size);
        if (inPlace != InPlace::NotAscii)
            return inPlace == InPlace::Found;
        // Folding gives the needle only where the line holds it in ASCII letters already or
        // holds a character that folds into ASCII: most lines in other scripts are passed by
        // without folding.
        if (!HoldsAsciiNeedleAnywhere(p, size) && !MayFoldIntoAscii(bytes))
            return false;
    } else if (IsAscii(bytes)) {
        return false; // ASCII folds to ASCII: it never holds a needle with another character
    }
    scratch_.clear();
    AppendDecodedFolded(scratch_, bytes);
    return ::memmem(scratch_.data(), scratch_.size(), needle_.data(), needle_.size()) != nullptr;
}

std::vector<std::pair<std::size_t, std::size_t>>
CaseInsensitiveMatcher::FindAll(std::string_view utf8) const {
    std::vector<std::pair<std::size_t, std::size_t>> found;
    if (needle_.empty())
        return found;
    // The text is folded a piece at a time, each piece a character with the combining marks
    // that follow it (where normalization may join characters), and every folded byte remembers
    // the piece it came from, so that a match in the folded text maps back to the text.
    if (IsAscii(utf8)) { // folded byte for byte: a match is where the folded text has it
        std::string folded;
        AppendAsciiFolded(folded, utf8);
        for (std::size_t at = 0;; ++at) {
            at = folded.find(needle_, at);
            if (at == std::string::npos)
                return found;
            found.emplace_back(at, at + needle_.size());
        }
    }
    const Icu* icu = Icu::Get();
    std::string folded;
    std::vector<std::pair<std::size_t, std::size_t>> origin; // per folded byte: its piece
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        ReadUtf8(utf8, i);
        while (i < utf8.size() && static_cast<unsigned char>(utf8[i]) >= 0x80) {
            std::size_t next = i;
            const char32_t c = ReadUtf8(utf8, next);
            if (icu == nullptr || icu->hasBoundaryBefore(icu->nfc, static_cast<UChar32>(c)))
                break;
            i = next;
        }
        AppendFolded(folded, utf8.substr(start, i - start));
        origin.resize(folded.size(), {start, i});
    }
    for (std::size_t at = 0; at + needle_.size() <= folded.size(); ++at) {
        const auto* hit = static_cast<const char*>(
            ::memmem(folded.data() + at, folded.size() - at, needle_.data(), needle_.size()));
        if (hit == nullptr)
            break;
        at = static_cast<std::size_t>(hit - folded.data());
        const std::pair<std::size_t, std::size_t> range{origin[at].first,
                                                        origin[at + needle_.size() - 1].second};
        if (found.empty() || found.back().first != range.first)
            found.push_back(range);
    }
    return found;
}

std::optional<std::pair<std::size_t, std::size_t>>
CaseInsensitiveMatcher::FindFirst(std::string_view utf8, std::size_t from) const {
    for (const auto& range : FindAll(utf8))
        if (range.first >= from)
            return range;
    return std::nullopt;
}

std::optional<std::pair<std::size_t, std::size_t>>
CaseInsensitiveMatcher::FindLast(std::string_view utf8, std::size_t before) const {
    std::optional<std::pair<std::size_t, std::size_t>> last;
    for (const auto& range : FindAll(utf8))
        if (range.first < before)
            last = range;
    return last;
}

} // namespace qv::text
