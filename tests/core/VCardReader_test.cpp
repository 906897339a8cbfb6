/*
 * Tests the vCard reader on fixture files, on text held in memory and on temporary files, plus the
 * birthday parser on its own. Each test builds the expected contacts with the small helpers below.
 * It then compares them as whole vectors with what ReadFile or ReadText returns, so a contact must
 * match in name, birthday, anniversary, both problem texts and the unread charset, and an extra or
 * missing card fails too. The PrintTo overload lets gtest show a failing contact readably.
 * Refusals are checked by error kind and by the full message, which always begins with the path.
 */
#include "exchange/VCardReader.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qv;

namespace qv {
// Readable failure output for contacts.
void PrintTo(const VCardContact& contact, std::ostream* out) {
    *out << "{\"" << contact.name << "\", ";
    // The year is printed only when known, so a year-less birthday shows as 3/15 and a dated one
    // as 12/13/1950.
    if (contact.birthday) {
        *out << contact.birthday->month << "/" << contact.birthday->day;
        if (contact.birthday->year)
            *out << "/" << *contact.birthday->year;
    } else {
        *out << "no birthday";
    }
    // Problems and the unread charset are printed only when set, which keeps the usual case short.
    if (!contact.birthdayProblem.empty())
        *out << ", problem \"" << contact.birthdayProblem << "\"";
    if (contact.anniversary)
        *out << ", anniversary " << contact.anniversary->month << "/" << contact.anniversary->day;
    if (!contact.anniversaryProblem.empty())
        *out << ", anniversary problem \"" << contact.anniversaryProblem << "\"";
    if (!contact.unreadCharset.empty())
        *out << ", unread charset " << contact.unreadCharset;
    *out << "}";
}
} // namespace qv

namespace {

std::string Fixture(const std::string& name) {
    // Fixtures live in the vcard folder under the directory given by QUORVANE_TEST_DATA.
    return std::string(QUORVANE_TEST_DATA) + "/vcard/" + name;
}

// The defaults expect no birthday, no problem and no unread charset, and the anniversary fields
// are left as default-constructed, so Contact("One") expects a card that has only a name.
VCardContact Contact(std::string name, std::optional<VCardBirthday> birthday = std::nullopt,
                     std::string problem = {}, std::string unreadCharset = {}) {
    VCardContact contact;
    contact.name = std::move(name);
    contact.birthday = birthday;
    contact.birthdayProblem = std::move(problem);
    contact.unreadCharset = std::move(unreadCharset);
    return contact;
}

// Leaving out the year expects a birthday whose year is unknown, as read from a value such as
// --1213.
VCardBirthday Born(int month, int day, std::optional<int> year = std::nullopt) {
    return VCardBirthday{month, day, year};
}

// Takes the contact by value and returns the changed copy, so it can wrap a Contact(...) call
// inside an expected list.
VCardContact Anniversary(VCardContact contact, std::optional<VCardBirthday> date,
                         std::string problem = {}) {
    contact.anniversary = date;
    contact.anniversaryProblem = std::move(problem);
    return contact;
}

} // namespace

// Each list names every card of its fixture in file order; an impossible or text date gives no
// birthday but a problem text, and a card without FN still yields a contact with an empty name.
TEST(VCardReader, ReadsTheContactsOfRealShapedFiles) {
    struct FileCase {
        const char* file;
        std::vector<VCardContact> contacts;
    };
    const FileCase cases[] = {
        // A phone's 2.1 export: quoted-printable with soft line breaks, CHARSET, raw
        // Windows-1252 bytes, a name from N only, a nested AGENT card and base64 photo lines.
        {"phone-2.1.vcf",
         {
             Contact("Ayşe Öztürk", Born(12, 13, 1950)),
             Contact("Jürgen Müller", std::nullopt,
                     "impossible date 1962-02-29: 1962 is not a leap year"),
             Contact("Karin Lindqvist – Büro Stockholm Neue Adresse folgt", Born(8, 30, 1979)),
             Contact("Renée Groß €", Born(11, 3, 1978)),
             Anniversary(Contact("José García"), Born(6, 15, 2001)),
             Contact("Anna Maria Svensson", Born(5, 20, 1971)),
         }},
        // An address book's 3.0 export: folded lines, groups, escapes, lower-case names, the
        // year-less marker year, a time part, a name from N with several given names.
        {"addressbook-3.0.vcf",
         {
             Contact("Dr. Friederike Luise Hoffmann-Bergström", Born(12, 13, 1950)),
             Contact("Séamus O'Neil", Born(3, 15)),
             Contact("中村 結衣", Born(7, 4, 1985)),
             Contact("John Paul George Smith, Jr.", Born(1, 1, 1970)),
             Contact("Ben & Jerry, Ltd. Ice cream and more"),
             Contact("", std::nullopt, "impossible date 1988-11-31"),
         }},
        // 4.0 with LF line ends: year-less birthdays, text birthdays, impossible dates,
        // alternatives and a quoted parameter value holding ; and :.
        {"contacts-4.0.vcf",
         {
             Contact("Mara Quill", Born(12, 13)),
             Contact("Oskar Venn", Born(2, 29)),
             Contact("Circa Person", std::nullopt,
                     "the birthday is text, not a date: \"circa 1800\""),
             Contact("Impossible Day", std::nullopt, "impossible date 1990-02-30"),
             Contact("Leap Miss", std::nullopt,
                     "impossible date 2023-02-29: 2023 is not a leap year"),
             Contact("Year Only", std::nullopt, "not a date: \"1975\""),
             Contact("Lee Ming", Born(4, 5, 1960)),
             Contact("Quoted Parameter", Born(2, 29, 2000)),
         }},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.file);
        const VCardReadResult result = VCardReader().ReadFile(Fixture(c.file));
        // ASSERT ends the whole test at the first fixture that cannot be read, so later files go
        // unchecked; the reader's message explains why.
        ASSERT_TRUE(result.Ok()) << result.message;
        EXPECT_EQ(result.contacts, c.contacts);
    }
}

TEST(VCardReader, RefusesFilesThatAreNotWholeVCards) {
    test::TempDir dir;
    // missing.vcf is never written, so it stands for a path that does not exist, and folder.vcf is
    // made a directory just below.
    dir.Write("empty.vcf", "");
    ::mkdir(dir.File("folder.vcf").c_str(), 0700);
    struct Case {
        std::string path;
        VCardError error;
        std::string message;
    };
    // The truncated fixture's message names the line where the unclosed card begins, which is 6
    // here.
    const Case cases[] = {
        {Fixture("not-a-vcard.vcf"), VCardError::NotVCard,
         Fixture("not-a-vcard.vcf") + ": not a vCard file: it does not begin with BEGIN:VCARD."},
        {Fixture("truncated.vcf"), VCardError::Truncated,
         Fixture("truncated.vcf") +
             ": the file is cut off: the card that begins on line 6 has no END:VCARD."},
        {dir.File("empty.vcf"), VCardError::NotVCard,
         dir.File("empty.vcf") + ": not a vCard file: it is empty."},
        {dir.File("missing.vcf"), VCardError::Unreadable,
         dir.File("missing.vcf") + " cannot be read: it does not exist."},
        {dir.File("folder.vcf"), VCardError::NotRegularFile,
         dir.File("folder.vcf") + " is a folder, not a vCard file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const VCardReadResult result = VCardReader().ReadFile(c.path);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.message, c.message);
        // A refused file must yield no contacts at all, not the cards read before the problem.
        EXPECT_TRUE(result.contacts.empty());
    }
}

TEST(VCardReader, RefusesAnOversizedFileWithoutReadingIt) {
    test::TempDir dir;
    // 100 MB of nothing: a sparse file, so the test costs no disk space. Reading it whole would
    // take a tenth of a gigabyte of memory; the reader must refuse it from its size.
    const std::string path = dir.File("huge.vcf");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // ftruncate grows the empty file to 100,000,000 bytes without writing data, well over the 20
    // MiB limit (20,971,520 bytes), so only a check made from the size can pass quickly.
    ASSERT_EQ(::ftruncate(fd, 100'000'000), 0);
    ::close(fd);
    VCardReadResult result = VCardReader().ReadFile(path);
    EXPECT_EQ(result.error, VCardError::TooLarge);
    EXPECT_EQ(result.message, path + " is larger than 20 MiB, too large for a vCard file.");

    // The limit counts bytes: one byte over is too much, the limit itself is fine.
    const std::string card = "BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\n";
    dir.Write("small.vcf", card);
    // The card is 13 + 6 + 11 = 30 bytes: a limit of 29 refuses it and a limit of 30 reads it.
    EXPECT_EQ(VCardReader(card.size() - 1).ReadFile(dir.File("small.vcf")).error,
              VCardError::TooLarge);
    EXPECT_TRUE(VCardReader(card.size()).ReadFile(dir.File("small.vcf")).Ok());
    // ReadText applies the same byte limit to text already in memory.
    EXPECT_EQ(VCardReader(card.size() - 1).ReadText(card).error, VCardError::TooLarge);
}

TEST(VCardReader, ReadsOtherLineEndsAndUtf16) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<VCardContact> contacts;
    };
    // Builds UTF-16 little-endian bytes: the FF FE byte order mark, then each code unit low byte
    // first. The emoji takes two surrogate units, so reading it back checks that the pair is
    // joined.
    const std::string utf16 = [] {
        const std::u16string card = u"BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Zoë 😀\r\nBDAY:--0704\r\n"
                                    u"END:VCARD\r\n";
        std::string bytes = "\xFF\xFE";
        for (const char16_t unit : card) {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        return bytes;
    }();
    // In the first case a CR followed by a space is a folded line, so "Old" and "Mac" join without
    // the space into OldMac. In the last case the ISO-8859-1 charset turns the two bytes C3 A7
    // into two characters, Ã§.
    const Case cases[] = {
        {"lone CR line ends",
         "BEGIN:VCARD\rVERSION:3.0\rFN:Old\r Mac\rBDAY:19840124\rEND:VCARD\r",
         {Contact("OldMac", Born(1, 24, 1984))}},
        {"UTF-8 byte order mark, blank lines, junk between cards",
         "\xEF\xBB\xBF\r\nBEGIN:VCARD\nFN:One\nEND:VCARD\nnot a property\n\nBEGIN:VCARD\nFN:Two\n"
         "END:VCARD\n",
         {Contact("One"), Contact("Two")}},
        {"UTF-16 with byte order mark", utf16, {Contact("Zoë 😀", Born(7, 4))}},
        {"a quoted-printable escape ends the value",
         "BEGIN:VCARD\nVERSION:2.1\nFN;ENCODING=QUOTED-PRINTABLE:Andr=E9\nEND:VCARD\n",
         {Contact("Andr\xC3\xA9")}},
        {"a CHARSET is honoured even where the bytes would be valid UTF-8",
         "BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=ISO-8859-1:Fran\xC3\xA7ois\nEND:VCARD\n",
         {Contact("FranÃ§ois")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const VCardReadResult result = VCardReader().ReadText(c.text);
        ASSERT_TRUE(result.Ok()) << result.message;
        EXPECT_EQ(result.contacts, c.contacts);
    }
}

// omittedYear names a marker year that means "no year": 1604-03-15 loses its year when 1604 is
// passed and keeps it otherwise, and 0000 gives no year even when no marker is passed. A time
// part, with or without a zone, is dropped, and surrounding spaces are trimmed.
TEST(VCardBirthday, ReadsEveryDateFormAndRefusesDaysThatDoNotExist) {
    struct Case {
        const char* value;
        std::optional<int> omittedYear;
        std::optional<VCardBirthday> birthday;
        const char* problem;
    };
    // The leap-year reason appears only for 29 February: 1900 is divisible by 100 but not by 400,
    // while 2000 is divisible by 400 and is accepted. A year-less --0229 is accepted.
    const Case cases[] = {
        {"1950-12-13", {}, Born(12, 13, 1950), ""},
        {"19501213", {}, Born(12, 13, 1950), ""},
        {"1950-12-13T00:00:00Z", {}, Born(12, 13, 1950), ""},
        {"19501213T103000-0500", {}, Born(12, 13, 1950), ""},
        {" --1213 ", {}, Born(12, 13), ""},
        {"--12-13", {}, Born(12, 13), ""},
        {"--0229", {}, Born(2, 29), ""},
        {"2000-02-29", {}, Born(2, 29, 2000), ""},
        {"0000-05-01", {}, Born(5, 1), ""},
        {"1604-03-15", 1604, Born(3, 15), ""},
        {"1604-03-15", {}, Born(3, 15, 1604), ""},
        {"1900-02-29", {}, {}, "impossible date 1900-02-29: 1900 is not a leap year"},
        {"1951-02-29", {}, {}, "impossible date 1951-02-29: 1951 is not a leap year"},
        {"--0230", {}, {}, "impossible date --02-30"},
        {"1950-13-01", {}, {}, "impossible date 1950-13-01"},
        {"1950-04-00", {}, {}, "impossible date 1950-04-00"},
        {"1950-12", {}, {}, "not a date: \"1950-12\""},
        {"---13", {}, {}, "not a date: \"---13\""},
        {"13.12.1950", {}, {}, "not a date: \"13.12.1950\""},
        {"195O-12-13", {}, {}, "not a date: \"195O-12-13\""},
        {"", {}, {}, "the birthday is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const BirthdayReading reading = ReadVCardBirthday(c.value, c.omittedYear);
        EXPECT_EQ(reading.birthday, c.birthday);
        EXPECT_EQ(reading.problem, c.problem);
    }
}

// A name whose bytes convert from the named charset must yield UTF-8 with an empty unread mark. An
// unknown charset, or bytes that are no text in it, fall back to UTF-8 when the bytes are valid
// UTF-8 and to Windows-1252 otherwise, and the contact carries the charset name exactly as
// written.
TEST(VCardReader, ReadsNamesInEveryCharsetTheSystemKnows) {
    struct Case {
        const char* charset;
        std::string bytes;
        std::string name;
        std::string unread; // the charset the contact is marked with
    };
    const Case cases[] = {
        {"SHIFT_JIS",
         "\x88\xC0\x93\xA1 \x83\x8D\x83"
         "C\x83h 1",
         "\xE5\xAE\x89\xE8\x97\xA4 \xE3\x83\xAD\xE3\x82\xA4\xE3\x83\x89 1", ""},
        {"EUC-JP", "\xBB\xB3\xC5\xC4 \xB2\xD6\xBB\xD2",
         "\xE5\xB1\xB1\xE7\x94\xB0 \xE8\x8A\xB1\xE5\xAD\x90", ""},
        {"GBK", "\xD5\xC5\xCE\xB0", "\xE5\xBC\xA0\xE4\xBC\x9F", ""},
        {"Big5", "\xB3\xAF\xAC\xFC\xAC\xC2", "\xE9\x99\xB3\xE7\xBE\x8E\xE7\x8E\xB2", ""},
        {"EUC-KR", "\xB1\xE8\xB9\xCE\xC1\xD8", "\xEA\xB9\x80\xEB\xAF\xBC\xEC\xA4\x80", ""},
        {"KOI8-R", "\xE1\xCE\xCE\xC1", "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0", ""},
        {"ISO-8859-7", "\xC5\xEB\xDD\xED\xE7", "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7", ""},
        {"windows-1251", "\xCE\xEB\xFC\xE3\xE0", "\xD0\x9E\xD0\xBB\xD1\x8C\xD0\xB3\xD0\xB0", ""},
        {"ISO-8859-2", "\xA3ucja", "\xC5\x81ucja", ""},
        {"WINDOWS-1250", "Dvo\xF8\xE1k", "Dvo\xC5\x99\xC3\xA1k", ""},
        {"ISO-2022-JP", "\x1B$B0BF#\x1B(B", "\xE5\xAE\x89\xE8\x97\xA4", ""},
        {"SHIFT_JIS;ENCODING=QUOTED-PRINTABLE", "=88=C0=93=A1", "\xE5\xAE\x89\xE8\x97\xA4", ""},
        {"UTF-8", "Zo\xC3\xAB", "Zo\xC3\xAB", ""},
        // Unknown charsets and bytes that are no text in the charset named: read as before
        // (UTF-8 when valid, else Windows-1252) and marked.
        {"X-MADE-UP", "Zo\xC3\xAB", "Zo\xC3\xAB", "X-MADE-UP"},
        {"x-made-up", "Zo\xEB", "Zo\xC3\xAB", "x-made-up"},
        {"../../../tmp/evil", "Zo\xEB", "Zo\xC3\xAB", "../../../tmp/evil"},
        {"SHIFT_JIS", "Zo\x88", "Zo\xCB\x86", "SHIFT_JIS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charset);
        // The fixed BDAY makes each expected contact Contact(name, Born(1, 2, 1990)), so only the
        // name differs between cases.
        const std::string card =
            "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=" + std::string(c.charset) + ":" + c.bytes +
            "\r\nBDAY:19900102\r\nEND:VCARD\r\n";
        const VCardReadResult result = VCardReader().ReadText(card);
        ASSERT_TRUE(result.Ok()) << result.message;
        EXPECT_EQ(result.contacts,
                  std::vector<VCardContact>{Contact(c.name, Born(1, 2, 1990), "", c.unread)});
    }
    // A name from N: its charset counts the same way.
    const VCardReadResult fromParts = VCardReader().ReadText(
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=KOI8-R:\xEB\xCF\xD3\xD4\xC1;\xE1\xCE\xCE\xC1"
        "\r\nEND:VCARD\r\n");
    ASSERT_TRUE(fromParts.Ok());
    // N holds the family name, then the given name. The given part is the same bytes as the KOI8-R
    // case above, and it comes first in the joined name, followed by a space and the family part.
    EXPECT_EQ(fromParts.contacts[0].name, "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0 "
                                          "\xD0\x9A\xD0\xBE\xD1\x81\xD1\x82\xD0\xB0");
}

TEST(VCardReader, ReadsAnniversariesOfEveryVersion) {
    const VCardReadResult result = VCardReader().ReadText(
        "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann\r\nANNIVERSARY:19990612\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ben\r\nX-ANNIVERSARY:1985-09-01\r\nBDAY:1960-01-02\r\n"
        "END:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cem\r\nX-EVOLUTION-ANNIVERSARY:--0704\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Dee\r\nANNIVERSARY;VALUE=text:long ago\r\n"
        "ANNIVERSARY:2001-02-30\r\nEND:VCARD\r\n");
    ASSERT_TRUE(result.Ok()) << result.message;
    // Ben keeps both his birthday and his X-ANNIVERSARY. Dee's second ANNIVERSARY, an impossible
    // date, does not replace the problem reported for the first one, a text value.
    EXPECT_EQ(result.contacts, (std::vector<VCardContact>{
                                   Anniversary(Contact("Ann", std::nullopt), Born(6, 12, 1999)),
                                   Anniversary(Contact("Ben", Born(1, 2, 1960)), Born(9, 1, 1985)),
                                   Anniversary(Contact("Cem", std::nullopt), Born(7, 4)),
                                   Anniversary(Contact("Dee", std::nullopt), std::nullopt,
                                               "the anniversary is text, not a date: \"long ago\""),
                               }));
}
