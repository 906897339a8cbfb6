#pragma once

#include "exchange/StoredEntries.h"
#include "exchange/VCardReader.h"
#include "store/EntryWriter.h"

#include <string>
#include <vector>

namespace qv {

class DataDirectory;
class Prompter;

// What importing one contact would do.
struct BirthdayCandidate {
    enum class State {
        New,        // its birthday entry is not in the almanac yet
        Present,    // a birthday with the same day and name is already there (or earlier in
                    // the same contacts file)
        NoBirthday, // no usable birthday (none, an impossible date) or no name
    };
    std::string name; // the contact's name, one line of UTF-8
    State state = State::NoBirthday;
    std::string reason;   // why a NoBirthday contact is skipped
    NewEntry entry;       // the birthday entry; empty lines for NoBirthday
    std::string whenText; // "12/13/1950" or "12/13", empty for NoBirthday
};

// One row per contact, in file order. A birthday counts as present when a birthday entry of the
// same month and day already holds the same name as its first line (blanks around it aside,
// whatever year either gives), so importing the same file twice adds nothing.
std::vector<BirthdayCandidate> PlanBirthdayImport(const std::vector<VCardContact>& contacts,
                                                  const std::vector<StoredEntry>& almanac);

struct BirthdayImportCounts {
    int added = 0;
    int present = 0;
    int noBirthday = 0;
};
BirthdayImportCounts CountCandidates(const std::vector<BirthdayCandidate>& candidates);

struct BirthdayImportResult {
    int added = 0;          // entries now in the almanac
    std::string error;      // why a month file could not be changed; its entries are not added
    bool notSynced = false; // a change is in place but its folder could not be flushed

    bool Ok() const { return error.empty(); }
};

// Adds the entries to their month files, each file rewritten once and safely through
// ChangeDataFile, among the birthdays of their day as the editor places them. A missing month
// file is created without asking (the user asked for the import); messages go to `prompter`.
// Stops at the first month that cannot be changed; the months done before it keep their entries.
BirthdayImportResult ImportBirthdays(const DataDirectory& directory, Prompter& prompter,
                                     const std::vector<NewEntry>& entries,
                                     const FileOps& ops = SystemFileOps());

} // namespace qv
