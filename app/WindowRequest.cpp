/*
 * Checks the file path and activation token that another start sends to the open window before the
 * window uses them. A path must be absolute, within its byte limit, not end in '/', and be UTF-8
 * free of control characters; a token must be printable ASCII within its limit.
 */
#include "app/WindowRequest.h"

#include <cstdint>

namespace qv {

namespace {
// True when `text` is valid UTF-8 holding no control character of any kind.
bool IsPlainUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // C0 controls and DEL are refused before any decoding.
        if (lead < 0x20 || lead == 0x7F)
            return false;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t code = 0;
        // Leads 0x80 to 0xC1 fall to the last branch: continuation bytes, and two-byte leads that
        // could only encode an overlong form.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        } else {
            return false;
        }
        // A sequence cut short by the end of the text is refused.
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            // Each following byte must have the form 10xxxxxx.
            if ((next & 0xC0u) != 0x80u)
                return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        // E0 80 80 decodes to 0 and is overlong; two-byte forms need no check, because a lead of
        // C2 or more always gives at least 0x80.
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
        // Only a two-byte form can land here, as C2 85 does.
        const bool c1Control = code >= 0x80 && code <= 0x9F;
        if (overlong || surrogate || code > 0x10FFFF || c1Control)
            return false;
        i += length;
    }
    return true;
}
} // namespace

bool WindowRequest::IsAcceptableFile(const std::string& path) {
    // A path ending in '/' is refused, and so is "/" alone.
    return !path.empty() && path.size() <= kMaxPathBytes && path.front() == '/' &&
           path.back() != '/' && IsPlainUtf8(path);
}

bool WindowRequest::IsAcceptableToken(const std::string& token) {
    if (token.empty() || token.size() > kMaxTokenBytes)
        return false;
    for (const char c : token) {
        // Space and every byte from 0x7F up are refused whether char is signed or not.
        if (c < 0x21 || c > 0x7E)
            return false;
    }
    return true;
}

} // namespace qv
