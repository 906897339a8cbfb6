/*
 * Exercises the month picker CCalendarDlg that the date bar CQuorvBar opens over a CQuorvaneDoc.
 * Most tests build a CalendarSetup: a temporary almanac, a document with a recording view, and a
 * shown bar. They load a date through the bar's model, open the picker, and drive it with clicks,
 * keys and its month and year buttons, checking the caption, the selected cell and the document's
 * current date. Moving around the picker only changes what it shows until a day is picked; picking
 * loads that day into the document, and the bar's next and previous loads carry an open or hidden
 * picker along. One test uses the whole application to check the View menu action and the picker's
 * parent window.
 */
#include "app/qt/CMainFrame.h"
#include "app/qt/CQuorvaneApp.h"
#include "controls/qt/CDialogBitmapButton.h"
#include "controls/qt/CommandActions.h"
#include "navigation/qt/CCalendarDlg.h"
#include "navigation/qt/CDayCell.h"
#include "navigation/qt/CQuorvBar.h"
#include "store/CQuorvaneDoc.h"
#include "store/DataDirectory.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <memory>

using namespace qv;

namespace {

// The members are declared so that the bar is destroyed before the actions and document it
// references, and the document before the view attached to it.
struct CalendarSetup {
    CalendarSetup() {
        dir.WriteEmptyAlmanac();
        doc = std::make_unique<CQuorvaneDoc>(prompter, clock);
        doc->SetDirectory(DataDirectory(dir.Path()));
        doc->AttachView(&view);
        bar = std::make_unique<CQuorvBar>(*doc, actions);
        bar->show();
    }
    // Loads a date through the bar and opens the picker.
    CCalendarDlg* Open(CalendarDate loaded) {
        // PickDate loads the date into the document; the picker then opens on it. The result is
        // nullptr when ShowCalendar reports failure.
        bar->Model().PickDate(loaded);
        if (!bar->ShowCalendar())
            return nullptr;
        return bar->Calendar();
    }
    CDialogBitmapButton* Button(const char* name) const {
        // Looks the button up by object name inside the current picker, so a picker must be open.
        return bar->Calendar()->findChild<CDialogBitmapButton*>(QString::fromLatin1(name));
    }
    // The day of the selected cell, 0 when none is selected.
    int SelectedDay() const {
        // All kCells cells are scanned; a second selected cell returns -1 at once, so comparing
        // against a day also catches a double selection.
        int found = 0;
        for (int index = 0; index < CalendarGrid::kCells; ++index) {
            if (bar->Calendar()->Cell(index)->IsSelected()) {
                if (found != 0)
                    return -1; // two selected cells
                found = bar->Calendar()->Cell(index)->Day();
            }
        }
        return found;
    }
    QString Field(const char* name) const {
        // Reads the bar's line edit, which shows the bar's fields and not necessarily the loaded
        // date.
        return bar->findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    }

    test::TempDir dir;
    test::ScriptedPrompter prompter{false};
    test::FixedClock clock{{2026, 12, 5}};
    test::RecordingView view;
    std::unique_ptr<CQuorvaneDoc> doc;
    CommandActions actions;
    std::unique_ptr<CQuorvBar> bar;
};

} // namespace

class CalendarTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheLoadedDay() {
        CalendarSetup s;
        CCalendarDlg* picker = s.Open({2028, 3, 15});
        QVERIFY(picker != nullptr);
        QVERIFY(picker->isVisible());
        // Not modal, so the main window stays usable while it is open.
        QVERIFY(!picker->isModal());
        QVERIFY(s.doc->CalendarOpen());
        QCOMPARE(picker->windowTitle(), QStringLiteral("March 2028"));
        // Also inside the window, for desktops without title bars.
        auto* caption = picker->findChild<QLabel*>(QStringLiteral("monthCaption"));
        // The caption label repeats the window title.
        QVERIFY(caption != nullptr && caption->isVisible());
        QCOMPARE(caption->text(), QStringLiteral("March 2028"));
        QCOMPARE(s.SelectedDay(), 15);
        // March 2028 starts on a Wednesday.
        QCOMPARE(picker->Cell(2)->Day(), 0);
        QCOMPARE(picker->Cell(3)->Day(), 1);
        QCOMPARE(picker->Cell(33)->Day(), 31);
        QCOMPARE(picker->Cell(34)->Day(), 0);
    }

    void aClickLoadsTheDayWithoutTheDayMessage() {
        CalendarSetup s;
        s.Open({2028, 3, 15});
        // The bar shows 2/10 (typed, not loaded) when 31 is double-clicked.
        s.bar->Model().ShowDate({2028, 2, 10});
        // ShowDate changes only the fields; the click below must still load the cell's own day and
        // rewrite both fields.
        QCOMPARE(s.Field("monthField"), QStringLiteral("02"));
        CDayCell* cell31 = s.bar->Calendar()->Cell(33);
        QTest::mouseClick(cell31, Qt::LeftButton);
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{2028, 3, 31}));
        QCOMPARE(s.Field("monthField"), QStringLiteral("03"));
        QCOMPARE(s.Field("dayField"), QStringLiteral("31"));
        // A click loads silently, with no message through the prompter.
        QVERIFY(s.prompter.messages.empty());
        QVERIFY(cell31->IsSelected());
        QCOMPARE(s.SelectedDay(), 31);

        // An empty cell does nothing.
        QTest::mouseClick(s.bar->Calendar()->Cell(0), Qt::LeftButton);
        QTest::mouseDClick(s.bar->Calendar()->Cell(0), Qt::LeftButton);
        // Cell 0 comes before the 1st and holds no day, so neither its click nor its double-click
        // changes the date or the selection.
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{2028, 3, 31}));
        QCOMPARE(s.SelectedDay(), 31);

        // A double-click still picks its day (press, release, double-click press, release).
        CDayCell* cell1 = s.bar->Calendar()->Cell(3);
        // The event sequence a real double-click produces; the picker must still end on the
        // clicked day.
        QTest::mousePress(cell1, Qt::LeftButton);
        QTest::mouseRelease(cell1, Qt::LeftButton);
        QTest::mouseDClick(cell1, Qt::LeftButton);
        QTest::mouseRelease(cell1, Qt::LeftButton);
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{2028, 3, 1}));
        QCOMPARE(s.SelectedDay(), 1);
    }

    void theKeyboardMovesThroughTheDaysAndPicks() {
        CalendarSetup s;
        CCalendarDlg* picker = s.Open({2028, 3, 15});
        // Yields 0 when the focus is not on a day cell, so a lost focus fails the comparison.
        const auto focusedDay = [picker] {
            const auto* cell = qobject_cast<CDayCell*>(picker->focusWidget());
            return cell != nullptr ? cell->Day() : 0;
        };
        QCOMPARE(focusedDay(), 15);
        struct Step {
            Qt::Key key;
            int day;
            const char* caption;
        };
        // Each step checks the focused day and the caption. Down adds seven days: from the 30th in
        // a 31-day March it lands on 6 April. PageDown from 31 March lands on 30 April, which has
        // no 31st, and PageUp keeps the 30.
        const Step steps[] = {
            {Qt::Key_Right, 16, "March 2028"},    {Qt::Key_Down, 23, "March 2028"},
            {Qt::Key_Down, 30, "March 2028"},     {Qt::Key_Down, 6, "April 2028"},
            {Qt::Key_Up, 30, "March 2028"},       {Qt::Key_Right, 31, "March 2028"},
            {Qt::Key_Right, 1, "April 2028"},     {Qt::Key_Left, 31, "March 2028"},
            {Qt::Key_PageDown, 30, "April 2028"}, {Qt::Key_PageUp, 30, "March 2028"},
        };
        for (const Step& step : steps) {
            QTest::keyClick(picker->focusWidget(), step.key);
            QCOMPARE(focusedDay(), step.day);
            QCOMPARE(picker->windowTitle(), QString::fromLatin1(step.caption));
        }
        // Only Return or Space pick; the focus moves above loaded nothing.
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{2028, 3, 15})); // moving loads nothing
        QTest::keyClick(picker->focusWidget(), Qt::Key_Return);
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{2028, 3, 30}));
        QCOMPARE(s.SelectedDay(), 30);

        // At the almanac's first day the keys stop; Space picks too.
        picker->SetDate({1970, 1, 2}); // as the date bar's next and previous buttons do
        // SetDate moves the focus to the given day.
        QCOMPARE(focusedDay(), 2);
        // Two Lefts and a PageUp from the 2nd stop at the 1st, as January 1970 is the first month
        // the picker offers.
        QTest::keyClick(picker->focusWidget(), Qt::Key_Left);
        QTest::keyClick(picker->focusWidget(), Qt::Key_Left);
        QTest::keyClick(picker->focusWidget(), Qt::Key_PageUp);
        QCOMPARE(focusedDay(), 1);
        QCOMPARE(picker->windowTitle(), QStringLiteral("January 1970"));
        QTest::keyClick(picker->focusWidget(), Qt::Key_Space);
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{1970, 1, 1}));
        QVERIFY(s.prompter.messages.empty());
    }

    void daysWithEntriesAreMarked() {
        CalendarSetup s;
        // Written before Open, so the first month shown reads it and marks days 3 and 20.
        s.dir.Write("march.qrv", test::CrLfLines({"B03031990 Birthday", "S03202001 Event"}));
        CCalendarDlg* picker = s.Open({2028, 3, 15});
        const auto markedDays = [picker] {
            QList<int> days;
            for (int index = 0; index < CalendarGrid::kCells; ++index)
                if (picker->Cell(index)->IsMarked())
                    days.append(picker->Cell(index)->Day());
            return days;
        };
        QCOMPARE(markedDays(), (QList<int>{3, 20}));
        // With the 1st at index 3, day 3 is cell 5; its accessible name carries the mark for
        // screen readers.
        QCOMPARE(picker->Cell(5)->accessibleName(), QStringLiteral("3, has entries"));
        // A file changed while the picker is open shows when its month is shown again.
        s.dir.Write("april.qrv", test::CrLfLines({"B04011990 April fool"}));
        // The April file appeared while the picker was open; its mark shows once April is
        // displayed.
        QTest::mouseClick(s.Button("monthForward"), Qt::LeftButton);
        QCOMPARE(markedDays(), (QList<int>{1}));
        QVERIFY(s.prompter.messages.empty());
    }

    void navigationButtonsMoveTheMonthWithoutLoading() {
        CalendarSetup s;
        CCalendarDlg* picker = s.Open({2028, 3, 15});
        QTest::mouseClick(s.Button("monthForward"), Qt::LeftButton);
        QCOMPARE(picker->windowTitle(), QStringLiteral("April 2028"));
        // The loaded day is in March, so April selects nothing; going back selects the 15th again.
        QCOMPARE(s.SelectedDay(), 0);
        QTest::mouseClick(s.Button("monthBack"), Qt::LeftButton);
        QCOMPARE(picker->windowTitle(), QStringLiteral("March 2028"));
        QCOMPARE(s.SelectedDay(), 15);
        QTest::mouseClick(s.Button("yearForward"), Qt::LeftButton);
        QCOMPARE(picker->windowTitle(), QStringLiteral("March 2029"));
        QTest::mouseClick(s.Button("yearBack"), Qt::LeftButton);
        QTest::mouseClick(s.Button("yearBack"), Qt::LeftButton);
        // One year forward and two back; the document still holds the loaded day, as the buttons
        // load nothing.
        QCOMPARE(picker->windowTitle(), QStringLiteral("March 2027"));
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{2028, 3, 15}));
    }

    void navigationStopsAt1970And2037() {
        CalendarSetup s;
        CCalendarDlg* picker = s.Open({2037, 12, 20});
        // From December 2037 both forward buttons are disabled, so the clicks change neither the
        // caption nor the selection.
        QTest::mouseClick(s.Button("monthForward"), Qt::LeftButton);
        QTest::mouseClick(s.Button("yearForward"), Qt::LeftButton);
        QCOMPARE(picker->windowTitle(), QStringLiteral("December 2037"));
        QCOMPARE(s.SelectedDay(), 20);
        QVERIFY(!s.Button("monthForward")->isEnabled());
        QVERIFY(!s.Button("yearForward")->isEnabled());
        QVERIFY(s.Button("monthBack")->isEnabled());
        QVERIFY(s.Button("yearBack")->isEnabled());

        // SetDate near the lower limit; the back buttons then stop at January 1970.
        picker->SetDate({1970, 1, 2});
        QTest::mouseClick(s.Button("monthBack"), Qt::LeftButton);
        QTest::mouseClick(s.Button("yearBack"), Qt::LeftButton);
        QCOMPARE(picker->windowTitle(), QStringLiteral("January 1970"));
        QVERIFY(!s.Button("monthBack")->isEnabled());
        QVERIFY(!s.Button("yearBack")->isEnabled());
        QVERIFY(s.Button("monthForward")->isEnabled());
        QVERIFY(s.Button("yearForward")->isEnabled());
        QCOMPARE(s.SelectedDay(), 2);
    }

    void nextAndPreviousMoveAnOpenPicker() {
        CalendarSetup s;
        CCalendarDlg* picker = s.Open({2028, 3, 31});
        auto* next = s.bar->findChild<QAbstractButton*>(QStringLiteral("nextDate"));
        auto* previous = s.bar->findChild<QAbstractButton*>(QStringLiteral("previousDate"));
        // Next from the 31st loads 1 April and the picker follows into April; two previous steps
        // bring it back to the 30th.
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{2028, 4, 1}));
        QCOMPARE(picker->windowTitle(), QStringLiteral("April 2028"));
        QCOMPARE(s.SelectedDay(), 1);
        QTest::mouseClick(previous, Qt::LeftButton);
        QTest::mouseClick(previous, Qt::LeftButton);
        QCOMPARE(picker->windowTitle(), QStringLiteral("March 2028"));
        QCOMPARE(s.SelectedDay(), 30);

        // Hidden with Escape it still follows, and shows again without being re-created.
        QTest::keyClick(picker, Qt::Key_Escape);
        // Escape only hides it: the document still counts the picker as open while the bar reports
        // it not shown. A load still moves it (30 to 29), and ToggleCalendar shows the same object
        // again.
        QVERIFY(!picker->isVisible());
        QVERIFY(s.doc->CalendarOpen());
        QVERIFY(!s.bar->CalendarShown());
        QTest::mouseClick(previous, Qt::LeftButton);
        QCOMPARE(s.SelectedDay(), 29);
        s.bar->ToggleCalendar();
        QCOMPARE(s.bar->Calendar(), picker);
        QVERIFY(picker->isVisible());
        s.bar->ToggleCalendar();
        QVERIFY(!picker->isVisible());
        QVERIFY(s.bar->ShowCalendar()); // the bar's button only ever shows it
        QVERIFY(picker->isVisible());
    }

    void okClosesThePickerForGood() {
        CalendarSetup s;
        QPointer<CCalendarDlg> picker = s.Open({2028, 3, 15});
        std::vector<bool> visibility;
        connect(s.bar.get(), &CQuorvBar::calendarVisibilityChanged, this,
                [&](bool visible) { visibility.push_back(visible); });
        // OK closes the picker for good: the document and the bar drop it, and it is deleted.
        QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
        QVERIFY(!s.doc->CalendarOpen());
        QVERIFY(s.bar->Calendar() == nullptr);
        // QTRY_VERIFY keeps processing events until the pointer is null or a timeout passes, so a
        // deletion left to the event loop passes too.
        QTRY_VERIFY(picker.isNull());
        QVERIFY(!visibility.empty());
        QCOMPARE(visibility.back(), false);

        // Loads no longer reach it; the next one starts from the loaded day.
        QTest::mouseClick(s.bar->findChild<QAbstractButton*>(QStringLiteral("nextDate")),
                          Qt::LeftButton);
        // Next has loaded the 16th; the calendar button builds a fresh picker on the loaded day,
        // and the visibility signal reports it shown.
        QTest::mouseClick(s.bar->findChild<QAbstractButton*>(QStringLiteral("calendar")),
                          Qt::LeftButton);
        QVERIFY(s.bar->Calendar() != nullptr);
        QCOMPARE(s.bar->Calendar()->windowTitle(), QStringLiteral("March 2028"));
        QCOMPARE(s.SelectedDay(), 16);
        QCOMPARE(visibility.back(), true);
    }

    void theViewMenuTogglesThePickerWithItsCheckMark() {
        test::TempDir dataDir;
        dataDir.WriteEmptyAlmanac();
        test::MemorySettings settings;
        settings.Set("Config", "QuorvDir", dataDir.Path());
        test::ScriptedPrompter prompter;
        test::FixedClock clock{{2026, 12, 5}};
        CQuorvaneApp app(settings, prompter, clock);
        QVERIFY(app.InitInstance());
        CMainFrame* frame = app.MainFrame();
        CQuorvBar* bar = frame->QuorvBar();
        QVERIFY(bar != nullptr);
        // The bar sits in the frame's date-bar host rather than directly in the frame.
        QCOMPARE(bar->parentWidget(), static_cast<QWidget*>(frame->DateBarHost()));
        QAction* calendar = frame->findChild<QAction*>("actionCalendar");
        QVERIFY(calendar->isEnabled());
        QVERIFY(!calendar->isChecked());

        calendar->trigger();
        QPointer<CCalendarDlg> picker = bar->Calendar();
        QVERIFY(picker && picker->isVisible());
        // The picker is parented to the main frame, and the action's check mark follows its
        // visibility.
        QCOMPARE(picker->parentWidget(), static_cast<QWidget*>(frame));
        QVERIFY(calendar->isChecked());

        frame->findChild<QAction*>("actionNextDate")->trigger();
        QCOMPARE(app.Document().CurrentDate(), (CalendarDate{2026, 12, 6}));
        // A Tuesday start puts the 1st at index 2, so the 6th is cell 7.
        QVERIFY(picker->Cell(7)->IsSelected()); // December 2026 starts on a Tuesday
        frame->findChild<QAction*>("actionPreviousDate")->trigger();
        QCOMPARE(app.Document().CurrentDate(), (CalendarDate{2026, 12, 5}));

        // The action toggles the picker; after Escape the document still counts it open, and the
        // next trigger shows the same object, checked again.
        calendar->trigger();
        QVERIFY(!picker->isVisible());
        QVERIFY(!calendar->isChecked());
        calendar->trigger();
        QVERIFY(picker->isVisible());
        QVERIFY(calendar->isChecked());
        QTest::keyClick(picker, Qt::Key_Escape);
        QVERIFY(!calendar->isChecked());
        QVERIFY(app.Document().CalendarOpen());
        calendar->trigger();
        QCOMPARE(bar->Calendar(), picker.data());
        QVERIFY(calendar->isChecked());

        // OK unchecks the action, closes the picker in the document and deletes it.
        QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
        QVERIFY(!calendar->isChecked());
        QVERIFY(!app.Document().CalendarOpen());
        QTRY_VERIFY(picker.isNull());
    }

    void aPickerBelongsToItsMainWindow() {
        CalendarSetup s;
        QWidget frame;
        // SetFrame comes before Open, so the picker built next takes this widget as parent yet
        // stays a top-level window of its own.
        s.bar->SetFrame(&frame);
        CCalendarDlg* picker = s.Open({2028, 3, 15});
        QCOMPARE(picker->parentWidget(), &frame);
        QVERIFY(picker->isWindow());
    }
};

QTEST_MAIN(CalendarTest)
#include "calendar_test.moc"
