#pragma once

#include <string>
#include <string_view>

// Conversions between the byte encodings that address books and old data files use and the
// UTF-8 the program works in.
namespace qv::encoding {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

void AppendUtf8(std::string& out, char32_t codePoint);

// Every byte as its Windows-1252 character. The five bytes that code page leaves undefined map
// to the control characters of the same number, as Windows itself does.
std::string Windows1252ToUtf8(std::string_view bytes);

// The bytes unchanged when they are valid UTF-8, else read as Windows-1252: how the program
// reads a line or a value whose encoding is not known for certain.
std::string Utf8OrWindows1252(std::string_view bytes);

// UTF-16 without its byte order mark; an unpaired surrogate becomes U+FFFD, and an odd final
// byte is dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

} // namespace qv::encoding
