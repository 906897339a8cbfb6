/*
 * Implements the entry editor's state without widgets. LayOut and the check-box rules fill the
 * date boxes, check boxes and weekday lists from the public fields. The dialog reports edits
 * through EditBox, SetCheck and SelectWeekday, and OK, Delete and Apply collect the text and run
 * Exchange to read the boxes back into the fields. Each box is either open and showing its field,
 * or locked and empty. The flags applied_, okPressed_ and delete_ steer the flow: Changed clears
 * applied_ unless OK is in progress, Exchange reads every kind unless applied_ is set, and a
 * refused OK or Delete clears okPressed_ and delete_ so the editor stays open.
 */
#include "editor/EntryEditorForm.h"

#include "editor/DeleteQuestion.h"
#include "ports/Clock.h"
#include "ports/Prompter.h"
#include "store/CQuorvaneDoc.h"
#include "store/CalendarDate.h"
#include "store/DataDirectory.h"
#include "store/DateWording.h"
#include "store/EntryWriter.h"
#include "text/Translation.h"

namespace qv {

namespace {

using Box = EntryEditorForm::Box;

// The boxes of each kind's group, which LayOut and Confirm use to open, lock or fill a group
// together; reminders have no year box, and the any-month group holds just the from and to days.
constexpr Box kBirthdayBoxes[] = {Box::BirthdayMonth, Box::BirthdayDay, Box::BirthdayYear};
constexpr Box kEventBoxes[] = {Box::EventMonth, Box::EventDay, Box::EventYear};
constexpr Box kStartBoxes[] = {Box::StartMonth, Box::StartDay};
constexpr Box kUntilBoxes[] = {Box::UntilMonth, Box::UntilDay};
constexpr Box kAnyMonthBoxes[] = {Box::FromDay, Box::ToDay};

// A whole number as the boxes hold it: an optional minus sign and at least one digit.
std::optional<int> ParseWholeNumber(const std::string& text) {
    // A leading minus is skipped only when something follows it, so "-" alone goes on to the digit
    // test and is refused.
    std::size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
    // Empty text is refused here before text[0] is read; the cap of 9 digits keeps value * 10
    // below int overflow, so "999999999" fits while a tenth digit is refused.
    if (i == text.size() || text.size() - i > 9)
        return std::nullopt;
    int value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    // Example: "-12" gives i = 1 and value 12, and returns -12.
    return text[0] == '-' ? -value : value;
}

// The length of a month in the civil calendar; birth years lie outside the almanac's range too.
int DaysInMonthOfYear(int year, int month) {
    // Only February depends on the year; the Gregorian rule gives 29 days for 2000 and 2024 but 28
    // for 1900.
    if (month != 2)
        return CalendarDate::LongestMonth(month);
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 29 : 28;
}

// Example: RangeMessage(1, 12) fills the translated text's {1} and {2} with "1" and "12".
std::string RangeMessage(int low, int high) {
    return TrFormat("Please enter an integer between {1} and {2}.",
                    {std::to_string(low), std::to_string(high)});
}

} // namespace

int EntryEditorForm::BoxLength(Box box) {
    // EditBox enforces this length on typed text.
    return IsYearBox(box) ? 4 : 2;
}

bool EntryEditorForm::IsYearBox(Box box) {
    return box == Box::BirthdayYear || box == Box::EventYear;
}

// The reminder list is the event list without "TODAY", so the same index names different days: 1
// is "SUN." for events but "MON." for reminders. Both vectors are built once, on the first call.
const std::vector<std::string>& EntryEditorForm::WeekdayTexts(List list) {
    static const std::vector<std::string> event = {"TODAY", "SUN.",   "MON.", "TUES.",
                                                   "WED.",  "THURS.", "FRI.", "SAT."};
    static const std::vector<std::string> reminder(event.begin() + 1, event.end());
    return list == List::EventWeekday ? event : reminder;
}

// The prompter is kept as a pointer so UsePrompter can swap it; the clock is held by reference and
// must outlive the form.
EntryEditorForm::EntryEditorForm(DataDirectory directory, Prompter& prompter, const Clock& clock)
    : directory_(std::move(directory)), prompter_(&prompter), clock_(clock) {}

EntryEditorForm::EntryEditorForm(const CQuorvaneDoc& document)
    : EntryEditorForm(document.Directory(), document.Prompts(), document.ClockSource()) {}

// Maps each box to its field so that reading, opening and range checks work alike on any box.
// ToDay, and any value outside the enumerators, reaches the return after the switch.
int& EntryEditorForm::FieldOf(Box box) {
    switch (box) {
    case Box::BirthdayMonth:
        return fields.birthdayMonth;
    case Box::BirthdayDay:
        return fields.birthdayDay;
    case Box::BirthdayYear:
        return fields.birthdayYear;
    case Box::EventMonth:
        return fields.eventMonth;
    case Box::EventDay:
        return fields.eventDay;
    case Box::EventYear:
        return fields.eventYear;
    case Box::StartMonth:
        return fields.startMonth;
    case Box::StartDay:
        return fields.startDay;
    case Box::UntilMonth:
        return fields.untilMonth;
    case Box::UntilDay:
        return fields.untilDay;
    case Box::FromDay:
        return fields.fromDay;
    case Box::ToDay:
        break;
    }
    return fields.toDay;
}

// --- Box contents and the kind layout --------------------------------------------------------

void EntryEditorForm::Changed() {
    // Confirm fills locked boxes with "1" after setting okPressed_; without this test those
    // program edits would clear applied_ and make Exchange read every kind.
    if (!okPressed_)
        applied_ = false;
}

void EntryEditorForm::SetBoxText(Box box, std::string text) {
    boxes_[Index(box)].text = std::move(text);
    Changed();
}

// Opening shows the field's current value, e.g. a birthdayDay of 5 becomes "5"; the text goes
// through SetBoxText and so counts as a change.
void EntryEditorForm::OpenBox(Box box) {
    boxes_[Index(box)].open = true;
    // A year of 0 is no year, which an empty year box means (and "0" would read as a year).
    const int value = FieldOf(box);
    SetBoxText(box, value == 0 && IsYearBox(box) ? std::string() : std::to_string(value));
}

// A locked box is emptied but its field is untouched, so switching back to the kind shows the old
// value again.
void EntryEditorForm::LockBox(Box box) {
    boxes_[Index(box)].open = false;
    SetBoxText(box, std::string());
}

// Rebuilds the whole layout for a kind from the fields: each check box takes its checked state
// from its field, and the rules then open or lock the dependent boxes. The event year box is left
// to EventOnlyOnRule because an only-on weekday replaces the year.
void EntryEditorForm::LayOut(EntryKind kind) {
    radioKind_ = kind;
    for (const Box box : kBirthdayBoxes)
        kind == EntryKind::Birthday ? OpenBox(box) : LockBox(box);

    for (const Box box : {Box::EventMonth, Box::EventDay})
        kind == EntryKind::SpecialEvent ? OpenBox(box) : LockBox(box);
    if (kind == EntryKind::SpecialEvent) {
        checks_[Index(Check::EventOnlyOn)] = {fields.eventOnlyOn, true};
        EventOnlyOnRule();
    } else {
        // For the other kinds the event controls are unchecked and disabled, while
        // fields.eventOnlyOn and fields.eventWeekday keep their values.
        checks_[Index(Check::EventOnlyOn)] = {false, false};
        lists_[Index(List::EventWeekday)] = {-1, false};
        LockBox(Box::EventYear);
    }

    if (kind == EntryKind::Reminder) {
        for (const Box box : kStartBoxes)
            OpenBox(box);
        checks_[Index(Check::DisplayUntil)] = {fields.displayUntil, true};
        checks_[Index(Check::ReminderOnlyOn)] = {fields.reminderOnlyOn, true};
        checks_[Index(Check::AnyMonth)] = {fields.anyMonth, true};
        // AnyMonthRule runs last because, when it is checked, it locks the start and until boxes
        // opened above and disables the until check.
        DisplayUntilRule();
        ReminderOnlyOnRule();
        AnyMonthRule();
    } else {
        // Each group holds exactly two boxes, which the fixed bound of 2 relies on.
        for (const auto& group : {kStartBoxes, kUntilBoxes, kAnyMonthBoxes})
            for (std::size_t i = 0; i < 2; ++i)
                LockBox(group[i]);
        for (const Check check : {Check::DisplayUntil, Check::ReminderOnlyOn, Check::AnyMonth})
            checks_[Index(check)] = {false, false};
        lists_[Index(List::ReminderWeekday)] = {-1, false};
    }
}

void EntryEditorForm::EventOnlyOnRule() {
    fields.eventOnlyOn = checks_[Index(Check::EventOnlyOn)].checked;
    ListState& list = lists_[Index(List::EventWeekday)];
    // When checked, the list gets back the stored weekday and the year box is locked and emptied.
    // When unchecked, the list is disabled but keeps its selection, and the year box reopens with
    // the stored year.
    if (fields.eventOnlyOn) {
        list = {fields.eventWeekday, true};
        LockBox(Box::EventYear);
    } else {
        list.enabled = false;
        OpenBox(Box::EventYear);
    }
}

// The check is copied into the field first, so the until boxes follow the field and later layouts
// restore the same state.
void EntryEditorForm::DisplayUntilRule() {
    fields.displayUntil = checks_[Index(Check::DisplayUntil)].checked;
    for (const Box box : kUntilBoxes)
        fields.displayUntil ? OpenBox(box) : LockBox(box);
}

void EntryEditorForm::ReminderOnlyOnRule() {
    fields.reminderOnlyOn = checks_[Index(Check::ReminderOnlyOn)].checked;
    ListState& list = lists_[Index(List::ReminderWeekday)];
    // Rechecking restores the selection from fields.reminderWeekday, which SelectWeekday keeps
    // current.
    if (fields.reminderOnlyOn)
        list = {fields.reminderWeekday, true};
    else
        list.enabled = false;
}

void EntryEditorForm::AnyMonthRule() {
    fields.anyMonth = checks_[Index(Check::AnyMonth)].checked;
    // Any-month replaces the start and until dates with a range of days. The until check is
    // unchecked and disabled here, so DisplayUntil checked, then AnyMonth checked and unchecked
    // again, leaves the until boxes locked and fields.displayUntil false.
    if (fields.anyMonth) {
        for (const Box box : kAnyMonthBoxes)
            OpenBox(box);
        checks_[Index(Check::DisplayUntil)] = {false, false};
        for (const Box box : kStartBoxes)
            LockBox(box);
        for (const Box box : kUntilBoxes)
            LockBox(box);
    } else {
        for (const Box box : kAnyMonthBoxes)
            LockBox(box);
        for (const Box box : kStartBoxes)
            OpenBox(box);
        // Only enabled is restored; checked keeps what it holds, which is false once AnyMonth had
        // been checked.
        checks_[Index(Check::DisplayUntil)].enabled = true;
        DisplayUntilRule();
        ReminderOnlyOnRule();
    }
}

// --- The user's actions ----------------------------------------------------------------------

void EntryEditorForm::Open() {
    // The revision count lets the dialog notice that the program, not the user, set the text box.
    textBox_ = fields.entryText;
    ++textBoxRevision_;
    LayOut(fields.kind);
    // Cleared after LayOut so that each opening starts unapplied, even when okPressed_ from an
    // earlier OK kept Changed from clearing it.
    applied_ = false;
}

void EntryEditorForm::ChooseKind(EntryKind kind) {
    fields.kind = kind;
    LayOut(kind);
}

bool EntryEditorForm::EditBox(Box box, const std::string& text) {
    // Locked boxes refuse typing, and years take 4 digits while other boxes take 2. Empty text
    // passes every test, so a box may be cleared; a minus sign is refused here.
    if (!boxes_[Index(box)].open || text.size() > static_cast<std::size_t>(BoxLength(box)))
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    SetBoxText(box, text);
    return true;
}

void EntryEditorForm::EditText() {
    Changed();
}

void EntryEditorForm::SetCheck(Check check, bool checked) {
    // A disabled check box ignores the click, so DisplayUntil cannot be set while AnyMonth has
    // disabled it.
    CheckState& state = checks_[Index(check)];
    if (!state.enabled)
        return;
    state.checked = checked;
    switch (check) {
    case Check::EventOnlyOn:
        EventOnlyOnRule();
        break;
    case Check::DisplayUntil:
        DisplayUntilRule();
        break;
    case Check::ReminderOnlyOn:
        ReminderOnlyOnRule();
        break;
    case Check::AnyMonth:
        AnyMonthRule();
        break;
    }
}

void EntryEditorForm::SelectWeekday(List list, int index) {
    ListState& state = lists_[Index(list)];
    const int count = static_cast<int>(WeekdayTexts(list).size());
    // An index of -1 clears the selection; the upper bound is 8 entries for the event list and 7
    // for the reminder list.
    if (!state.enabled || index < -1 || index >= count)
        return;
    state.selection = index;
    (list == List::EventWeekday ? fields.eventWeekday : fields.reminderWeekday) = index;
}

// --- Validation ------------------------------------------------------------------------------

bool EntryEditorForm::ReadNumber(Box box, std::optional<Box>& refused) {
    // An empty day or month box goes to ParseWholeNumber and is refused with the integer message;
    // the field is written only on success.
    const std::string& text = boxes_[Index(box)].text;
    // An empty year box means no year.
    const std::optional<int> value =
        text.empty() && IsYearBox(box) ? std::optional<int>(0) : ParseWholeNumber(text);
    if (!value) {
        prompter_->ShowMessage(Tr(kIntegerMessage), MessageIcon::Exclamation);
        refused = box;
        return false;
    }
    FieldOf(box) = *value;
    return true;
}

bool EntryEditorForm::ReadBox(Box box, int low, int high, std::optional<Box>& refused) {
    if (!ReadNumber(box, refused))
        return false;
    // The field already holds the parsed value when the range test runs, so a refused 13 in a
    // month box stays in the field.
    if (FieldOf(box) < low || FieldOf(box) > high) {
        prompter_->ShowMessage(RangeMessage(low, high), MessageIcon::Exclamation);
        refused = box;
        return false;
    }
    return true;
}

bool EntryEditorForm::CheckMonthLength(Box dayBox, int month, int year,
                                       std::optional<Box>& refused) {
    const int day = FieldOf(dayBox);
    // With year 0 the month's longest length from CalendarDate is used. With year 2023 and month 2
    // the length is 28, so day 29 is refused and the message names the month with 2023.
    const int length =
        year != 0 ? DaysInMonthOfYear(year, month) : CalendarDate::LongestMonth(month);
    if (day <= length)
        return true;
    std::string name = MonthName(month);
    if (year != 0)
        name += " " + std::to_string(year);
    // Translators: {1} is a month's name, with its year when one is set; {2} its number of days.
    prompter_->ShowMessage(TrFormat("{1} has only {2} days.", {name, std::to_string(length)}),
                           MessageIcon::Exclamation);
    refused = dayBox;
    return false;
}

bool EntryEditorForm::Exchange(std::optional<Box>& refused) {
    // With the applied flag set only the shown kind is read.
    const bool everything = !applied_;
    // Takes the kind shown by the radio buttons; covers then admits every kind when everything is
    // set and only that kind otherwise.
    fields.kind = radioKind_;
    const auto covers = [&](EntryKind kind) { return everything || fields.kind == kind; };
    // The date of the entry to be stored must exist; a deletion stores no date.
    const auto checkDates = [&](EntryKind kind) { return !delete_ && fields.kind == kind; };

    if (covers(EntryKind::Birthday)) {
        // The day is read before the month, so a refused day is reported and focused first; the
        // birthday year is read without a range.
        if (!ReadBox(Box::BirthdayDay, 1, 31, refused) ||
            !ReadBox(Box::BirthdayMonth, 1, 12, refused) || !ReadNumber(Box::BirthdayYear, refused))
            return false;
        if (checkDates(EntryKind::Birthday) &&
            !CheckMonthLength(Box::BirthdayDay, fields.birthdayMonth, fields.birthdayYear, refused))
            return false;
    }
    if (covers(EntryKind::SpecialEvent)) {
        fields.eventOnlyOn = checks_[Index(Check::EventOnlyOn)].checked;
        if (!ReadBox(Box::EventDay, 1, 31, refused) || !ReadBox(Box::EventMonth, 1, 12, refused))
            return false;
        fields.eventWeekday = lists_[Index(List::EventWeekday)].selection;
        // With only-on checked the weekday stands in for the year, so the year box is not read and
        // the month length is checked as for no year.
        if (!fields.eventOnlyOn && !ReadNumber(Box::EventYear, refused))
            return false;
        if (checkDates(EntryKind::SpecialEvent) &&
            !CheckMonthLength(Box::EventDay, fields.eventMonth,
                              fields.eventOnlyOn ? 0 : fields.eventYear, refused))
            return false;
    }
    if (covers(EntryKind::Reminder)) {
        fields.reminderOnlyOn = checks_[Index(Check::ReminderOnlyOn)].checked;
        fields.displayUntil = checks_[Index(Check::DisplayUntil)].checked;
        if (fields.reminderOnlyOn)
            fields.reminderWeekday = lists_[Index(List::ReminderWeekday)].selection;
        // These tests use fields.anyMonth as the rule last left it; the AnyMonth check is copied
        // into it only afterwards.
        if (!fields.anyMonth &&
            (!ReadBox(Box::StartDay, 1, 31, refused) || !ReadBox(Box::StartMonth, 1, 12, refused) ||
             (checkDates(EntryKind::Reminder) &&
              !CheckMonthLength(Box::StartDay, fields.startMonth, 0, refused))))
            return false;
        if (fields.displayUntil && !fields.anyMonth &&
            (!ReadBox(Box::UntilDay, 1, 31, refused) || !ReadBox(Box::UntilMonth, 1, 12, refused) ||
             (checkDates(EntryKind::Reminder) &&
              !CheckMonthLength(Box::UntilDay, fields.untilMonth, 0, refused))))
            return false;
        fields.anyMonth = checks_[Index(Check::AnyMonth)].checked;
        // The from and to days are read as whole numbers without any range check.
        if (fields.anyMonth &&
            (!ReadNumber(Box::FromDay, refused) || !ReadNumber(Box::ToDay, refused)))
            return false;
    }
    // After a full read, LayOut rebuilds the boxes from the fields just read, which also empties
    // the locked boxes that Confirm filled. A read for Apply leaves the boxes as typed.
    if (everything) {
        if (delete_)
            deleted_ = true; // the editor closes on the entry as it was
        else
            LayOut(fields.kind);
    }
    return true;
}

bool EntryEditorForm::Collect(const std::vector<std::string>& textLines, bool emptyAllowed) {
    // Text with a control character is not written and the editor stays open. A deletion
    // writes no text, so an entry holding one can still be deleted.
    bool hasText = false;
    // The loop returns at the first line holding a control character, before the empty test, even
    // when other lines are visible.
    for (const std::string& line : textLines) {
        if (!delete_ && HoldsControlCharacter(line)) {
            prompter_->ShowMessage(Tr(kControlCharacterText), MessageIcon::Stop);
            return false;
        }
        hasText = hasText || HasVisibleCharacter(line);
    }
    // An entry without text would be stored as a bare head, which the day never shows and so
    // nobody could remove; text of blanks alone shows as nothing just the same.
    if (!emptyAllowed && !hasText) {
        prompter_->ShowMessage(Tr(kEmptyTextMessage), MessageIcon::Exclamation);
        return false;
    }
    std::optional<std::string> text = CollectText(textLines);
    // A failed CollectText sets error_, which Confirm and Apply use to keep the focus off the text
    // box.
    if (!text) {
        prompter_->ShowMessage(Tr(kNoMemoryMessage), MessageIcon::Stop);
        error_ = true;
        return false;
    }
    collectedText_ = std::move(*text);
    return true;
}

// --- OK, Delete, Apply -----------------------------------------------------------------------

EntryEditorForm::Step EntryEditorForm::PressOk(const std::vector<std::string>& textLines) {
    // Confirm decides whether the editor may close, and only then is commit, when set, asked to
    // store; without commit the step is returned as it is.
    const Step step = Confirm(textLines);
    if (!step.close || !commit || commit(*this))
        return step;
    // Nothing was stored: the editor stays open with everything typed, ready for another try.
    okPressed_ = false;
    delete_ = false;
    deleted_ = false;
    LayOut(fields.kind);
    return {};
}

EntryEditorForm::Step EntryEditorForm::Confirm(const std::vector<std::string>& textLines) {
    // Set first so that the fills below, which go through SetBoxText, do not clear applied_.
    okPressed_ = true;
    // Boxes the exchange reads although they are locked get a 1, so that they pass.
    std::vector<Box> filled;
    const auto fill = [&](Box box) {
        SetBoxText(box, "1");
        filled.push_back(box);
    };
    const EntryKind kind = radioKind_;
    if (kind != EntryKind::Birthday)
        for (const Box box : kBirthdayBoxes)
            fill(box);
    if (kind != EntryKind::SpecialEvent)
        for (const Box box : kEventBoxes)
            fill(box);
    if (kind != EntryKind::Reminder) {
        for (const auto& group : {kStartBoxes, kUntilBoxes, kAnyMonthBoxes})
            for (std::size_t i = 0; i < 2; ++i)
                fill(group[i]);
    } else {
        // With any-month set, the start boxes are filled although locked, and the until check
        // counts as off, matching AnyMonthRule disabling it.
        if (fields.anyMonth) {
            for (const Box box : kStartBoxes)
                fill(box);
            fields.displayUntil = false;
        } else {
            for (const Box box : kAnyMonthBoxes)
                fill(box);
        }
        if (!fields.displayUntil)
            for (const Box box : kUntilBoxes)
                fill(box);
    }
    // When the editor stays open, the locked boxes show nothing again.
    const auto unfill = [&] {
        for (const Box box : filled)
            if (!boxes_[Index(box)].open)
                boxes_[Index(box)].text.clear();
    };
    const auto stayOpen = [&] {
        unfill();
        okPressed_ = false; // typing counts as a change again
        delete_ = false;    // a refused Delete deletes nothing later either
    };

    // A deletion stores no text, and OK right after Apply stores nothing.
    if (!Collect(textLines, delete_ || applied_)) {
        // Computed before stayOpen clears delete_. A text refused for being empty or for holding a
        // control character sends the focus to the text box; a memory failure or a refused Delete
        // does not.
        const bool emptyText = !error_ && !delete_;
        stayOpen();
        Step step;
        step.focusText = emptyText;
        return step;
    }
    std::optional<Box> refused;
    // The refused box becomes the step's focus, and the filled locked boxes are emptied again.
    if (!Exchange(refused)) {
        stayOpen();
        return {false, refused};
    }
    return {true, std::nullopt};
}

EntryEditorForm::Step EntryEditorForm::PressDelete(const std::vector<std::string>& textLines) {
    // Either refusal returns an empty step, which keeps the editor open; the question defaults to
    // No.
    if (!CanDelete())
        return {};
    if (confirmDelete && !prompter_->AskYesNoDefaultNo(DeleteQuestion(fields.replacedFirstLine),
                                                       MessageIcon::Question))
        return {};
    delete_ = true;
    // An earlier Apply that wrote nothing must not swallow the deletion.
    applied_ = false;
    // From here Delete runs the OK path with delete_ set. The text may be empty, control
    // characters are ignored, dates are not checked against month lengths, and Exchange marks the
    // entry deleted.
    return PressOk(textLines);
}

EntryEditorForm::Step EntryEditorForm::Apply(const std::vector<std::string>& textLines) {
    // Today is read before anything is written; on success it dates the new entry the form is
    // reset to.
    const CalendarDate today = clock_.Today();
    if (!Collect(textLines, false)) {
        Step step;
        step.focusText = !error_;
        return step;
    }
    // Set before Exchange so that only the shown kind is read and checked, and so that Exchange
    // neither lays out again nor marks a deletion.
    applied_ = true;
    std::optional<Box> refused;
    if (!Exchange(refused)) {
        applied_ = false; // nothing was applied: OK must still write the entry
        return {false, refused};
    }

    EntryInput input;
    input.kind = fields.kind;
    // The entry is composed from the boxes' texts as typed, not from the parsed fields.
    const auto text = [&](Box box) { return BoxAt(box).text; };
    input.birthdayMonth = text(Box::BirthdayMonth);
    input.birthdayDay = text(Box::BirthdayDay);
    input.birthdayYear = text(Box::BirthdayYear);
    input.eventMonth = text(Box::EventMonth);
    input.eventDay = text(Box::EventDay);
    input.eventYear = text(Box::EventYear);
    input.eventOnlyOn = fields.eventOnlyOn;
    input.eventWeekday = fields.eventWeekday;
    input.startMonth = text(Box::StartMonth);
    input.startDay = text(Box::StartDay);
    input.displayUntil = fields.displayUntil;
    input.untilMonth = text(Box::UntilMonth);
    input.untilDay = text(Box::UntilDay);
    input.reminderOnlyOn = fields.reminderOnlyOn;
    input.reminderWeekday = fields.reminderWeekday;
    input.anyMonth = fields.anyMonth;
    input.fromDay = text(Box::FromDay);
    input.toDay = text(Box::ToDay);
    const NewEntry entry = ComposeEntry(input, SplitTextLines(collectedText_));
    // The old entry is looked up in replacedPlace when that is set, else in the place its first
    // line names.
    const EntryReplacement replacement =
        ReplaceEntry(directory_, *prompter_, entry, fields.replacedFirstLine,
                     replacedPlace.value_or(PlaceOfLine(fields.replacedFirstLine)));
    const FileChange& result = replacement.write;
    // A leftover old copy is reported but does not stop the Apply.
    if (replacement.OldCopyLeft())
        prompter_->ShowMessage(
            OldCopyLeftMessage(replacement.removal->path, replacement.removal->error),
            MessageIcon::Exclamation);
    if (result.Abandoned()) {
        // The user gave up waiting for another program: no error, and OK is still to write
        // the entry once that program is done.
        applied_ = false;
        return {};
    }
    // A Declined status shows the plain no-changes text; any other failure shows the message with
    // its error.
    if (result.status != FileChange::Status::Done) {
        prompter_->ShowMessage(result.status == FileChange::Status::Declined
                                   ? std::string(Tr(kNoChangesText))
                                   : NoChangesMessage(result.error),
                               MessageIcon::None);
        return {};
    }
    // After a success the form holds a new birthday dated today, so further typing starts another
    // entry, and Step.saved tells the dialog.
    savedByApply_ = true;
    ResetForNewEntry(today.day, today.month, today.year);
    Step step;
    step.saved = true;
    return step;
}

// Every day and month field takes the given date, e.g. 13 and 12 for the thirteenth of December,
// and both year fields take the year. The replaced first line is cleared, so Delete is unavailable
// until another entry is edited.
void EntryEditorForm::ResetForNewEntry(int day, int month, int year) {
    textBox_.clear();
    ++textBoxRevision_;
    fields.kind = EntryKind::Birthday;
    fields.birthdayDay = fields.eventDay = fields.startDay = fields.untilDay = day;
    fields.birthdayMonth = fields.eventMonth = fields.startMonth = fields.untilMonth = month;
    fields.birthdayYear = fields.eventYear = year;
    fields.replacedFirstLine.clear();
    // The rule options start as a new entry's do, not as the stored entry's were.
    fields.eventOnlyOn = fields.reminderOnlyOn = fields.displayUntil = fields.anyMonth = false;
    fields.eventWeekday = fields.reminderWeekday = -1;
    LayOut(EntryKind::Birthday);
    // With applied_ set, an OK right after this accepts empty text and reads only the shown kind.
    applied_ = true; // filling the boxes cleared it
}

} // namespace qv
