#include "text/CaseFold.h"

#include "text/TextEncoding.h"

#include <algorithm>
#include <array>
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

} // namespace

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

void AppendFolded(std::string& out, std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            out += kAsciiFold[byte];
            ++i;
            continue;
        }
        AppendUtf8(out, FoldCharacter(ReadUtf8(utf8, i)));
    }
}

void AppendDecodedFolded(std::string& out, std::string_view bytes) {
    // Most text is ASCII: it is folded by table straight into place, without decoding.
    const std::size_t start = out.size();
    out.resize(start + bytes.size());
    char* to = out.data() + start;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            out.resize(start);
            AppendFolded(out, Decode(bytes));
            return;
        }
        *to++ = kAsciiFold[byte];
    }
}

CaseInsensitiveMatcher::CaseInsensitiveMatcher(std::string_view needle) {
    AppendFolded(needle_, Decode(needle));
    asciiNeedle_ = std::all_of(needle_.begin(), needle_.end(),
                               [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool CaseInsensitiveMatcher::Matches(std::string_view bytes) const {
    if (needle_.empty())
        return false;
    if (asciiNeedle_) {
        // An ASCII line is searched in place, folding byte by byte; a line with any other byte
        // takes the decoding path below (one of its characters may fold to ASCII).
        const std::size_t n = needle_.size();
        const char first = needle_[0];
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        const std::size_t size = bytes.size();
        bool ascii = true;
        for (std::size_t i = 0; i < size; ++i) {
            const unsigned char c = p[i];
            if (c >= 0x80) {
                ascii = false;
                break;
            }
            if (kAsciiFold[c] != first || i + n > size)
                continue;
            std::size_t k = 1;
            while (k < n && p[i + k] < 0x80 && kAsciiFold[p[i + k]] == needle_[k])
                ++k;
            if (k == n)
                return true;
        }
        if (ascii)
            return false;
    }
    scratch_.clear();
    AppendDecodedFolded(scratch_, bytes);
    return ::memmem(scratch_.data(), scratch_.size(), needle_.data(), needle_.size()) != nullptr;
}

} // namespace qv::text
