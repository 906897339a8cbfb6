#pragma once

#include "store/DataDirectory.h"
#include "store/EntryKind.h"
#include "store/EntryReplacement.h"
#include "text/Translation.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qv {

class Clock;
class CQuorvaneDoc;
class Prompter;

// The values the entry editor edits. The caller sets them before the editor opens and reads
// them after it closed; the editor keeps the values of the kinds not shown.
struct EntryEditorFields {
    EntryKind kind = EntryKind::Birthday;
    std::string entryText;         // shown in the text box when the editor opens
    std::string replacedFirstLine; // the stored first line of the edited entry; empty for new
    int birthdayDay = 0, birthdayMonth = 0, birthdayYear = 0;
    int eventDay = 0, eventMonth = 0, eventYear = 0;
    bool eventOnlyOn = false;
    int eventWeekday = -1; // index in "TODAY", "SUN." .. "SAT."
    int startDay = 0, startMonth = 0;
    bool displayUntil = false;
    int untilDay = 0, untilMonth = 0;
    bool reminderOnlyOn = false;
    int reminderWeekday = -1; // index in "SUN." .. "SAT."
    bool anyMonth = false;
    int fromDay = 0, toDay = 0;
};

// The entry editor without its widgets: the state of every box, check box and list, the kind
// layouts, the check-box rules, validation, and what OK, Delete and Apply do. The dialog shows
// this state and reports the user's actions; tests drive it directly.
class EntryEditorForm {
public:
    // The date boxes, in the order of the kind groups.
    enum class Box {
        BirthdayMonth,
        BirthdayDay,
        BirthdayYear,
        EventMonth,
        EventDay,
        EventYear,
        StartMonth,
        StartDay,
        UntilMonth,
        UntilDay,
        FromDay,
        ToDay,
    };
    static constexpr int kBoxCount = 12;
    enum class Check { EventOnlyOn, DisplayUntil, ReminderOnlyOn, AnyMonth };
    static constexpr int kCheckCount = 4;
    enum class List { EventWeekday, ReminderWeekday };
    static constexpr int kListCount = 2;

    // An open box is writable and shows its value; a locked one is empty and read-only.
    struct BoxState {
        std::string text;
        bool open = false;
    };
    struct CheckState {
        bool checked = false;
        bool enabled = false;
    };
    struct ListState {
        int selection = -1;
        bool enabled = false;
    };
    // What the dialog does after OK, Delete or Apply.
    struct Step {
        bool close = false;
        std::optional<Box> focus; // the box whose value was refused
        bool focusText = false;   // the text was refused: the text box gets the focus
        bool saved = false;       // Apply stored the entry
    };

    // Stores what OK or Delete confirmed while the editor is still open (the caller's write or
    // removal); false when it could not be stored, and the editor then stays open with
    // everything typed. Without it OK and Delete close and leave the storing to the caller.
    using Commit = std::function<bool(EntryEditorForm&)>;

    // The digits a box takes: two for days and months, four for years.
    static int BoxLength(Box box);
    static bool IsYearBox(Box box);
    // The texts of the weekday lists.
    static const std::vector<std::string>& WeekdayTexts(List list);

    // The catalog's keys of the messages; Tr() gives them in the user's language where shown.
    static constexpr const char* kIntegerMessage = QV_MESSAGE("Please enter an integer.");
    static constexpr const char* kNoMemoryMessage = QV_MESSAGE("Failed to Allocate Memory.");
    static constexpr const char* kEmptyTextMessage =
        QV_MESSAGE("Please type the text of the entry.");

    EntryEditorForm(DataDirectory directory, Prompter& prompter, const Clock& clock);
    // The document's data directory, message boxes and clock.
    explicit EntryEditorForm(const CQuorvaneDoc& document);

    // The inputs before Open, the outcome after the editor closed.
    EntryEditorFields fields;
    // Delete asks first (the question names the entry) when this is set.
    bool confirmDelete = false;
    Commit commit;
    // The file the edited entry was read from (when unset, the one its first line names); Apply
    // takes the old entry out of it when the entry moves to another file.
    std::optional<StoredPlace> replacedPlace;

    // Messages from now on go through `prompter` (the dialog's own message boxes); returns the
    // one used so far.
    Prompter& UsePrompter(Prompter& prompter) {
        Prompter& previous = *prompter_;
        prompter_ = &prompter;
        return previous;
    }

    // The editor opens: every box, check box and list is filled from the fields and laid out
    // for the kind; the text box shows the entry text.
    void Open();

    // --- The user's actions ---
    void ChooseKind(EntryKind kind);
    // A box's text as typed: digits only, up to the box's length; anything else is refused
    // (false) and changes nothing.
    bool EditBox(Box box, const std::string& text);
    // The text box changed (typing or pasting).
    void EditText();
    void SetCheck(Check check, bool checked);
    void SelectWeekday(List list, int index);
    // OK, Delete and Apply take the text box's lines as typed: each line break starts a line,
    // however the box wraps a long line on the screen.
    Step PressOk(const std::vector<std::string>& textLines);
    Step PressDelete(const std::vector<std::string>& textLines);
    Step Apply(const std::vector<std::string>& textLines);

    // --- What the dialog shows ---
    const BoxState& BoxAt(Box box) const { return boxes_[Index(box)]; }
    const CheckState& CheckAt(Check check) const { return checks_[Index(check)]; }
    const ListState& ListAt(List list) const { return lists_[Index(list)]; }
    EntryKind SelectedKind() const { return radioKind_; }
    // The text the program put into the text box, and a count that grows with every such set.
    const std::string& TextBoxText() const { return textBox_; }
    int TextBoxRevision() const { return textBoxRevision_; }
    // Delete needs an entry to delete.
    bool CanDelete() const { return !fields.replacedFirstLine.empty(); }

    // --- The outcome ---
    bool Applied() const { return applied_; }
    // Some Apply stored an entry while the editor was open.
    bool SavedByApply() const { return savedByApply_; }
    bool OkPressed() const { return okPressed_; }
    bool DeleteRequested() const { return delete_; }
    bool Error() const { return error_; }
    // Delete was confirmed: the entry of the fields' kind is to be removed, nothing written.
    bool Deleted() const { return deleted_; }
    // The messages go here (the dialog's message boxes while it is open).
    Prompter& Prompts() const { return *prompter_; }
    // The text box's lines joined with CR LF, built by OK and Apply.
    const std::string& CollectedText() const { return collectedText_; }

private:
    template <typename E> static std::size_t Index(E e) { return static_cast<std::size_t>(e); }
    int& FieldOf(Box box);

    // Program changes of a box's text count as typing.
    void SetBoxText(Box box, std::string text);
    void Changed();
    void OpenBox(Box box);
    void LockBox(Box box);

    void LayOut(EntryKind kind);
    void EventOnlyOnRule();
    void DisplayUntilRule();
    void ReminderOnlyOnRule();
    void AnyMonthRule();

    // Reads the boxes into the fields, checking each; shows the message of the first refusal.
    bool Exchange(std::optional<Box>& refused);
    bool ReadBox(Box box, int low, int high, std::optional<Box>& refused);
    bool ReadNumber(Box box, std::optional<Box>& refused);
    // Refuses a day that `month` never has (in `year`, when it is not 0).
    bool CheckMonthLength(Box dayBox, int month, int year, std::optional<Box>& refused);

    bool Collect(const std::vector<std::string>& textLines, bool emptyAllowed);
    Step Confirm(const std::vector<std::string>& textLines);
    void ResetForNewEntry(int day, int month, int year);

    DataDirectory directory_;
    Prompter* prompter_;
    const Clock& clock_;

    std::array<BoxState, kBoxCount> boxes_{};
    std::array<CheckState, kCheckCount> checks_{};
    std::array<ListState, kListCount> lists_{};
    EntryKind radioKind_ = EntryKind::Birthday;
    std::string textBox_;
    int textBoxRevision_ = 0;

    bool applied_ = false;
    bool okPressed_ = false;
    bool delete_ = false;
    bool error_ = false;
    bool deleted_ = false;
    bool savedByApply_ = false;
    std::string collectedText_;
};

} // namespace qv
