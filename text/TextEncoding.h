#pragma once

#include <string>
#include <string_view>

namespace qv::text {

// Data files hold UTF-8, and lines written by older versions of the almanac on its original
// platform hold single-byte Windows-1252 text. A line whose text is well-formed UTF-8 is UTF-8;
// any other line is Windows-1252. The decision is made per line, because a migrated file holds
// both kinds.

// Whether `bytes` is well-formed UTF-8: shortest forms only, no UTF-16 surrogates, nothing
// above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// Appends `bytes` read as Windows-1252 to `out` as UTF-8. Every byte maps to one character; the
// five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// controls of the same value.
void AppendWindows1252AsUtf8(std::string& out, std::string_view bytes);

// Appends one character as UTF-8; a surrogate or a value above U+10FFFF becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t character);

// UTF-16 (without its byte order mark) as UTF-8; an unpaired surrogate becomes U+FFFD and an odd
// final byte is dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

// Appends a data file line's text to `out` as UTF-8: unchanged when it is UTF-8, converted from
// Windows-1252 otherwise.
void AppendDecoded(std::string& out, std::string_view bytes);

// The text of `bytes` as UTF-8 (see AppendDecoded).
std::string Decode(std::string_view bytes);

// Whether two texts hold the same characters once each is decoded by the per-line rule, so that
// "Ren\xC3\xA9e" typed on this system matches "Ren\xE9e" stored by the original platform.
bool SameText(std::string_view a, std::string_view b);

} // namespace qv::text
