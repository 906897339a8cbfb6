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
    if (contact.birthday) {
        *out << contact.birthday->month << "/" << contact.birthday->day;
        if (contact.birthday->year)
            *out << "/" << *contact.birthday->year;
    } else {
        *out << "no birthday";
    }
    if (!contact.birthdayProblem.empty())
        *out << ", problem \"" << contact.birthdayProblem << "\"";
    *out << "}";
}
} // namespace qv

namespace {

std::string Fixture(const std::string& name) {
    return std::string(QUORVANE_TEST_DATA) + "/vcard/" + name;
}

VCardContact Contact(std::string name, std::optional<VCardBirthday> birthday = std::nullopt,
                     std::string problem = {}) {
    return VCardContact{std::move(name), birthday, std::move(problem)};
}

VCardBirthday Born(int month, int day, std::optional<int> year = std::nullopt) {
    return VCardBirthday{month, day, year};
}

} // namespace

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
             Contact("José García"),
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
        ASSERT_TRUE(result.Ok()) << result.message;
        EXPECT_EQ(result.contacts, c.contacts);
    }
}

TEST(VCardReader, RefusesFilesThatAreNotWholeVCards) {
    test::TempDir dir;
    dir.Write("empty.vcf", "");
    ::mkdir(dir.File("folder.vcf").c_str(), 0700);
    struct Case {
        std::string path;
        VCardError error;
        std::string message;
    };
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
    ASSERT_EQ(::ftruncate(fd, 100'000'000), 0);
    ::close(fd);
    VCardReadResult result = VCardReader().ReadFile(path);
    EXPECT_EQ(result.error, VCardError::TooLarge);
    EXPECT_EQ(result.message, path + " is larger than 20 MiB, too large for a vCard file.");

    // The limit counts bytes: one byte over is too much, the limit itself is fine.
    const std::string card = "BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\n";
    dir.Write("small.vcf", card);
    EXPECT_EQ(VCardReader(card.size() - 1).ReadFile(dir.File("small.vcf")).error,
              VCardError::TooLarge);
    EXPECT_TRUE(VCardReader(card.size()).ReadFile(dir.File("small.vcf")).Ok());
    EXPECT_EQ(VCardReader(card.size() - 1).ReadText(card).error, VCardError::TooLarge);
}

TEST(VCardReader, ReadsOtherLineEndsAndUtf16) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<VCardContact> contacts;
    };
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

TEST(VCardBirthday, ReadsEveryDateFormAndRefusesDaysThatDoNotExist) {
    struct Case {
        const char* value;
        std::optional<int> omittedYear;
        std::optional<VCardBirthday> birthday;
        const char* problem;
    };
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
