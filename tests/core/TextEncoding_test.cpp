/*
 * Tests text::IsValidUtf8, text::Decode and text::SameText. Decode decides per line: a line that
 * is valid UTF-8 is kept byte for byte, while any other line is decoded byte by byte from the
 * legacy single-byte code page. In every case Decode's output is checked to be valid UTF-8.
 * SameText compares decoded characters, so a UTF-8 line and the legacy bytes for the same
 * characters compare equal, while a case difference does not.
 */
#include "text/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

using namespace qv;

namespace {

// bytes are the stored line, validUtf8 is what IsValidUtf8 must say of them, and decoded is what
// Decode must return.
struct DecodeCase {
    const char* name;
    std::string bytes;
    bool validUtf8;
    std::string decoded; // as UTF-8
};

// Truncated, overlong, surrogate and out-of-range sequences count as invalid, so their lines are
// decoded one byte per character. A single stray byte also re-decodes an otherwise valid pair on
// the same line. A NUL is kept, and std::string with a length stops the literal ending there.
const DecodeCase kDecodeCases[] = {
    {"ascii", "Grandmother", true, "Grandmother"},
    {"empty", "", true, ""},
    {"utf8_two_byte",
     "Ren\xC3\xA9"
     "e",
     true,
     "Ren\xC3\xA9"
     "e"},
    {"utf8_three_byte_euro",
     "\xE2\x82\xAC"
     "5",
     true,
     "\xE2\x82\xAC"
     "5"},
    {"utf8_four_byte", "cake \xF0\x9F\x8E\x82", true, "cake \xF0\x9F\x8E\x82"},
    {"legacy_e_acute",
     "Ren\xE9"
     "e",
     false,
     "Ren\xC3\xA9"
     "e"},
    {"legacy_euro",
     "\x80"
     "5",
     false,
     "\xE2\x82\xAC"
     "5"},
    {"legacy_undefined_0x81",
     "a\x81"
     "b",
     false,
     "a\xC2\x81"
     "b"},
    // The last byte of the code page's own block, not a control.
    {"legacy_y_diaeresis_0x9F",
     "\x9F"
     "!",
     false, "\xC5\xB8!"},
    {"legacy_quotes_and_latin1", "\x93Z\xFCrich\x94", false,
     "\xE2\x80\x9CZ\xC3\xBCrich\xE2\x80\x9D"},
    // One stray legacy byte makes the whole line legacy, its UTF-8 pair included.
    {"utf8_with_stray_legacy_byte",
     "Ren\xC3\xA9"
     "e \xE9",
     false,
     "Ren\xC3\x83\xC2\xA9"
     "e \xC3\xA9"},
    {"truncated_sequence_at_end", "Ren\xC3", false, "Ren\xC3\x83"},
    {"overlong_slash", "\xC0\xAF", false, "\xC3\x80\xC2\xAF"},
    {"utf16_surrogate", "\xED\xA0\x80", false, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
    {"above_unicode", "\xF4\x90\x80\x80", false, "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
    {"long_ascii_then_utf8", "0123456789abcdefghij\xC3\xA9", true, "0123456789abcdefghij\xC3\xA9"},
    {"nul_byte_kept", std::string("a\0b", 3), true, std::string("a\0b", 3)},
};

class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

// The third check holds for every row: whatever went in, Decode's output is valid UTF-8.
TEST_P(DecodeTable, DecidesPerLineAndDecodes) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(text::IsValidUtf8(c.bytes), c.validUtf8);
    EXPECT_EQ(text::Decode(c.bytes), c.decoded);
    EXPECT_TRUE(text::IsValidUtf8(text::Decode(c.bytes)));
}

// Each instance is named after its row, so row names must be unique and use only letters, digits
// and underscores.
std::string CaseName(const ::testing::TestParamInfo<DecodeCase>& row) {
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(TextEncoding, DecodeTable, ::testing::ValuesIn(kDecodeCases), CaseName);

// Every byte 0x80 to 0xFF, including those the table marks undefined, must decode to exactly one
// character.
TEST(TextEncoding, EveryWindows1252ByteBecomesOneCharacter) {
    for (int b = 0x80; b < 0x100; ++b) {
        const std::string decoded = text::Decode(std::string(1, static_cast<char>(b)));
        ASSERT_TRUE(text::IsValidUtf8(decoded)) << b;
        int characters = 0;
        for (const char c : decoded)
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        EXPECT_EQ(characters, 1) << b;
    }
}

TEST(TextEncoding, SameTextComparesDecodedCharacters) {
    struct Case {
        std::string a, b;
        bool same;
    };
    // A lowercase first letter makes the texts differ. So does a different accented letter, or a
    // UTF-8 pair set against a stray legacy byte on the same line, which reads the pair as two
    // characters. Once that pair is written as those two characters, the texts match.
    const Case cases[] = {
        {"Grandmother", "Grandmother", true},
        {"Grandmother", "grandmother", false},
        // UTF-8 typed on this system against the original platform's single byte
        {"Ren\xC3\xA9"
         "e",
         "Ren\xE9"
         "e",
         true},
        {"Ren\xE9"
         "e",
         "Ren\xC3\xA9"
         "e",
         true},
        {"\xE2\x82\xAC"
         "5",
         "\x80"
         "5",
         true},
        {"a\xC2\x81"
         "b",
         "a\x81"
         "b",
         true},
        {"Ren\xC3\xA9"
         "e",
         "Rene", false},
        {"Ren\xC3\xA8"
         "e",
         "Ren\xE9"
         "e",
         false},
        // the stray byte makes the stored line legacy: its UTF-8 pair reads as two characters
        {"Ren\xC3\xA9"
         "e \xC3\xA9",
         "Ren\xC3\xA9"
         "e \xE9",
         false},
        {"Ren\xC3\x83\xC2\xA9"
         "e \xC3\xA9",
         "Ren\xC3\xA9"
         "e \xE9",
         true},
        {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::SameText(c.a, c.b), c.same) << c.a << " / " << c.b;
}

} // namespace
