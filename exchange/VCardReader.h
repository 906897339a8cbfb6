#pragma once

#include "exchange/VCardBirthday.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// One card of a vCard file, reduced to what the almanac can use.
struct VCardContact {
    std::string name; // UTF-8 on one line; empty when the card names nobody
    std::optional<VCardBirthday> birthday;
    // Why the card's birthday cannot be used; empty when it has a usable birthday or none.
    std::string birthdayProblem;
    // The wedding or other anniversary (ANNIVERSARY, X-ANNIVERSARY, X-EVOLUTION-ANNIVERSARY),
    // read as the birthday is, and why it cannot be used.
    std::optional<VCardBirthday> anniversary;
    std::string anniversaryProblem;
    // The CHARSET the name was given in when it could not be read in it (unknown, or bytes that
    // are not text in it): the name was then read as UTF-8 or Windows-1252 and may be wrong.
    std::string unreadCharset;
    // The name's value was longer than any name a day can show (over 4 MiB); `name` holds its
    // beginning only.
    bool nameTooLong = false;

    friend bool operator==(const VCardContact&, const VCardContact&) = default;
};

enum class VCardError {
    None,
    Unreadable,     // the file could not be opened or read
    NotRegularFile, // a folder, a device, a pipe
    TooLarge,       // over the size limit
    NotVCard,       // does not begin with BEGIN:VCARD
    Truncated,      // a card has no END:VCARD
};

struct VCardReadResult {
    VCardError error = VCardError::None;
    std::string message;                // for the user; set exactly when error is not None
    std::vector<VCardContact> contacts; // every card of the file, in file order; empty on error

    bool Ok() const { return error == VCardError::None; }
};

// Reads the names and birthdays of the contacts in a vCard file of version 2.1, 3.0 or 4.0, the
// way address books and phones write them: folded lines, quoted-printable values with their soft
// line breaks, CHARSET parameters (any charset the C library's iconv knows), text escapes and
// property groups. A file is refused as a whole (with a message, never an exception) when it is not
// a vCard file, a card is cut off, or it is larger than the size limit.
class VCardReader {
public:
    static constexpr std::size_t kDefaultSizeLimit = std::size_t{20} * 1024 * 1024;

    explicit VCardReader(std::size_t sizeLimit = kDefaultSizeLimit) : sizeLimit_(sizeLimit) {}

    // A file over the limit is refused before it is read.
    VCardReadResult ReadFile(const std::string& path) const;
    VCardReadResult ReadText(std::string_view text) const;

private:
    std::size_t sizeLimit_;
};

} // namespace qv
