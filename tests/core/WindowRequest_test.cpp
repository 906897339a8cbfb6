#include "app/WindowRequest.h"

#include <gtest/gtest.h>

using namespace qv;

// What another start hands over on the session bus reaches the caption and the messages: only
// plain absolute paths and plain tokens are taken.
TEST(WindowRequest, TakesOnlyPlainAbsolutePaths) {
    struct Case {
        std::string path;
        bool accepted;
    };
    const Case cases[] = {
        {"/home/ann/almanac/july.qrv", true},
        {"/home/ann/Almanach für Öl/märz.qrv", true},
        {"/home/ann/with space/-odd.qrv", true},
        {"/home/ann/\xF0\x9F\x8E\x82.qrv", true}, // four-byte UTF-8
        {"", false},
        {"july.qrv", false},
        {"./july.qrv", false},
        {"~/july.qrv", false},
        {"/home/ann/almanac/", false},
        {"/home/ann/\x1B]0;owned\x07.qrv", false}, // an escape sequence
        {"/home/ann/a\nb.qrv", false},
        {"/home/ann/a\tb.qrv", false},
        {"/home/ann/a\x7F.qrv", false},
        {"/home/ann/\xC2\x9B"
         "2J.qrv",
         false},                               // C1 control (CSI)
        {"/home/ann/\xE9t\xE9.qrv", false},    // not UTF-8
        {"/home/ann/\xC0\xAF.qrv", false},     // overlong
        {"/home/ann/\xED\xA0\x80.qrv", false}, // surrogate
        {"/home/ann/\xF0\x9F\x8E.qrv", false}, // cut off
        {"/" + std::string(WindowRequest::kMaxPathBytes - 1, 'a'), true},
        {"/" + std::string(WindowRequest::kMaxPathBytes, 'a'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowRequest::IsAcceptableFile(c.path), c.accepted) << c.path.substr(0, 60);
}

TEST(WindowRequest, TakesOnlyPlainTokens) {
    EXPECT_TRUE(WindowRequest::IsAcceptableToken("kwin-42_TIME1234567"));
    EXPECT_TRUE(WindowRequest::IsAcceptableToken("a:b/c=d"));
    EXPECT_FALSE(WindowRequest::IsAcceptableToken(""));
    EXPECT_FALSE(WindowRequest::IsAcceptableToken("two words"));
    EXPECT_FALSE(WindowRequest::IsAcceptableToken("line\nbreak"));
    EXPECT_FALSE(WindowRequest::IsAcceptableToken("t\xC3\xA9"));
    EXPECT_FALSE(
        WindowRequest::IsAcceptableToken(std::string(WindowRequest::kMaxTokenBytes + 1, 'x')));
}
