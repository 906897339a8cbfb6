#pragma once

#include "exchange/VCardReader.h"
#include "store/EntryWriter.h"

#include <string>
#include <vector>

namespace qv {

class DataDirectory;
class Prompter;

// What importing one date of a contact would do: its birthday, or its anniversary.
struct BirthdayCandidate {
    enum class State {
        New,        // its entry is not in the almanac yet
        Present,    // an entry of the same kind, day and name is already there (or earlier in
                    // the same contacts file)
        NoBirthday, // no usable date (none, an impossible date, a birth year after this
                    // year) or no name
        Refused,    // a name that cannot be stored: longer than the longest line a day shows,
                    // or nothing once its invisible characters are removed
    };
    EntryKind kind = EntryKind::Birthday; // SpecialEvent for an anniversary
    std::string name;                     // the contact's name, one line of UTF-8
    State state = State::NoBirthday;
    std::string reason;   // why a NoBirthday or Refused contact is skipped
    NewEntry entry;       // the entry to add; empty lines for NoBirthday
    std::string whenText; // "12/13/1950" or "12/13", empty for NoBirthday
    // A warning a preview shows beside the contact: its name was given in a charset that could
    // not be read, so it may be misspelt. Empty when there is none.
    std::string warning;
};

// What an anniversary's entry holds before the contact's name.
inline constexpr const char* kAnniversaryPrefix = "Anniversary: ";

// One row per contact, in file order, then one per contact with an anniversary (ANNIVERSARY,
// X-ANNIVERSARY or X-EVOLUTION-ANNIVERSARY): a special event "Anniversary: NAME" with its year,
// checked for presence and refused by the same rules as a birthday. A birthday counts as present
// when a birthday entry of the same month and day already holds the same name as its first line
// (blanks around it aside, whatever year either gives, a legacy Windows-1252 line read as such), so
// importing the same file twice adds nothing; a card repeated in the file counts as present from
// its second time. The almanac is not read here: MarkPresentEntries does that. A birth year after
// `currentYear` makes the date unusable.
std::vector<BirthdayCandidate> PlanBirthdayImport(const std::vector<VCardContact>& contacts,
                                                  int currentYear);

// Marks the New candidates whose entry the almanac in `dataDirectory` already holds as Present,
// reading each month file that a candidate goes to once, a read buffer at a time. Returns why a
// month file could not be read (the candidates are then left as they were), else "".
std::string MarkPresentEntries(const std::string& dataDirectory,
                               std::vector<BirthdayCandidate>& candidates);

struct BirthdayImportCounts {
    int added = 0; // new birthdays
    int addedAnniversaries = 0;
    int present = 0;
    int noBirthday = 0;
    int noAnniversaryDate = 0;
    int refused = 0;
};
BirthdayImportCounts CountCandidates(const std::vector<BirthdayCandidate>& candidates);

struct BirthdayImportResult {
    int added = 0;              // birthdays now in the almanac
    int addedAnniversaries = 0; // anniversaries now in the almanac
    int present = 0;            // entries left out because their month file held them already when
                                // it was rewritten, or because they repeat one another
    std::string error;          // why a month file could not be changed; its entries are not added
    bool notSynced = false;     // a change is in place but its folder could not be flushed

    bool Ok() const { return error.empty(); }
};

// Adds the entries to their month files, each file rewritten once and safely through
// ChangeDataFile. Whether an entry is already present is decided again while the file's
// folder is locked for its rewrite, so that imports running at the same time add each entry
// once; the lock is held for one month file at a time. The new entries of a file go in one pass,
// each where the editor would place it into the file as it was (those that meet at one place in
// order of day, year and their order in `entries`). A missing month file is created without
// asking (the user asked for the import); messages go to `prompter`. Stops at the first month
// that cannot be changed; the months done before it keep their entries.
BirthdayImportResult ImportBirthdays(const DataDirectory& directory, Prompter& prompter,
                                     const std::vector<NewEntry>& entries,
                                     const FileOps& ops = SystemFileOps());

} // namespace qv
