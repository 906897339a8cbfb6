/*
 * Drives EntryEditorForm the way the entry dialog would. Fields are filled, Open lays out the
 * boxes, check boxes and weekday lists for the chosen kind, and EditBox, ChooseKind, SetCheck and
 * SelectWeekday stand in for the user. PressOk, Apply and PressDelete check the boxes, report
 * problems through the scripted prompter and name the box to focus. Apply writes the month or
 * reminder file in the temporary data directory. The fixed clock gives the date a fresh entry
 * starts from after Apply, and the applied flag tells whether the boxes still show what was last
 * written.
 */
#include "editor/DeleteQuestion.h"
#include "editor/EntryEditorForm.h"
#include "ports/Prompter.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace qv;
using Box = EntryEditorForm::Box;
using Check = EntryEditorForm::Check;
using List = EntryEditorForm::List;

namespace {

class EntryEditorFormTest : public ::testing::Test {
protected:
    // The form is built from dir, prompter and clock, which are declared before it and so are
    // constructed first; moving form above them would hand it members not yet constructed.
    EntryEditorFormTest() : form(DataDirectory(dir.Path()), prompter, clock) {}

    // A new entry as the day view opens it: a birthday on the displayed date.
    void OpenNew(int day = 5, int month = 3, int year = 1998) {
        // Every kind's date fields get the same date, so whichever kind is chosen later finds its
        // boxes filled.
        auto& f = form.fields;
        f.kind = EntryKind::Birthday;
        f.birthdayDay = f.eventDay = f.startDay = f.untilDay = day;
        f.birthdayMonth = f.eventMonth = f.startMonth = f.untilMonth = month;
        f.birthdayYear = f.eventYear = year;
        form.Open();
    }
    std::string Text(Box box) const { return form.BoxAt(box).text; }
    bool IsOpen(Box box) const { return form.BoxAt(box).open; }

    test::TempDir dir;
    test::ScriptedPrompter prompter;
    // After a successful Apply the form starts a new entry on this date, the 12th of December
    // 2026.
    test::FixedClock clock{{2026, 12, 12}};
    EntryEditorForm form;
};

} // namespace

TEST_F(EntryEditorFormTest, OpensLaidOutForTheKind) {
    OpenNew();
    EXPECT_EQ(form.SelectedKind(), EntryKind::Birthday);
    EXPECT_EQ(Text(Box::BirthdayMonth), "3");
    EXPECT_EQ(Text(Box::BirthdayDay), "5");
    EXPECT_EQ(Text(Box::BirthdayYear), "1998");
    for (const Box box :
         {Box::EventMonth, Box::EventDay, Box::EventYear, Box::StartMonth, Box::StartDay,
          Box::UntilMonth, Box::UntilDay, Box::FromDay, Box::ToDay}) {
        EXPECT_FALSE(IsOpen(box));
        EXPECT_EQ(Text(box), "");
    }
    for (const Check check :
         {Check::EventOnlyOn, Check::DisplayUntil, Check::ReminderOnlyOn, Check::AnyMonth})
        EXPECT_FALSE(form.CheckAt(check).enabled);
    EXPECT_FALSE(form.ListAt(List::EventWeekday).enabled);
    EXPECT_FALSE(form.Applied());
    // Without a replaced first line there is nothing on file to delete.
    EXPECT_FALSE(form.CanDelete());

    // An any-month reminder opened for editing.
    EntryEditorForm edit(DataDirectory(dir.Path()), prompter, clock);
    edit.fields.kind = EntryKind::Reminder;
    edit.fields.entryText = "Water plants";
    // A replaced first line makes this an edit of an existing entry, which is what allows Delete.
    edit.fields.replacedFirstLine = "R00010005 Water plants";
    edit.fields.anyMonth = true;
    edit.fields.fromDay = 1;
    edit.fields.toDay = 5;
    edit.fields.reminderOnlyOn = true;
    edit.fields.reminderWeekday = 4;
    edit.Open();
    EXPECT_EQ(edit.TextBoxText(), "Water plants");
    EXPECT_TRUE(edit.CanDelete());
    EXPECT_EQ(edit.BoxAt(Box::FromDay).text, "1");
    EXPECT_EQ(edit.BoxAt(Box::ToDay).text, "5");
    EXPECT_FALSE(edit.BoxAt(Box::StartMonth).open);
    // Any month closes the start boxes and disables Display until, while the weekday rule keeps
    // its list enabled with the stored weekday selected.
    EXPECT_FALSE(edit.CheckAt(Check::DisplayUntil).enabled);
    EXPECT_TRUE(edit.CheckAt(Check::AnyMonth).checked);
    EXPECT_EQ(edit.ListAt(List::ReminderWeekday).selection, 4);
    EXPECT_TRUE(edit.ListAt(List::ReminderWeekday).enabled);
}

TEST_F(EntryEditorFormTest, SwitchingKindsRefillsFromTheFields) {
    OpenNew();
    // EditBox reports whether the text was taken: at most two digits, and only in an open box.
    EXPECT_TRUE(form.EditBox(Box::BirthdayDay, "17"));
    EXPECT_FALSE(form.EditBox(Box::BirthdayDay, "1a"));  // digits only
    EXPECT_FALSE(form.EditBox(Box::BirthdayDay, "123")); // two digits at most
    EXPECT_FALSE(form.EditBox(Box::EventDay, "4"));      // locked
    form.ChooseKind(EntryKind::SpecialEvent);
    EXPECT_EQ(Text(Box::BirthdayDay), "");
    EXPECT_FALSE(IsOpen(Box::BirthdayDay));
    EXPECT_EQ(Text(Box::EventDay), "5");
    EXPECT_EQ(Text(Box::EventYear), "1998");
    EXPECT_TRUE(form.CheckAt(Check::EventOnlyOn).enabled);
    form.ChooseKind(EntryKind::Birthday);
    // ChooseKind lays the boxes out again from the fields, and typing into a box changes no field
    // before OK or Apply, so the 17 is lost.
    EXPECT_EQ(Text(Box::BirthdayDay), "5"); // what was typed before leaving is gone
    form.ChooseKind(EntryKind::Reminder);
    EXPECT_EQ(Text(Box::StartMonth), "3");
    // The until boxes stay closed until Display until is ticked.
    EXPECT_FALSE(IsOpen(Box::UntilMonth));
    EXPECT_TRUE(form.CheckAt(Check::DisplayUntil).enabled);
    EXPECT_FALSE(form.ListAt(List::ReminderWeekday).enabled);
}

TEST_F(EntryEditorFormTest, CheckBoxRules) {
    OpenNew();
    form.ChooseKind(EntryKind::SpecialEvent);
    // A weekday chosen while its list is disabled is dropped, so the list comes up with no
    // selection (-1) once enabled.
    form.SelectWeekday(List::EventWeekday, 3); // off: ignored
    form.SetCheck(Check::EventOnlyOn, true);
    EXPECT_TRUE(form.ListAt(List::EventWeekday).enabled);
    EXPECT_EQ(form.ListAt(List::EventWeekday).selection, -1);
    EXPECT_FALSE(IsOpen(Box::EventYear));
    EXPECT_EQ(Text(Box::EventYear), "");
    form.SelectWeekday(List::EventWeekday, 3);
    EXPECT_EQ(form.fields.eventWeekday, 3);
    form.SetCheck(Check::EventOnlyOn, false);
    EXPECT_FALSE(form.ListAt(List::EventWeekday).enabled);
    EXPECT_EQ(Text(Box::EventYear), "1998"); // the stored year is back
    form.SetCheck(Check::EventOnlyOn, true);
    // The weekday picked while the box was ticked survives unticking, because it is kept in
    // fields.eventWeekday.
    EXPECT_EQ(form.ListAt(List::EventWeekday).selection, 3);

    form.ChooseKind(EntryKind::Reminder);
    form.SetCheck(Check::DisplayUntil, true);
    EXPECT_TRUE(IsOpen(Box::UntilDay));
    // Ticking Display until fills the until boxes from the fields, here with the opening day 5.
    EXPECT_EQ(Text(Box::UntilDay), "5");
    form.SetCheck(Check::AnyMonth, true);
    EXPECT_FALSE(form.CheckAt(Check::DisplayUntil).checked);
    EXPECT_FALSE(form.CheckAt(Check::DisplayUntil).enabled);
    EXPECT_FALSE(IsOpen(Box::StartDay));
    EXPECT_FALSE(IsOpen(Box::UntilDay));
    EXPECT_TRUE(IsOpen(Box::FromDay));
    // The from day shows 0 because OpenNew never sets fromDay.
    EXPECT_EQ(Text(Box::FromDay), "0");
    form.SetCheck(Check::AnyMonth, false);
    EXPECT_TRUE(form.CheckAt(Check::DisplayUntil).enabled);
    EXPECT_FALSE(form.CheckAt(Check::DisplayUntil).checked); // enabled again, not ticked
    // Unticking Any month also clears fields.displayUntil, so the until boxes stay closed.
    EXPECT_FALSE(form.fields.displayUntil);
    EXPECT_FALSE(IsOpen(Box::UntilDay));
    EXPECT_TRUE(IsOpen(Box::StartDay));
    EXPECT_FALSE(IsOpen(Box::FromDay));
    form.SetCheck(Check::ReminderOnlyOn, true);
    EXPECT_TRUE(form.ListAt(List::ReminderWeekday).enabled);
    form.SelectWeekday(List::ReminderWeekday, 7); // past "SAT.": ignored
    // The list keeps -1, the value for no weekday chosen.
    EXPECT_EQ(form.fields.reminderWeekday, -1);
}

TEST_F(EntryEditorFormTest, ValidationShowsTheStandardMessages) {
    OpenNew();
    form.EditBox(Box::BirthdayMonth, "13");
    // PressOk takes the text as lines and returns a step: close when everything was accepted,
    // otherwise the box to focus. The message is shown with an exclamation icon.
    auto step = form.PressOk({"Text"});
    EXPECT_FALSE(step.close);
    EXPECT_EQ(step.focus, Box::BirthdayMonth);
    EXPECT_EQ(prompter.messages.back(), "Please enter an integer between 1 and 12.");
    EXPECT_EQ(prompter.messageIcons.back(), MessageIcon::Exclamation);
    // The locked boxes that OK filled to pass the check are empty again.
    EXPECT_EQ(Text(Box::EventDay), "");
    EXPECT_EQ(Text(Box::FromDay), "");

    form.EditBox(Box::BirthdayMonth, "12");
    form.EditBox(Box::BirthdayDay, "");
    step = form.PressOk({"Text"});
    EXPECT_EQ(step.focus, Box::BirthdayDay);
    // An empty box is not a number at all, so the message names no range.
    EXPECT_EQ(prompter.messages.back(), "Please enter an integer.");

    // An empty birth year means no year; the any-month days take any whole number.
    form.EditBox(Box::BirthdayDay, "31");
    form.EditBox(Box::BirthdayYear, "");
    step = form.PressOk({"Text"});
    EXPECT_TRUE(step.close);
    EXPECT_EQ(form.fields.birthdayYear, 0);
    EXPECT_EQ(form.fields.birthdayMonth, 12);
    // The collected text ends each line with CR LF, the same line ending the data files use.
    EXPECT_EQ(form.CollectedText(), "Text\r\n");

    EntryEditorForm any(DataDirectory(dir.Path()), prompter, clock);
    any.fields.kind = EntryKind::Reminder;
    any.fields.anyMonth = true;
    any.Open();
    any.EditBox(Box::FromDay, "40");
    any.EditBox(Box::ToDay, "45");
    // Leading and trailing blank lines are dropped from the collected text.
    EXPECT_TRUE(any.PressOk({"", "Rent", ""}).close);
    EXPECT_EQ(any.fields.toDay, 45);
    EXPECT_EQ(any.fields.kind, EntryKind::Reminder);
    EXPECT_FALSE(any.fields.displayUntil);
    EXPECT_EQ(any.CollectedText(), "Rent\r\n");
}

TEST_F(EntryEditorFormTest, RefusesADayTheMonthNeverHas) {
    struct Case {
        const char* name;
        EntryKind kind;
        std::vector<std::pair<Box, std::string>> boxes;
        const char* message; // nullptr: accepted
        Box focus;
    };
    // Where there is no year (reminders, or a birth year left empty or set to 0), the 29th of
    // February is allowed and the message names no year.
    const Case cases[] = {
        {"30 February",
         EntryKind::Birthday,
         {{Box::BirthdayMonth, "2"}, {Box::BirthdayDay, "30"}},
         "February 1998 has only 28 days.",
         Box::BirthdayDay},
        {"31 April",
         EntryKind::Birthday,
         {{Box::BirthdayMonth, "4"}, {Box::BirthdayDay, "31"}},
         "April 1998 has only 30 days.",
         Box::BirthdayDay},
        {"29 February 1980",
         EntryKind::Birthday,
         {{Box::BirthdayMonth, "2"}, {Box::BirthdayDay, "29"}, {Box::BirthdayYear, "1980"}},
         nullptr,
         Box::BirthdayDay},
        {"29 February 2000",
         EntryKind::Birthday,
         {{Box::BirthdayMonth, "2"}, {Box::BirthdayDay, "29"}, {Box::BirthdayYear, "2000"}},
         nullptr,
         Box::BirthdayDay},
        {"29 February 1981",
         EntryKind::Birthday,
         {{Box::BirthdayMonth, "2"}, {Box::BirthdayDay, "29"}, {Box::BirthdayYear, "1981"}},
         "February 1981 has only 28 days.",
         Box::BirthdayDay},
        {"29 February, no year",
         EntryKind::Birthday,
         {{Box::BirthdayMonth, "2"}, {Box::BirthdayDay, "29"}, {Box::BirthdayYear, ""}},
         nullptr,
         Box::BirthdayDay},
        {"30 February, no year",
         EntryKind::Birthday,
         {{Box::BirthdayMonth, "2"}, {Box::BirthdayDay, "30"}, {Box::BirthdayYear, "0"}},
         "February has only 29 days.",
         Box::BirthdayDay},
        {"event 31 June",
         EntryKind::SpecialEvent,
         {{Box::EventMonth, "6"}, {Box::EventDay, "31"}},
         "June 1998 has only 30 days.",
         Box::EventDay},
        {"reminder from 31 November",
         EntryKind::Reminder,
         {{Box::StartMonth, "11"}, {Box::StartDay, "31"}},
         "November has only 30 days.",
         Box::StartDay},
        {"reminder until 30 February",
         EntryKind::Reminder,
         {{Box::UntilMonth, "2"}, {Box::UntilDay, "30"}},
         "February has only 29 days.",
         Box::UntilDay},
        {"reminder until 29 February",
         EntryKind::Reminder,
         {{Box::UntilMonth, "2"}, {Box::UntilDay, "29"}},
         nullptr,
         Box::UntilDay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryEditorForm editor(DataDirectory(dir.Path()), prompter, clock);
        auto& f = editor.fields;
        f.kind = c.kind;
        // Each case starts from the 5th of March 1998 with Display until ticked, so the until
        // boxes are open. A date whose year box is not edited is checked against 1998, whose
        // February has 28 days.
        f.birthdayDay = f.eventDay = f.startDay = f.untilDay = 5;
        f.birthdayMonth = f.eventMonth = f.startMonth = f.untilMonth = 3;
        f.birthdayYear = f.eventYear = 1998;
        f.displayUntil = true;
        editor.Open();
        for (const auto& [box, text] : c.boxes)
            ASSERT_TRUE(editor.EditBox(box, text));
        // Messages from earlier cases are cleared, so a refused case must show exactly one
        // message.
        prompter.messages.clear();
        const auto step = editor.PressOk({"Text"});
        EXPECT_EQ(step.close, c.message == nullptr);
        if (c.message != nullptr) {
            EXPECT_EQ(step.focus, c.focus);
            EXPECT_EQ(prompter.messages, std::vector<std::string>{c.message});
        }
    }
    // Apply refuses the same way and writes nothing.
    OpenNew();
    form.EditBox(Box::BirthdayMonth, "4");
    form.EditBox(Box::BirthdayDay, "31");
    EXPECT_EQ(form.Apply({"Text"}).focus, Box::BirthdayDay);
    EXPECT_FALSE(dir.Exists("april.qrv"));
}

TEST_F(EntryEditorFormTest, RefusesAnEmptyText) {
    OpenNew();
    for (const std::vector<std::string>& lines :
         {std::vector<std::string>{}, std::vector<std::string>{"", ""},
          std::vector<std::string>{"   ", "  "}, std::vector<std::string>{"\t", "\xC2\xA0"}}) {
        prompter.messages.clear();
        const auto ok = form.PressOk(lines);
        EXPECT_FALSE(ok.close);
        EXPECT_TRUE(ok.focusText);
        EXPECT_EQ(prompter.messages, std::vector<std::string>{EntryEditorForm::kEmptyTextMessage});
        EXPECT_TRUE(form.Apply(lines).focusText);
        EXPECT_FALSE(form.Applied());
    }
    EXPECT_FALSE(dir.Exists("march.qrv"));
    // Typing the text afterwards is accepted.
    EXPECT_TRUE(form.PressOk({"", "Grandmother"}).close);
    // The blank first line is dropped from the collected text.
    EXPECT_EQ(form.CollectedText(), "Grandmother\r\n");
}

TEST_F(EntryEditorFormTest, ApplyWritesAndStartsANewEntry) {
    // The file holds the old entry as a first line plus a continuation line, marked by C after the
    // date.
    dir.Write("march.qrv", test::CrLfLines({"B03051950 Old", "B03051950COld more"}));
    form.fields.kind =
        EntryKind::SpecialEvent; // edited from the event list, turned into a birthday
    form.fields.replacedFirstLine = "B03051950 Old";
    form.fields.entryText = "Old more";
    form.fields.birthdayDay = 5;
    form.fields.birthdayMonth = 3;
    form.fields.birthdayYear = 1950;
    form.fields.eventOnlyOn = true;
    form.fields.eventWeekday = 2;
    form.Open();
    // Switching to a birthday before Apply makes the written entry a birthday, while
    // replacedFirstLine still names the old lines to replace.
    form.ChooseKind(EntryKind::Birthday);
    form.EditText();
    // Apply replaces the old first line and its continuation with the new text; the second line is
    // written with C where the first has a blank.
    EXPECT_TRUE(form.Apply({"Grandmother", "and her sister"}).saved);
    EXPECT_TRUE(form.SavedByApply());
    EXPECT_EQ(dir.Read("march.qrv"),
              test::CrLfLines({"B03051950 Grandmother", "B03051950Cand her sister"}));
    EXPECT_TRUE(prompter.messages.empty());
    // Reset: an empty birthday on the clock's date, nothing replaced, the applied flag set.
    EXPECT_TRUE(form.Applied());
    EXPECT_EQ(form.TextBoxText(), "");
    EXPECT_EQ(form.SelectedKind(), EntryKind::Birthday);
    EXPECT_EQ(Text(Box::BirthdayMonth), "12");
    EXPECT_EQ(Text(Box::BirthdayDay), "12");
    EXPECT_EQ(Text(Box::BirthdayYear), "2026");
    EXPECT_EQ(form.fields.eventYear, 2026);
    EXPECT_EQ(form.fields.replacedFirstLine, "");
    // The rule options start afresh, as for any new entry.
    EXPECT_FALSE(form.fields.eventOnlyOn);
    EXPECT_EQ(form.fields.eventWeekday, -1);
    EXPECT_FALSE(form.CanDelete());

    // A second Apply treats its entry as new.
    form.EditText();
    EXPECT_FALSE(form.Applied());
    form.EditBox(Box::BirthdayMonth, "3");
    form.EditBox(Box::BirthdayDay, "5");
    form.EditBox(Box::BirthdayYear, "1950");
    form.Apply({"Grandmother"});
    // The new entry goes in ahead of the existing one on the same date, which is left untouched.
    EXPECT_EQ(dir.Read("march.qrv"),
              test::CrLfLines(
                  {"B03051950 Grandmother", "B03051950 Grandmother", "B03051950Cand her sister"}));

    // OK right after Apply closes without anything left to write.
    const auto step = form.PressOk({});
    EXPECT_TRUE(step.close);
    EXPECT_TRUE(form.Applied());
    EXPECT_TRUE(form.OkPressed());
    EXPECT_FALSE(dir.Exists("Temp.fil"));
}

TEST_F(EntryEditorFormTest, TheAppliedFlagFollowsTheBoxes) {
    // An empty remind.qrv already exists, so Apply writes to it without asking to create it.
    dir.Write("remind.qrv", "");
    OpenNew();
    form.ChooseKind(EntryKind::Reminder);
    form.Apply({"Call"});
    // The reminder written from OpenNew's date has blanks where an until date would go.
    ASSERT_EQ(dir.Read("remind.qrv"), test::CrLfLines({"R0305     Call"}));
    EXPECT_TRUE(form.Applied());
    form.ChooseKind(EntryKind::Reminder);
    EXPECT_FALSE(form.Applied()); // laying out fills the boxes

    // An Apply that wrote nothing keeps the reminder on show, with the flag set.
    std::filesystem::remove(dir.File("remind.qrv"));
    // The scripted answer declines the question about creating the missing reminder file.
    prompter.answers = {false};
    form.Apply({"Call"});
    ASSERT_TRUE(form.Applied());
    ASSERT_EQ(form.SelectedKind(), EntryKind::Reminder);
    // Controls that fill no box leave the flag set.
    form.SetCheck(Check::ReminderOnlyOn, true);
    form.SelectWeekday(List::ReminderWeekday, 2);
    EXPECT_TRUE(form.Applied());
    // Display until opens and fills the until boxes, which counts as a change.
    form.SetCheck(Check::DisplayUntil, true);
    EXPECT_FALSE(form.Applied());

    // A refused Apply applies nothing: OK afterwards still hands the entry over.
    form.EditBox(Box::UntilMonth, "0");
    const auto refused = form.Apply({"Call"});
    EXPECT_EQ(refused.focus, Box::UntilMonth);
    EXPECT_FALSE(form.Applied());
    form.EditBox(Box::UntilMonth, "4");
    EXPECT_TRUE(form.PressOk({"Call"}).close);
    EXPECT_FALSE(form.Applied());
    EXPECT_EQ(form.fields.kind, EntryKind::Reminder);
    EXPECT_EQ(form.fields.untilMonth, 4);
    EXPECT_TRUE(form.fields.displayUntil);
    EXPECT_EQ(form.fields.reminderWeekday, 2);
    EXPECT_EQ(form.CollectedText(), "Call\r\n");
}

TEST_F(EntryEditorFormTest, ApplyFailuresSayNoChangesWereMade) {
    OpenNew();
    prompter.answers = {false}; // do not create the missing month file
    form.Apply({"Grandmother"});
    // Exactly one question is asked, about creating march.qrv, before the failure message.
    EXPECT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.messages, std::vector<std::string>{"No changes made due to error."});
    EXPECT_EQ(prompter.messageIcons.back(), MessageIcon::None);
    EXPECT_TRUE(form.Applied());                // so OK right after writes nothing
    EXPECT_EQ(Text(Box::BirthdayYear), "1998"); // not reset
    EXPECT_FALSE(dir.Exists("march.qrv"));
    EXPECT_FALSE(dir.Exists("Temp.fil"));

    // A write that fails halfway keeps the file and tells why.
    dir.Write("march.qrv", test::CrLfLines({"B03011950 A"}));
    // A folder named Temp.fil, with something inside it, makes the write fail, and the message
    // adds the reason on a second line.
    std::filesystem::create_directories(dir.File("Temp.fil/in the way"));
    form.Apply({"Grandmother"});
    EXPECT_EQ(prompter.messages.back(),
              "No changes made due to error.\nIt is a folder, not a file.");
    EXPECT_EQ(dir.Read("march.qrv"), test::CrLfLines({"B03011950 A"}));
}

TEST_F(EntryEditorFormTest, DeleteReportsTheKindItDeletes) {
    form.fields.kind = EntryKind::SpecialEvent;
    form.fields.replacedFirstLine = "S03051990 Snow";
    form.fields.eventDay = 5;
    form.fields.eventMonth = 3;
    form.fields.eventYear = 1990;
    form.Open();
    // Month 15 fails the check before anything is deleted, and focus goes to the month box.
    form.EditBox(Box::EventMonth, "15");
    auto step = form.PressDelete({"Snow"});
    EXPECT_FALSE(step.close);
    EXPECT_EQ(step.focus, Box::EventMonth);
    EXPECT_FALSE(form.DeleteRequested()); // a refused Delete is forgotten

    // OK after the refused Delete hands over an entry, not a deletion.
    form.EditBox(Box::EventMonth, "4");
    EXPECT_TRUE(form.PressOk({"Snow"}).close);
    EXPECT_EQ(form.fields.kind, EntryKind::SpecialEvent);
    EXPECT_EQ(form.fields.eventMonth, 4);

    EntryEditorForm del(DataDirectory(dir.Path()), prompter, clock);
    // The fields go back to their defaults, so only the kind, the replaced line and the start date
    // are set.
    del.fields = EntryEditorFields{};
    del.fields.kind = EntryKind::Reminder;
    // An old entry holding a control character can still be deleted.
    del.fields.replacedFirstLine = "R0601     Lunch \x07";
    del.fields.startDay = 1;
    del.fields.startMonth = 6;
    del.Open();
    step = del.PressDelete({"Lunch \x07"});
    // A successful Delete closes the form and leaves the applied flag clear.
    EXPECT_TRUE(step.close);
    EXPECT_TRUE(del.Deleted());
    EXPECT_EQ(del.fields.kind, EntryKind::Reminder); // the kind of the entry to delete
    EXPECT_TRUE(del.DeleteRequested());
    EXPECT_FALSE(del.Applied());
}

TEST(DeleteQuestion, NamesTheEntry) {
    // The question takes the kind from the first letter and the month and day from the four digits
    // after it, written as MM/DD. A month of 00, as in R0001, gives no date, and an empty text
    // drops the quoted name.
    const std::pair<const char*, const char*> cases[] = {
        {"B12131950 Grandmother", "Delete the birthday \"Grandmother\" of 12/13?"},
        {"S0901    2Picnic", "Delete the special event \"Picnic\" of 09/01?"},
        {"R08200915 Pay the", "Delete the reminder \"Pay the\" of 08/20?"},
        {"R00010031 Every day", "Delete the reminder \"Every day\"?"}, // any month: no date
        {"B1213     ", "Delete the birthday of 12/13?"},
    };
    for (const auto& [line, question] : cases)
        EXPECT_EQ(DeleteQuestion(line), question) << line;
    // A long text is cut, never inside a character.
    const std::string longText = "B12131950 " + std::string(59, 'a') + "\xC3\xA9" + "tail";
    EXPECT_EQ(DeleteQuestion(longText),
              "Delete the birthday \"" + std::string(59, 'a') + "...\" of 12/13?");
}
