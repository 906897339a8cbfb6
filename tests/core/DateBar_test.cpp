/*
 * Tests DateBarModel, which keeps month, day and year fields apart from the date loaded into
 * CQuorvaneDoc. The step methods change only the fields. GoToDate, PickDate, OnNextDate,
 * OnPreviousDate and OnTodaysDate load a date and write the result back through the DateBarFields
 * port. The model also keeps an optional CalendarWindow following the loaded date. The fixture's
 * prompter answers questions with no, and its clock fixes today. The last test checks how
 * ViewKeyMap turns a key with its modifiers into a bar action or ordinary text.
 */
#include "dayview/ViewKeyMap.h"
#include "navigation/DateBarModel.h"
#include "ports/CalendarWindow.h"
#include "ports/DateBarFields.h"
#include "store/CQuorvaneDoc.h"
#include "store/DataDirectory.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

using namespace qv;

namespace {

// Records each value shown. "writes" keeps the order of month and day writes as a string such as
// "MD", and the starting values of -1 let a test tell that no write happened.
struct RecordingFields final : DateBarFields {
    void ShowMonth(int value) override {
        month = value;
        writes.push_back('M');
    }
    void ShowDay(int value) override {
        day = value;
        writes.push_back('D');
    }
    // Neither the today check nor the note is added to "writes", so only month and day writes are
    // ordered.
    void ShowToday(bool value) override { today = value; }
    void ShowNote(const std::string& value) override { note = value; }
    int month = -1;
    int day = -1;
    bool today = false;
    std::string note;
    std::string writes;
};

// Create records its start date and opens the window only when createSucceeds is set. SetDate
// records every date the bar passes on, which is how following the loaded date is checked.
struct FakeCalendar final : CalendarWindow {
    bool Create(const CalendarDate& start) override {
        created.push_back(start);
        visible = createSucceeds;
        return createSucceeds;
    }
    void Show(bool focus) override {
        visible = true;
        focused = focus;
    }
    void Hide() override { visible = false; }
    bool IsVisible() const override { return visible; }
    void SetDate(const CalendarDate& date) override { dates.push_back(date); }
    bool createSucceeds = true;
    bool visible = false;
    bool focused = false;
    std::vector<CalendarDate> created;
    std::vector<CalendarDate> dates;
};

struct DateBarFixture : ::testing::Test {
    // The almanac's files exist before the folder is set, and the bar is created only once the
    // document has its folder, its view and the calendar window.
    DateBarFixture() {
        dir.WriteEmptyAlmanac();
        doc = std::make_unique<CQuorvaneDoc>(prompter, clock);
        doc->SetDirectory(DataDirectory(dir.Path()));
        doc->AttachView(&view);
        bar = std::make_unique<DateBarModel>(*doc, fields);
        bar->SetCalendarWindow(&calendar);
        bar->Create();
    }
    // Loads `date` through the bar, as a double-clicked calendar day does.
    void Load(CalendarDate date) { ASSERT_TRUE(bar->PickDate(date)); }
    CalendarDate Fields() const { return {bar->Year(), bar->Month(), bar->Day()}; }
    void RemoveMonthFile(int month) {
        std::filesystem::remove(dir.File(DataDirectory::MonthFileName(month)));
    }

    test::TempDir dir;
    // The argument false makes every question be declined, as when loading a missing month file
    // asks to create it.
    test::ScriptedPrompter prompter{false};
    // The clock's date is today, the date the bar starts on and the one OnTodaysDate loads.
    test::FixedClock clock{{2026, 12, 5}};
    test::RecordingView view;
    std::unique_ptr<CQuorvaneDoc> doc;
    RecordingFields fields;
    FakeCalendar calendar;
    // Declared last, so it is destroyed before the document, fields and calendar it was given.
    std::unique_ptr<DateBarModel> bar;
};

using Step = void (DateBarModel::*)();

struct StepCase {
    const char* name;
    CalendarDate loaded;
    Step step;
    CalendarDate expected;
};

} // namespace

TEST_F(DateBarFixture, StartsOnTheCurrentDateWithTodayChecked) {
    EXPECT_EQ(Fields(), (CalendarDate{2026, 12, 5}));
    EXPECT_EQ(fields.month, 12);
    EXPECT_EQ(fields.day, 5);
    EXPECT_TRUE(fields.today);
}

TEST_F(DateBarFixture, StepsMoveTheFieldsOverMonthAndYearEnds) {
    // Month steps clamp the day to the new month's length (31 January becomes 28 or 29 February).
    // Month steps at the ends of the supported years leave the fields as they are, while day steps
    // cross month and year ends freely.
    const StepCase cases[] = {
        {"30 April, next", {2026, 4, 30}, &DateBarModel::StepDayForward, {2026, 5, 1}},
        {"31 December, next", {2026, 12, 31}, &DateBarModel::StepDayForward, {2027, 1, 1}},
        {"1 January, previous", {2027, 1, 1}, &DateBarModel::StepDayBackward, {2026, 12, 31}},
        {"28 Feb 2027, next", {2027, 2, 28}, &DateBarModel::StepDayForward, {2027, 3, 1}},
        {"28 Feb 2028, next", {2028, 2, 28}, &DateBarModel::StepDayForward, {2028, 2, 29}},
        {"29 Feb 2028, next", {2028, 2, 29}, &DateBarModel::StepDayForward, {2028, 3, 1}},
        {"1 Mar 2028, previous", {2028, 3, 1}, &DateBarModel::StepDayBackward, {2028, 2, 29}},
        {"1 Mar 2027, previous", {2027, 3, 1}, &DateBarModel::StepDayBackward, {2027, 2, 28}},
        {"1 May, previous", {2026, 5, 1}, &DateBarModel::StepDayBackward, {2026, 4, 30}},
        {"15 June, next", {2026, 6, 15}, &DateBarModel::StepDayForward, {2026, 6, 16}},
        {"31 Jan 2028, up", {2028, 1, 31}, &DateBarModel::StepMonthForward, {2028, 2, 29}},
        {"31 Jan 2027, up", {2027, 1, 31}, &DateBarModel::StepMonthForward, {2027, 2, 28}},
        {"31 March, up", {2027, 3, 31}, &DateBarModel::StepMonthForward, {2027, 4, 30}},
        {"31 May, up", {2027, 5, 31}, &DateBarModel::StepMonthForward, {2027, 6, 30}},
        {"15 December, up", {2027, 12, 15}, &DateBarModel::StepMonthForward, {2028, 1, 15}},
        {"15 January, down", {2027, 1, 15}, &DateBarModel::StepMonthBackward, {2026, 12, 15}},
        {"31 December 2026, up", {2026, 12, 31}, &DateBarModel::StepMonthForward, {2027, 1, 31}},
        {"31 January 2028, down", {2028, 1, 31}, &DateBarModel::StepMonthBackward, {2027, 12, 31}},
        {"December 2037, up", {2037, 12, 9}, &DateBarModel::StepMonthForward, {2037, 12, 9}},
        {"January 1970, down", {1970, 1, 9}, &DateBarModel::StepMonthBackward, {1970, 1, 9}},
        {"November 2037, up", {2037, 11, 30}, &DateBarModel::StepMonthForward, {2037, 12, 30}},
        {"February 1970, down", {1970, 2, 28}, &DateBarModel::StepMonthBackward, {1970, 1, 28}},
        {"31 March 2027, down", {2027, 3, 31}, &DateBarModel::StepMonthBackward, {2027, 2, 28}},
        {"30 March 2028, down", {2028, 3, 30}, &DateBarModel::StepMonthBackward, {2028, 2, 29}},
        {"31 August, up", {2027, 8, 31}, &DateBarModel::StepMonthForward, {2027, 9, 30}},
        {"31 July, down", {2027, 7, 31}, &DateBarModel::StepMonthBackward, {2027, 6, 30}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.loaded);
        // Cleared after loading, so only the step's own writes are checked.
        fields.writes.clear();
        (bar.get()->*c.step)();
        EXPECT_EQ(Fields(), c.expected);
        EXPECT_EQ(fields.month, c.expected.month);
        EXPECT_EQ(fields.day, c.expected.day);
        // When the step changes nothing, the order of writes is not checked.
        if (!(c.expected == c.loaded)) {
            EXPECT_EQ(fields.writes, "MD") << "the month is written before the day";
        }
        EXPECT_EQ(doc->CurrentDate(), c.loaded) << "a step loads nothing";
    }
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(DateBarFixture, TheLeapTestUsesTheYearTheFieldsReached) {
    // Loaded in 2027 (no leap year), the fields stepped on into February 2028 (a leap year).
    Load({2027, 12, 31});
    bar->StepDayForward();
    EXPECT_EQ(Fields(), (CalendarDate{2028, 1, 1}));
    bar->StepMonthForward();
    // The month step gave 1 February; typing 28 lets the next day step reach the leap day.
    bar->DayTyped("28");
    bar->StepDayForward();
    EXPECT_EQ(Fields(), (CalendarDate{2028, 2, 29}));

    // Loaded in 2028, the fields stepped back into 2027: February has 28 days there.
    Load({2028, 1, 1});
    bar->StepDayBackward();
    EXPECT_EQ(Fields(), (CalendarDate{2027, 12, 31}));
    // Ten month steps back from 31 December reach February, where the day is clamped from 31 to
    // 28.
    for (int i = 0; i < 10; ++i)
        bar->StepMonthBackward();
    EXPECT_EQ(Fields(), (CalendarDate{2027, 2, 28}));
    bar->StepDayForward();
    EXPECT_EQ(Fields(), (CalendarDate{2027, 3, 1}));
    // The fields are back on 28 February before GoToDate loads them.
    bar->StepDayBackward();
    EXPECT_TRUE(bar->GoToDate());
    EXPECT_EQ(doc->CurrentDate(), (CalendarDate{2027, 2, 28}));
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(DateBarFixture, UpOnTheLastDayOfTheYearLoadsJanuaryOfTheNextYear) {
    Load({2026, 12, 31});
    // Up from 31 December moves into January of the next year; down twice from there reaches 31
    // December and then 30 November, clamped.
    bar->StepMonthForward();
    EXPECT_TRUE(bar->GoToDate());
    EXPECT_EQ(doc->CurrentDate(), (CalendarDate{2027, 1, 31}));
    bar->StepMonthBackward();
    bar->StepMonthBackward();
    EXPECT_TRUE(bar->GoToDate());
    EXPECT_EQ(doc->CurrentDate(), (CalendarDate{2026, 11, 30}));
}

TEST_F(DateBarFixture, NextAndPreviousLoadTheSteppedDate) {
    Load({2026, 12, 31});
    // A next or previous step loads the stepped date at once, and the year field follows it across
    // the year end.
    EXPECT_TRUE(bar->OnNextDate());
    EXPECT_EQ(doc->CurrentDate(), (CalendarDate{2027, 1, 1}));
    EXPECT_EQ(bar->Year(), 2027);
    EXPECT_TRUE(bar->OnPreviousDate());
    EXPECT_EQ(doc->CurrentDate(), (CalendarDate{2026, 12, 31}));
    EXPECT_EQ(Fields(), (CalendarDate{2026, 12, 31}));
}

TEST_F(DateBarFixture, AFailedLoadStepsTheFieldsBack) {
    RemoveMonthFile(1);
    Load({2026, 12, 31});
    // Loading needs the January file, which was removed.
    EXPECT_FALSE(bar->OnNextDate()); // the user declines to create january.qrv
    EXPECT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(Fields(), (CalendarDate{2026, 12, 31}));
    EXPECT_EQ(fields.month, 12);
    EXPECT_EQ(fields.day, 31);
    // The view is left showing the no-file text of the failed load.
    EXPECT_TRUE(view.showingNoFileText);

    Load({2027, 2, 1});
    EXPECT_FALSE(bar->OnPreviousDate());
    EXPECT_EQ(Fields(), (CalendarDate{2027, 2, 1}));
    // Declining means the file is still not created.
    EXPECT_FALSE(std::filesystem::exists(dir.File("january.qrv")));

    // Any other caller keeps the date that failed to load in the fields.
    bar->StepDayBackward();
    // Unlike next and previous, GoToDate leaves the failed date in the fields.
    EXPECT_FALSE(bar->GoToDate());
    EXPECT_EQ(Fields(), (CalendarDate{2027, 1, 31}));
}

TEST_F(DateBarFixture, ATypedDayIsTakenAsTypedWithoutAMessage) {
    // Typing is never interrupted, not even by a day the month lacks; loading corrects it.
    struct Case {
        const char* month;
        const char* day;
        int expectedDay;
    };
    // Day() returns the number typed even when no month has it (99, or 31 with month 13); an empty
    // day gives 0.
    const Case cases[] = {
        {"4", "31", 31}, {"04", "3", 3},   {"2", "30", 30},  {"2", "29", 29},
        {"9", "99", 99}, {"12", "31", 31}, {"13", "31", 31}, {"1", "", 0},
    };
    fields.note = "an earlier note";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.month) + "/" + c.day);
        fields.day = -1;
        bar->MonthTyped(c.month);
        bar->DayTyped(c.day);
        EXPECT_EQ(bar->Day(), c.expectedDay);
        // Typing updates only the model: the day field is never written, so it keeps the -1 set
        // before each case.
        EXPECT_EQ(fields.day, -1) << "the field keeps what was typed";
        EXPECT_EQ(fields.note, "") << "typing clears the note";
    }
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(DateBarFixture, DatesTheFieldsCannotFormAreRefused) {
    struct Case {
        const char* name;
        const char* month;
        const char* day;
        const char* message;
        int dayAfter;
    };
    const Case cases[] = {
        {"month 13", "13", "5", DateBarModel::kNoMonthText, 5},
        {"month 0", "0", "5", DateBarModel::kNoMonthText, 5},
        {"empty month", "", "5", DateBarModel::kNoMonthText, 5},
        {"empty day", "3", "", DateBarModel::kNoDayText, 0},
        {"day 0", "3", "00", DateBarModel::kNoDayText, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load({2026, 7, 4});
        const int shows = view.showCount;
        prompter.messages.clear();
        // The month under test is typed last, after the day, so only GoToDate can refuse it.
        bar->MonthTyped("7");
        bar->DayTyped(c.day);
        bar->MonthTyped(c.month);
        EXPECT_FALSE(bar->GoToDate());
        ASSERT_FALSE(prompter.messages.empty());
        EXPECT_EQ(prompter.messages.front(), c.message);
        // Day() afterwards is the typed day, or 0 when the day was empty or 00.
        EXPECT_EQ(bar->Day(), c.dayAfter);
        EXPECT_EQ(doc->CurrentDate(), (CalendarDate{2026, 7, 4}));
        // A refused date loads nothing, so the view's show count stays the same.
        EXPECT_EQ(view.showCount, shows) << "nothing was loaded";
    }

    // Next and previous do not step from a month that does not exist.
    bar->MonthTyped("13");
    bar->DayTyped("5");
    EXPECT_FALSE(bar->OnNextDate());
    EXPECT_FALSE(bar->OnPreviousDate());
    // The refused month stays in the fields, so they still read month 13.
    EXPECT_EQ(Fields(), (CalendarDate{2026, 13, 5}));
    EXPECT_EQ(doc->CurrentDate(), (CalendarDate{2026, 7, 4}));
}

TEST_F(DateBarFixture, ADayTheMonthLacksIsCorrectedAndLoadedWithOneEnter) {
    struct Case {
        const char* name;
        const char* month;
        const char* day;
        bool monthTypedLast; // a month typed after the day is not checked against it while typing
        CalendarDate loaded;
        const char* note; // beside the fields, in place of a message
    };
    // Each too-large day is clamped to the month's last day and explained in a note beside the
    // fields, with no message box. For example, 30 typed for February in a leap year gives
    // "showing 02/29". A valid date gives an empty note.
    const Case cases[] = {
        {"2/30 typed in order",
         "2",
         "30",
         false,
         {2026, 2, 28},
         "February has only 28 days: showing 02/28"},
        {"2/30 in a leap year",
         "2",
         "30",
         false,
         {2028, 2, 29},
         "February has only 29 days: showing 02/29"},
        {"31 typed before June",
         "6",
         "31",
         true,
         {2026, 6, 30},
         "June has only 30 days: showing 06/30"},
        {"29 February 2026",
         "2",
         "29",
         false,
         {2026, 2, 28},
         "February has only 28 days: showing 02/28"},
        {"99 September",
         "9",
         "99",
         false,
         {2026, 9, 30},
         "September has only 30 days: showing 09/30"},
        {"30 April", "4", "30", false, {2026, 4, 30}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading first in the case's year makes the leap test use that year.
        Load({c.loaded.year, 7, 4});
        prompter.messages.clear();
        // Typing June after 31 skips the check made while typing, yet Enter still clamps the day.
        if (c.monthTypedLast) {
            bar->MonthTyped("7");
            bar->DayTyped(c.day);
            bar->MonthTyped(c.month);
        } else {
            bar->MonthTyped(c.month);
            bar->DayTyped(c.day);
        }
        EXPECT_TRUE(bar->GoToDate());
        EXPECT_EQ(doc->CurrentDate(), c.loaded);
        EXPECT_EQ(bar->Day(), c.loaded.day);
        EXPECT_TRUE(prompter.messages.empty());
        EXPECT_EQ(fields.note, c.note);
        // Only when a note was set does the day field show the clamped day.
        if (*c.note != '\0') {
            EXPECT_EQ(fields.day, c.loaded.day) << "the field shows the corrected day";
        }
    }
    // The next load of a proper date takes the note away.
    bar->MonthTyped("4");
    bar->DayTyped("31");
    EXPECT_TRUE(bar->GoToDate());
    // 31 April is clamped to 30 April with its note, and the next successful load clears the note.
    EXPECT_EQ(fields.note, "April has only 30 days: showing 04/30");
    EXPECT_TRUE(bar->OnNextDate());
    EXPECT_EQ(doc->CurrentDate(), (CalendarDate{2026, 5, 1}));
    EXPECT_EQ(fields.note, "");
}

TEST_F(DateBarFixture, StepsStopAtTheEndsOfTheSupportedYears) {
    Load({2037, 12, 31});
    EXPECT_FALSE(bar->OnNextDate());
    // Stepping past the last supported year gives one year-range message, and neither the fields
    // nor the loaded date move.
    EXPECT_EQ(prompter.messages, (std::vector<std::string>{DateBarModel::kYearRangeText}));
    EXPECT_EQ(Fields(), (CalendarDate{2037, 12, 31}));
    EXPECT_EQ(doc->CurrentDate(), (CalendarDate{2037, 12, 31}));

    Load({1970, 1, 1});
    EXPECT_FALSE(bar->OnPreviousDate());
    EXPECT_EQ(Fields(), (CalendarDate{1970, 1, 1}));
    EXPECT_EQ(doc->CurrentDate(), (CalendarDate{1970, 1, 1}));

    // The arrow keys may prepare 31 December 1969, but it is not loaded.
    bar->StepDayBackward();
    EXPECT_EQ(Fields(), (CalendarDate{1969, 12, 31}));
    EXPECT_FALSE(bar->GoToDate());
    EXPECT_EQ(doc->CurrentDate(), (CalendarDate{1970, 1, 1}));
}

TEST_F(DateBarFixture, TodaysDateCheckComparesTheWholeDate) {
    // The today check needs year, month and day all equal to the clock's date; differing in any
    // one leaves it clear.
    Load({2025, 12, 5});
    EXPECT_FALSE(fields.today);
    Load({2027, 12, 5});
    EXPECT_FALSE(fields.today);
    Load({2026, 12, 6});
    EXPECT_FALSE(fields.today);

    // ShowDate writes month and day into the fields but keeps the bar's own year, so 5 December
    // counts as today here. Nothing is loaded by it.
    bar->ShowDate({2030, 12, 5});
    EXPECT_TRUE(fields.today) << "in the bar's year 2026 this is today";
    EXPECT_EQ(Fields(), (CalendarDate{2026, 12, 5})) << "ShowDate keeps the year";
    EXPECT_EQ(doc->CurrentDate(), (CalendarDate{2026, 12, 6}));
    bar->ShowDate({2026, 3, 1});
    EXPECT_FALSE(fields.today);

    // Shows the document's current date in the fields; the today check stays as ShowDate left it.
    bar->ShowCurrentDate();
    EXPECT_FALSE(fields.today) << "showing the current date does not touch the check";
    EXPECT_EQ(doc->CurrentDate(), (CalendarDate{2026, 12, 6}));

    Load({2030, 1, 1});
    // OnTodaysDate loads the clock's date and sets the check.
    EXPECT_TRUE(bar->OnTodaysDate());
    EXPECT_EQ(doc->CurrentDate(), (CalendarDate{2026, 12, 5}));
    EXPECT_TRUE(fields.today);
}

TEST_F(DateBarFixture, AnOpenCalendarFollowsEveryLoadedDate) {
    Load({2028, 3, 15});
    bar->GoToDate();
    // Before any calendar is shown, loads send it nothing.
    EXPECT_TRUE(calendar.dates.empty()) << "no picker yet";

    ASSERT_TRUE(bar->ShowCalendar());
    // The window is created on the date loaded at that moment.
    EXPECT_EQ(calendar.created, (std::vector<CalendarDate>{{2028, 3, 15}}));
    bar->OnNextDate();
    bar->OnPreviousDate();
    bar->OnPreviousDate();
    // While the calendar is open, each next or previous load sends the new date to it, in order.
    EXPECT_EQ(calendar.dates,
              (std::vector<CalendarDate>{{2028, 3, 16}, {2028, 3, 15}, {2028, 3, 14}}));

    // A picked day does not refresh the picker it came from.
    Load({2028, 4, 2});
    EXPECT_EQ(calendar.dates.size(), 3u);

    // After the calendar is closed, loads stop reaching it.
    bar->CalendarClosed();
    bar->OnNextDate();
    EXPECT_EQ(calendar.dates.size(), 3u);
}

TEST_F(DateBarFixture, ShowingAndHidingTheCalendar) {
    Load({2028, 3, 15});
    calendar.createSucceeds = false;
    // When creation fails, ShowCalendar returns false and the document does not record a calendar
    // as open.
    EXPECT_FALSE(bar->ShowCalendar());
    EXPECT_FALSE(doc->CalendarOpen());

    calendar.createSucceeds = true;
    // With none open, the toggle creates the window, which is the second Create call.
    bar->ToggleCalendar(); // the View menu creates it
    EXPECT_TRUE(doc->CalendarOpen());
    EXPECT_TRUE(bar->CalendarShown());
    EXPECT_EQ(calendar.created.size(), 2u);

    // With a calendar open, the toggle only hides and shows it; the document still counts it as
    // open.
    bar->ToggleCalendar();
    EXPECT_FALSE(calendar.visible);
    EXPECT_TRUE(doc->CalendarOpen()) << "hidden, not closed";
    EXPECT_FALSE(bar->CalendarShown());
    bar->ToggleCalendar();
    EXPECT_TRUE(calendar.visible);

    calendar.Hide();
    calendar.focused = false;
    // ShowCalendar only shows and focuses an open window; it neither hides it nor creates another.
    EXPECT_TRUE(bar->ShowCalendar()); // the bar's button never hides it
    EXPECT_TRUE(calendar.visible);
    EXPECT_TRUE(calendar.focused);
    EXPECT_TRUE(bar->ShowCalendar());
    EXPECT_TRUE(calendar.visible);
    EXPECT_EQ(calendar.created.size(), 2u);

    bar->CalendarClosed(); // OK
    EXPECT_FALSE(doc->CalendarOpen());
    Load({2028, 5, 9});
    // Once closed, the next ShowCalendar creates a new window on the date loaded at that point.
    EXPECT_TRUE(bar->ShowCalendar());
    EXPECT_EQ(calendar.created.back(), (CalendarDate{2028, 5, 9}));
}

TEST_F(DateBarFixture, APickedDayIsLoadedWithoutTheDayMessage) {
    Load({2028, 2, 10});
    fields.writes.clear();
    // Picking loads the date as given, writes month and day to the fields and shows no message.
    EXPECT_TRUE(bar->PickDate({2028, 3, 31}));
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(doc->CurrentDate(), (CalendarDate{2028, 3, 31}));
    EXPECT_EQ(fields.month, 3);
    EXPECT_EQ(fields.day, 31);
}

TEST_F(DateBarFixture, AFailedNewOrEditIsReported) {
    // NewOrEdit runs the callback and reports false from it with one message.
    EXPECT_TRUE(bar->NewOrEdit([] { return true; }));
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_FALSE(bar->NewOrEdit([] { return false; }));
    EXPECT_EQ(prompter.messages, (std::vector<std::string>{"No changes made due to error."}));
    // An empty callback fails without adding a further message.
    EXPECT_FALSE(bar->NewOrEdit({}));
    EXPECT_EQ(prompter.messages.size(), 1u);
}

TEST(ViewKeys, ArrowBlockMovesTheFieldsAndTheLettersActOnTheBar) {
    using Code = ViewKey::Code;
    using A = ViewKeyAction;
    // Builds a key with no modifiers; the letter is only used with Code::Letter.
    auto key = [](Code code, char letter = 0) {
        ViewKey k;
        k.code = code;
        k.letter = letter;
        return k;
    };
    // Sets one modifier flag through a member pointer on a copy of the key; nesting two calls sets
    // two flags.
    auto with = [](ViewKey k, auto field) {
        k.*field = true;
        return k;
    };
    struct Case {
        const char* name;
        ViewKey key;
        ViewKeyAction action;
    };
    // Plain and held arrows step the fields, while keypad or Shift arrows stay text. Ctrl arrows
    // move the caret, with or without Shift, but not with Alt. Enter, plain or keypad, loads the
    // date, and Alt+Enter does not. P prints unless held or with Alt. Alt with C, T or E acts on
    // the bar unless held or with Ctrl, and any other key is text.
    const Case cases[] = {
        {"Right", key(Code::Right), A::StepDayForward},
        {"Right held", with(key(Code::Right), &ViewKey::repeat), A::StepDayForward},
        {"Left", key(Code::Left), A::StepDayBackward},
        {"Up", key(Code::Up), A::StepMonthForward},
        {"Down", key(Code::Down), A::StepMonthBackward},
        {"keypad Right", with(key(Code::Right), &ViewKey::keypad), A::Text},
        {"keypad Up", with(key(Code::Up), &ViewKey::keypad), A::Text},
        {"Shift+Right selects", with(key(Code::Right), &ViewKey::shift), A::Text},
        {"Ctrl+Left", with(key(Code::Left), &ViewKey::control), A::MoveCaret},
        {"Ctrl+Right", with(key(Code::Right), &ViewKey::control), A::MoveCaret},
        {"Ctrl+Up", with(key(Code::Up), &ViewKey::control), A::MoveCaret},
        {"Ctrl+Down", with(key(Code::Down), &ViewKey::control), A::MoveCaret},
        {"Ctrl+Shift+Down", with(with(key(Code::Down), &ViewKey::control), &ViewKey::shift),
         A::MoveCaret},
        {"Ctrl+Alt+Left", with(with(key(Code::Left), &ViewKey::control), &ViewKey::alt), A::Text},
        {"Enter", key(Code::Enter), A::GoToDate},
        {"keypad Enter", with(key(Code::Enter), &ViewKey::keypad), A::GoToDate},
        {"Alt+Enter", with(key(Code::Enter), &ViewKey::alt), A::Text},
        {"P", key(Code::Letter, 'P'), A::Print},
        {"Shift+P", with(key(Code::Letter, 'P'), &ViewKey::shift), A::Print},
        {"Ctrl+P", with(key(Code::Letter, 'P'), &ViewKey::control), A::Print},
        {"P held", with(key(Code::Letter, 'P'), &ViewKey::repeat), A::Text},
        {"Alt+P", with(key(Code::Letter, 'P'), &ViewKey::alt), A::Text},
        {"Alt+C", with(key(Code::Letter, 'C'), &ViewKey::alt), A::OpenCalendar},
        {"Alt+T", with(key(Code::Letter, 'T'), &ViewKey::alt), A::CurrentDate},
        {"Alt+E", with(key(Code::Letter, 'E'), &ViewKey::alt), A::NewOrEdit},
        {"T", key(Code::Letter, 'T'), A::Text},
        {"C", key(Code::Letter, 'C'), A::Text},
        {"Ctrl+Alt+T", with(with(key(Code::Letter, 'T'), &ViewKey::alt), &ViewKey::control),
         A::Text},
        {"Alt+T held", with(with(key(Code::Letter, 'T'), &ViewKey::alt), &ViewKey::repeat),
         A::Text},
        {"Alt+X", with(key(Code::Letter, 'X'), &ViewKey::alt), A::Text},
        {"other", key(Code::Other), A::Text},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ViewKeyMap::ActionFor(c.key), c.action) << c.name;
}
