#include "exchange/VCardReader.h"

#include "exchange/ImportFile.h"
#include "store/DataFileAccess.h"
#include "text/TextEncoding.h"
#include "text/Translation.h"

#include <algorithm>
#include <iconv.h>

namespace qv {

namespace {

enum class Version { V21, V30, V40 };

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = Upper(c);
    return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i]))
            return false;
    return true;
}

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

struct Parameter {
    std::string key;   // upper case; empty for a bare 2.1 parameter such as QUOTED-PRINTABLE
    std::string value; // without surrounding quotes; upper case for a bare parameter
};

// One unfolded line: [group.]NAME *(;parameter) : value
struct ContentLine {
    std::string name; // upper case, without its group
    std::vector<Parameter> parameters;
    std::string_view value; // within the unfolded line, which outlives it

    const Parameter* Find(std::string_view key) const {
        for (const Parameter& parameter : parameters)
            if (parameter.key == key)
                return &parameter;
        return nullptr;
    }
    bool IsQuotedPrintable() const {
        for (const Parameter& parameter : parameters)
            if ((parameter.key == "ENCODING" || parameter.key.empty()) &&
                EqualsIgnoringCase(parameter.value, "QUOTED-PRINTABLE"))
                return true;
        return false;
    }
};

// Where the head (name and parameters) ends: the first colon outside double quotes.
std::size_t HeadEnd(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return std::string_view::npos;
}

// A line without a colon is not a property (stray data such as the base64 lines some phones
// write without indentation) and gives nothing.
std::optional<ContentLine> ParseContentLine(std::string_view line) {
    const std::size_t headEnd = HeadEnd(line);
    if (headEnd == std::string_view::npos)
        return std::nullopt;
    const std::string_view head = line.substr(0, headEnd);
    ContentLine content;
    content.value = line.substr(headEnd + 1);

    std::vector<std::string_view> pieces;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= head.size(); ++i) {
        if (i < head.size() && head[i] == '"')
            quoted = !quoted;
        if (i == head.size() || (head[i] == ';' && !quoted)) {
            pieces.push_back(head.substr(start, i - start));
            start = i + 1;
        }
    }
    std::string_view name = TrimSpaces(pieces.front());
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos)
        name.remove_prefix(dot + 1); // item1.BDAY
    content.name = UpperCase(name);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const std::string_view piece = TrimSpaces(pieces[i]);
        if (piece.empty())
            continue;
        Parameter parameter;
        if (const std::size_t equals = piece.find('='); equals != std::string_view::npos) {
            parameter.key = UpperCase(TrimSpaces(piece.substr(0, equals)));
            std::string_view value = TrimSpaces(piece.substr(equals + 1));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            parameter.value = std::string(value);
        } else {
            parameter.value = UpperCase(piece);
        }
        content.parameters.push_back(std::move(parameter));
    }
    return content;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = Upper(c);
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string DecodeQuotedPrintable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            out += text[i];
            continue;
        }
        if (i + 2 < text.size()) {
            const int high = HexDigit(text[i + 1]);
            const int low = HexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        if (i + 1 == text.size())
            break; // a soft line break at the very end
        out += '=';
    }
    return out;
}

// `bytes` converted from `charset` by the C library's iconv; nothing when it does not know the
// charset or the bytes are not text in it. Only plain charset names are asked for.
std::optional<std::string> ConvertCharset(std::string_view bytes, const std::string& charset) {
    if (charset.empty() || charset.size() > 40 ||
        charset.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.:") != std::string::npos)
        return std::nullopt;
    const iconv_t converter = ::iconv_open("UTF-8", charset.c_str());
    // iconv_open reports a failure as (iconv_t)-1.
    if (converter == reinterpret_cast<iconv_t>(-1)) // NOLINT(performance-no-int-to-ptr)
        return std::nullopt;
    struct Closer {
        iconv_t converter;
        ~Closer() { ::iconv_close(converter); }
    } closer{converter};

    std::string out(bytes.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(bytes.data()); // iconv does not write through it
    std::size_t inLeft = bytes.size();
    std::size_t written = 0;
    for (bool flushing = false;;) {
        char* next = out.data() + written;
        std::size_t outLeft = out.size() - written;
        const std::size_t done = flushing ? ::iconv(converter, nullptr, nullptr, &next, &outLeft)
                                          : ::iconv(converter, &in, &inLeft, &next, &outLeft);
        written = static_cast<std::size_t>(next - out.data());
        if (done == static_cast<std::size_t>(-1)) {
            if (errno != E2BIG)
                return std::nullopt; // not text in that charset, or cut off
            out.resize(out.size() * 2);
            continue;
        }
        if (flushing)
            break;
        flushing = true; // a charset with shift states ends in its initial state
    }
    out.resize(written);
    return out;
}

bool IsWindows1252(const std::string& name) {
    return name == "ISO-8859-1" || name == "ISO8859-1" || name == "LATIN1" ||
           name == "WINDOWS-1252" || name == "CP1252";
}

// The value's bytes as UTF-8 by its CHARSET parameter. Latin-1 is read as Windows-1252, its
// superset, as browsers do; any other charset the C library knows is converted by it. A missing
// charset, UTF-8, one the library does not know and bytes that are not text in the charset
// named mean UTF-8 when the bytes are valid UTF-8, else Windows-1252; the last two set
// `unreadCharset` to the charset's name.
std::string ToUtf8(std::string_view bytes, const ContentLine& line, bool textIsUnicode,
                   std::string* unreadCharset = nullptr) {
    if (textIsUnicode && !line.IsQuotedPrintable())
        return std::string(bytes); // a UTF-16 file, already converted as a whole
    const Parameter* charset = line.Find("CHARSET");
    if (charset != nullptr) {
        const std::string name = UpperCase(charset->value);
        if (IsWindows1252(name)) {
            std::string converted;
            text::AppendWindows1252AsUtf8(converted, bytes);
            return converted;
        }
        if (name != "UTF-8" && name != "UTF8" && name != "US-ASCII" && name != "ASCII") {
            if (std::optional<std::string> converted = ConvertCharset(bytes, name))
                return std::move(*converted);
            if (unreadCharset != nullptr && unreadCharset->empty())
                *unreadCharset = charset->value;
        }
    }
    return text::Decode(bytes);
}

// The decoded value of a property, before text escapes are resolved.
std::string DecodedValue(const ContentLine& line, bool textIsUnicode,
                         std::string* unreadCharset = nullptr) {
    if (line.IsQuotedPrintable())
        return ToUtf8(DecodeQuotedPrintable(line.value), line, textIsUnicode, unreadCharset);
    return ToUtf8(line.value, line, textIsUnicode, unreadCharset);
}

// Splits a structured value (N) at the semicolons that are not escaped.
std::vector<std::string> SplitComponents(std::string_view value) {
    std::vector<std::string> components(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            components.back() += value[i];
            components.back() += value[++i];
        } else if (value[i] == ';') {
            components.emplace_back();
        } else {
            components.back() += value[i];
        }
    }
    return components;
}

// Resolves \\ \, \; \: \n \N. An unknown escape keeps its backslash, so a 2.1 value such as a
// path loses nothing. With `commaSeparates`, a bare comma separates values and becomes a space.
std::string Unescape(std::string_view value, bool commaSeparates) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == ',' && commaSeparates) {
            out += ' ';
        } else if (c != '\\' || i + 1 == value.size()) {
            out += c;
        } else {
            const char next = value[++i];
            if (next == 'n' || next == 'N')
                out += '\n';
            else if (next == '\\' || next == ',' || next == ';' || next == ':')
                out += next;
            else {
                out += '\\';
                out += next;
            }
        }
    }
    return out;
}

// One line of plain text for a name: tabs and line breaks become spaces, other control
// characters go, runs of spaces become one, and the ends are trimmed.
std::string CleanName(std::string_view utf8) {
    std::string out;
    bool pendingSpace = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        length = std::min(length, utf8.size() - i);
        const std::string_view character = utf8.substr(i, length);
        i += length;

        char32_t codePoint = lead;
        if (length == 2)
            codePoint = ((lead & 0x1F) << 6) | (static_cast<unsigned char>(character[1]) & 0x3F);
        const bool space = codePoint == ' ' || codePoint == '\t' || codePoint == '\n' ||
                           codePoint == '\r' || codePoint == 0x0B || codePoint == 0x0C ||
                           codePoint == 0x85 || character == "\u2028" || character == "\u2029";
        const bool control = (length == 1 && (codePoint < 0x20 || codePoint == 0x7F)) ||
                             (length == 2 && codePoint >= 0x80 && codePoint <= 0x9F);
        if (space) {
            pendingSpace = !out.empty();
        } else if (!control) {
            if (pendingSpace)
                out += ' ';
            pendingSpace = false;
            out += character;
        }
    }
    return out;
}

std::string JoinNameParts(const std::vector<std::string>& components, bool commaSeparates) {
    // N is family;given;additional;prefix;suffix. A name reads given, additional, family.
    static constexpr std::size_t kOrder[] = {1, 2, 0};
    std::string name;
    for (const std::size_t index : kOrder) {
        if (index >= components.size())
            continue;
        const std::string part = CleanName(Unescape(components[index], commaSeparates));
        if (part.empty())
            continue;
        if (!name.empty())
            name += ' ';
        name += part;
    }
    return name;
}

std::string SizeText(std::size_t bytes) {
    constexpr std::size_t kMiB = std::size_t{1024} * 1024;
    if (bytes >= kMiB && bytes % kMiB == 0)
        return TrFormat("{1} MiB", {std::to_string(bytes / kMiB)});
    return TrFormat("{1} bytes", {std::to_string(bytes)});
}

VCardReadResult Failure(VCardError error, std::string message) {
    VCardReadResult result;
    result.error = error;
    result.message = std::move(message);
    return result;
}

// A name value longer than this, even quoted-printable, makes a name longer than any line the
// almanac shows: only its beginning is decoded, to name the contact, so that a huge value costs
// no further copies.
constexpr std::size_t kLongestNameValue = std::size_t{4} * 1024 * 1024;

ContentLine NameBeginning(const ContentLine& line) {
    ContentLine beginning = line;
    if (beginning.value.size() > kLongestNameValue)
        beginning.value = beginning.value.substr(0, 4096);
    return beginning;
}

// Whether the line names a property the reader uses; a line without a colon names none.
bool IsUsedProperty(std::string_view line) {
    const std::size_t nameEnd = line.find_first_of(";:");
    if (nameEnd == std::string_view::npos)
        return false;
    std::string_view name = TrimSpaces(line.substr(0, nameEnd));
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos)
        name.remove_prefix(dot + 1);
    static constexpr std::string_view kUsed[] = {"BEGIN",
                                                 "END",
                                                 "VERSION",
                                                 "FN",
                                                 "N",
                                                 "BDAY",
                                                 "ANNIVERSARY",
                                                 "X-ANNIVERSARY",
                                                 "X-EVOLUTION-ANNIVERSARY"};
    return std::any_of(std::begin(kUsed), std::end(kUsed),
                       [&](std::string_view used) { return EqualsIgnoringCase(name, used); });
}

// Turns unfolded lines into contacts, one card after the other.
class CardCollector {
public:
    explicit CardCollector(bool textIsUnicode) : textIsUnicode_(textIsUnicode) {}

    // How a line that begins with a space or tab continues the previous one: vCard 2.1 keeps the
    // blank, 3.0 and 4.0 drop it.
    bool FoldingKeepsBlank() const { return inCard_ && version_ == Version::V21; }

    // False when the text turned out not to be a vCard file.
    bool Take(std::string_view logicalLine, std::size_t lineNumber) {
        if (TrimSpaces(logicalLine).empty())
            return true;
        // Inside a card, the many properties nothing here uses (TEL, EMAIL, PHOTO, ...) are
        // passed over without parsing their parameters.
        if (inCard_ && !IsUsedProperty(logicalLine))
            return true;
        const std::optional<ContentLine> line = ParseContentLine(logicalLine);
        const bool begin =
            line && line->name == "BEGIN" && EqualsIgnoringCase(TrimSpaces(line->value), "VCARD");
        const bool end =
            line && line->name == "END" && EqualsIgnoringCase(TrimSpaces(line->value), "VCARD");
        if (!sawCard_ && !begin)
            return false;
        if (!inCard_) {
            if (begin)
                StartCard(lineNumber);
            return true; // anything between cards is ignored
        }
        if (begin) {
            ++nesting_; // a 2.1 AGENT holds a whole card of its own
        } else if (end) {
            if (nesting_ > 0)
                --nesting_;
            else
                FinishCard();
        } else if (line && nesting_ == 0) {
            TakeProperty(*line);
        }
        return true;
    }

    bool InCard() const { return inCard_; }
    bool SawCard() const { return sawCard_; }
    std::size_t CardStartLine() const { return cardStartLine_; }
    std::vector<VCardContact>& Contacts() { return contacts_; }

private:
    void StartCard(std::size_t lineNumber) {
        sawCard_ = inCard_ = true;
        cardStartLine_ = lineNumber;
        version_ = Version::V30;
        nesting_ = 0;
        formattedName_.clear();
        formattedNameCharset_.clear();
        formattedNameTooLong_ = false;
        namePartsTooLong_ = false;
        nameParts_.reset();
        nameCharset_.clear();
        birthdays_.clear();
        anniversaries_.clear();
    }

    // Of several dates (4.0 alternatives), the first usable one counts; else the first
    // one's problem.
    static void FirstUsable(const std::vector<BirthdayReading>& readings,
                            std::optional<VCardBirthday>& date, std::string& problem) {
        for (const BirthdayReading& reading : readings) {
            if (reading.birthday) {
                date = reading.birthday;
                return;
            }
        }
        if (!readings.empty())
            problem = readings.front().problem;
    }

    void TakeProperty(const ContentLine& line) {
        if (line.name == "VERSION") {
            const std::string_view value = TrimSpaces(line.value);
            version_ = value == "2.1" ? Version::V21 : value == "4.0" ? Version::V40 : Version::V30;
        } else if (line.name == "FN") {
            if (formattedName_.empty()) {
                formattedNameTooLong_ = line.value.size() > kLongestNameValue;
                formattedName_ = CleanName(Unescape(
                    DecodedValue(NameBeginning(line), textIsUnicode_, &formattedNameCharset_),
                    false));
            }
        } else if (line.name == "N") {
            if (!nameParts_) {
                namePartsTooLong_ = line.value.size() > kLongestNameValue;
                nameParts_ = SplitComponents(
                    DecodedValue(NameBeginning(line), textIsUnicode_, &nameCharset_));
            }
        } else if (line.name == "BDAY") {
            TakeDate(line, QV_MESSAGE("the birthday is text, not a date: \"{1}\""), birthdays_);
        } else if (line.name == "ANNIVERSARY" || line.name == "X-ANNIVERSARY" ||
                   line.name == "X-EVOLUTION-ANNIVERSARY") {
            TakeDate(line, QV_MESSAGE("the anniversary is text, not a date: \"{1}\""),
                     anniversaries_);
        }
    }

    // `isText` is the problem of a date given as text; {1} is that text.
    void TakeDate(const ContentLine& line, const char* isText,
                  std::vector<BirthdayReading>& dates) {
        const std::string value = Unescape(DecodedValue(line, textIsUnicode_), false);
        if (TrimSpaces(value).empty())
            return; // an empty BDAY is no birthday, not a faulty one
        const Parameter* valueType = line.Find("VALUE");
        if (valueType != nullptr && EqualsIgnoringCase(valueType->value, "text")) {
            BirthdayReading reading;
            reading.problem = TrFormat(isText, {CleanName(value)});
            dates.push_back(std::move(reading));
            return;
        }
        std::optional<int> omittedYear;
        if (const Parameter* omit = line.Find("X-APPLE-OMIT-YEAR");
            omit != nullptr && omit->value.size() == 4 &&
            omit->value.find_first_not_of("0123456789") == std::string::npos)
            omittedYear = std::stoi(omit->value);
        dates.push_back(ReadVCardBirthday(value, omittedYear));
    }

    void FinishCard() {
        VCardContact contact;
        contact.name = formattedName_;
        contact.unreadCharset = formattedNameCharset_;
        contact.nameTooLong = formattedNameTooLong_;
        if (contact.name.empty() && nameParts_) {
            contact.name = JoinNameParts(*nameParts_, version_ != Version::V21);
            contact.unreadCharset = nameCharset_;
            contact.nameTooLong = namePartsTooLong_;
        }
        FirstUsable(birthdays_, contact.birthday, contact.birthdayProblem);
        FirstUsable(anniversaries_, contact.anniversary, contact.anniversaryProblem);
        contacts_.push_back(std::move(contact));
        inCard_ = false;
    }

    bool textIsUnicode_;
    bool sawCard_ = false;
    bool inCard_ = false;
    std::size_t cardStartLine_ = 0;
    Version version_ = Version::V30;
    int nesting_ = 0;
    std::string formattedName_;
    std::string formattedNameCharset_; // a charset its value could not be read in
    std::optional<std::vector<std::string>> nameParts_;
    std::string nameCharset_;
    bool formattedNameTooLong_ = false;
    bool namePartsTooLong_ = false;
    std::vector<BirthdayReading> birthdays_;
    std::vector<BirthdayReading> anniversaries_;
    std::vector<VCardContact> contacts_;
};

// Looks at the head only, so a long value costs nothing here.
bool IsQuotedPrintableLine(std::string_view line) {
    const std::size_t headEnd = HeadEnd(line);
    if (headEnd == std::string_view::npos)
        return false;
    const std::optional<ContentLine> content = ParseContentLine(line.substr(0, headEnd + 1));
    return content && content->IsQuotedPrintable();
}

bool IsEndOfCard(std::string_view line) {
    return EqualsIgnoringCase(TrimSpaces(line), "END:VCARD");
}

} // namespace

VCardReadResult VCardReader::ReadFile(const std::string& path) const {
    const ImportFileText file = ReadImportFile(path, sizeLimit_);
    switch (file.problem) {
    case ImportFileText::Problem::None:
        break;
    case ImportFileText::Problem::Unreadable:
        // Translators: {1} is a file, {2} why it cannot be read.
        return Failure(VCardError::Unreadable,
                       TrFormat("{1} cannot be read: {2}.", {path, DescribeError(file.error)}));
    case ImportFileText::Problem::Folder:
        return Failure(VCardError::NotRegularFile,
                       TrFormat("{1} is a folder, not a vCard file.", {path}));
    case ImportFileText::Problem::NotRegularFile:
        return Failure(VCardError::NotRegularFile, TrFormat("{1} is not a regular file.", {path}));
    case ImportFileText::Problem::TooLarge:
        // Translators: {1} is a file, {2} the largest size read ("16 MiB").
        return Failure(VCardError::TooLarge,
                       TrFormat("{1} is larger than {2}, too large for a vCard file.",
                                {path, SizeText(sizeLimit_)}));
    }

    VCardReadResult result = ReadText(file.text);
    if (!result.Ok())
        // Translators: {1} is a file, {2} what is wrong with it.
        result.message = TrFormat("{1}: {2}", {path, result.message});
    return result;
}

VCardReadResult VCardReader::ReadText(std::string_view text) const {
    if (text.size() > sizeLimit_)
        return Failure(
            VCardError::TooLarge,
            TrFormat("larger than {1}, too large for a vCard file.", {SizeText(sizeLimit_)}));

    // Byte order marks: UTF-8 is dropped, UTF-16 converted (some Windows programs write it).
    std::string converted;
    bool textIsUnicode = false;
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    } else if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        converted = text::Utf16ToUtf8(text.substr(2), text[0] == '\xFE');
        text = converted;
        textIsUnicode = true;
    }

    CardCollector cards(textIsUnicode);
    std::string logical;
    std::size_t logicalStart = 0;
    bool logicalIsQuotedPrintable = false; // decided by the head on the line's first part
    bool notVCard = false;
    const auto flush = [&] {
        if (!logical.empty() && !cards.Take(logical, logicalStart))
            notVCard = true;
        logical.clear();
    };

    std::size_t lineNumber = 0;
    std::size_t position = 0;
    while (position < text.size() && !notVCard) {
        // Lines end in CR LF, LF or a lone CR.
        std::size_t end = text.find_first_of("\r\n", position);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view physical = text.substr(position, end - position);
        position = end;
        if (position < text.size())
            position += text.compare(position, 2, "\r\n") == 0 ? 2 : 1;
        ++lineNumber;

        if (!logical.empty()) {
            // A quoted-printable soft line break: "=" at the end joins the next line as it is.
            if (logicalIsQuotedPrintable && logical.back() == '=' && !IsEndOfCard(physical)) {
                logical.pop_back();
                logical += physical;
                continue;
            }
            if (!physical.empty() && (physical.front() == ' ' || physical.front() == '\t')) {
                logical += cards.FoldingKeepsBlank() ? physical : physical.substr(1);
                continue;
            }
        }
        flush();
        logical = std::string(physical);
        logicalStart = lineNumber;
        logicalIsQuotedPrintable = IsQuotedPrintableLine(physical);
    }
    flush();

    if (notVCard || !cards.SawCard())
        return Failure(VCardError::NotVCard,
                       text.find_first_not_of(" \t\r\n") == std::string_view::npos
                           ? Tr("not a vCard file: it is empty.")
                           : Tr("not a vCard file: it does not begin with BEGIN:VCARD."));
    if (cards.InCard())
        return Failure(VCardError::Truncated,
                       TrFormat("the file is cut off: the card that begins on line {1} has no "
                                "END:VCARD.",
                                {std::to_string(cards.CardStartLine())}));
    VCardReadResult result;
    result.contacts = std::move(cards.Contacts());
    return result;
}

} // namespace qv
