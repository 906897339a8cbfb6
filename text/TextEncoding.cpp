/*
 * Turns data file text into UTF-8. IsValidUtf8 checks whether the bytes are already well-formed
 * UTF-8, using SequenceLength on each byte outside ASCII. AppendDecoded and Decode pass such text
 * through unchanged, or else read every byte as Windows-1252. AppendUtf8 is the encoder that the
 * Windows-1252 and UTF-16 conversions share. SameText compares two texts after this decoding.
 */
#include "text/TextEncoding.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace qv::text {

namespace {

// The characters of Windows-1252's bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// A continuation byte has the form 10xxxxxx, that is 0x80..0xBF.
bool IsContinuationByte(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The length of the well-formed sequence starting at `i`, or 0 when there is none.
std::size_t SequenceLength(std::string_view bytes, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    const std::size_t left = bytes.size() - i;
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so two-byte leads start at 0xC2; a
    // stray continuation byte or a lead of 0xF5..0xFF falls through to 0.
    if (lead >= 0xC2 && lead <= 0xDF)
        return left >= 2 && IsContinuationByte(at(i + 1)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !IsContinuationByte(at(i + 1)) || !IsContinuationByte(at(i + 2)))
            return 0;
        // For example, E0 9F BF would spell U+07FF in three bytes, which fits in two.
        if (lead == 0xE0 && at(i + 1) < 0xA0)
            return 0; // overlong
        if (lead == 0xED && at(i + 1) >= 0xA0)
            return 0; // a UTF-16 surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !IsContinuationByte(at(i + 1)) || !IsContinuationByte(at(i + 2)) ||
            !IsContinuationByte(at(i + 3)))
            return 0;
        if (lead == 0xF0 && at(i + 1) < 0x90)
            return 0; // overlong
        if (lead == 0xF4 && at(i + 1) >= 0x90)
            return 0; // above U+10FFFF
        return 4;
    }
    return 0;
}

} // namespace

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Plain ASCII, the common case, is skipped sixteen bytes at a time (each half read as
        // one word: a copy the compiler makes a single load).
        while (i + 16 <= bytes.size()) {
            std::uint64_t low = 0;
            std::uint64_t high = 0;
            std::memcpy(&low, bytes.data() + i, sizeof low);
            std::memcpy(&high, bytes.data() + i + 8, sizeof high);
            // A byte with its top bit set in either word ends the fast skip, and the sequence
            // there is checked on its own.
            if (((low | high) & 0x8080808080808080ULL) != 0)
                break;
            i += 16;
        }
        if (i >= bytes.size())
            break;
        // A sequence cut short by the end of the text also gives 0, so truncated text counts as
        // not UTF-8.
        const std::size_t length = SequenceLength(bytes, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

void AppendWindows1252AsUtf8(std::string& out, std::string_view bytes) {
    // The reserve is only a starting size: a byte may grow to three, as 0x80 becomes the euro
    // sign.
    out.reserve(out.size() + bytes.size() + bytes.size() / 2);
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        // Bytes 0xA0..0xFF keep their value as a code point: 0xE9 becomes U+00E9, written C3 A9.
        if (b >= 0x80 && b <= 0x9F)
            AppendUtf8(out, kHighControls[b - 0x80]);
        else
            AppendUtf8(out, b);
    }
}

void AppendDecoded(std::string& out, std::string_view bytes) {
    if (IsValidUtf8(bytes))
        out.append(bytes);
    else
        AppendWindows1252AsUtf8(out, bytes);
}

std::string Decode(std::string_view bytes) {
    std::string out;
    AppendDecoded(out, bytes);
    return out;
}

bool SameText(std::string_view a, std::string_view b) {
    // Equal bytes are the same text in either encoding.
    if (a == b)
        return true;
    // Well-formed UTF-8 decodes to itself, so two different UTF-8 texts differ; only a legacy
    // text needs the conversion.
    const bool aIsUtf8 = IsValidUtf8(a);
    const bool bIsUtf8 = IsValidUtf8(b);
    if (aIsUtf8 && bIsUtf8)
        return false;
    // At least one side is legacy here: "caf\xE9" and UTF-8 "café" both decode to a text ending C3
    // A9, so they compare equal.
    return Decode(a) == Decode(b);
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    // Surrogates and values above U+10FFFF have no UTF-8 form, so they are written as U+FFFD.
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        codePoint = char32_t{0xFFFD};
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    const auto unit = [&](std::size_t at) -> char16_t {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    // An odd last byte is dropped, since only whole two-byte units are read.
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t high = unit(2 * i);
        // A high surrogate followed by a low one forms one character. For example, D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (high >= 0xD800 && high <= 0xDBFF && i + 1 < units) {
            const char16_t low = unit(2 * (i + 1));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((char32_t{high} - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        AppendUtf8(out, high); // an unpaired surrogate becomes U+FFFD there
    }
    return out;
}

} // namespace qv::text
