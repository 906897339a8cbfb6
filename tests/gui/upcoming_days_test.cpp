// The upcoming days panel and the midnight move of the main window, driven through the real
// widgets on a fixed clock.

#include "app/qt/CMainFrame.h"
#include "app/qt/CQuorvaneApp.h"
#include "dayview/qt/CQuorvaneView.h"
#include "dayview/qt/UpcomingDaysPanel.h"
#include "editor/qt/CEntryEditorDlg.h"
#include "navigation/DateBarModel.h"
#include "navigation/qt/CQuorvBar.h"
#include "settings/qt/COptionsDlg.h"
#include "settings/qt/Choosers.h"
#include "store/CQuorvaneDoc.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"
#include "tests/support/qt/ModalWatch.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <memory>

using namespace qv;

namespace {

// 25 December 2026 is a Friday; the default fourteen days reach 7 January 2027.
constexpr CalendarDate kChristmas{2026, 12, 25};

// Grandmother is listed on 25 December turning 2026 − 1950 = 76. The S line shows as an Event. The
// line with C after its date becomes a second line of Cousin Jonas's entry. The 0000 year gives a
// birthday with no age.
const std::string kDecember = test::CrLfLines({
    "B12251950 Grandmother",
    "S12262026 Boxing match",
    "B12272000 Cousin Jonas",
    "B12272000Cand his twin",
    "B12310000 Ageless friend",
});
// New year kid falls on 2 January 2027 and turns 2027 − 2010 = 17; Too late, on 20 January, lies
// past the fourteen days and must never appear.
const std::string kJanuary = test::CrLfLines({"B01022010 New year kid", "B01202010 Too late"});

// The panel's rows: a heading as it is, an entry as "  kind | text".
QStringList Rows(const QTreeWidget* list) {
    // Flattens the two-level tree into one list so a whole panel can be compared at once: column 0
    // of each heading, then each child indented with its columns 0 and 1 joined.
    QStringList rows;
    for (int top = 0; top < list->topLevelItemCount(); ++top) {
        const QTreeWidgetItem* heading = list->topLevelItem(top);
        rows << heading->text(0);
        for (int child = 0; child < heading->childCount(); ++child)
            rows << QStringLiteral("  ") + heading->child(child)->text(0) + QStringLiteral(" | ") +
                        heading->child(child)->text(1);
    }
    return rows;
}

QTreeWidgetItem* RowWithText(const QTreeWidget* list, const QString& text) {
    // Searches column 1 only, recursively so that entries under headings are found, and by prefix,
    // so "Little Ann" finds "Little Ann (turns 10)"; the first match wins and nullptr means none.
    const QList<QTreeWidgetItem*> found =
        list->findItems(text, Qt::MatchStartsWith | Qt::MatchRecursive, 1);
    return found.isEmpty() ? nullptr : found.first();
}

// Gives one folder when a folder is asked for; nothing else is chosen.
class FolderChooser final : public Choosers {
public:
    explicit FolderChooser(QString folder) : folder_(std::move(folder)) {}
    // Ignores the parent, caption and start folder, so the options dialog's folder change always
    // lands on folder_.
    std::optional<QString> ChooseFolder(QWidget*, const QString&, const QString&) override {
        return folder_;
    }
    std::optional<FontAndColour> ChooseFont(QWidget*, const FontAndColour&) override {
        return std::nullopt;
    }
    std::optional<QColor> ChooseColour(QWidget*, const QColor&, CustomColours&) override {
        return std::nullopt;
    }

private:
    QString folder_;
};

// Acts on the entry editor once it is open (it runs modally).
void WhenEditorOpens(std::function<void(CEntryEditorDlg&)> act, bool* seen) {
    // The watch must be set up before the action that opens the editor, because the modal dialog
    // blocks that call until it closes; seen is set once act ran, so a test can tell the dialog
    // really opened.
    test::WhenModalOpens<CEntryEditorDlg>(std::move(act), seen);
}

} // namespace

// QtTest runs init before each test slot, so every test starts with a fresh data folder and empty
// settings; a test that makes several Runs shares settings_ between them, which is how remembered
// state is checked.
class UpcomingDaysTest : public QObject {
    Q_OBJECT

private:
    // One run of the program on the test's data folder and settings.
    struct Run {
        // prompter and clock are declared before app, so both exist when the app is built with
        // them; ok keeps the result of InitInstance, and every test checks it before Frame
        // dereferences the main frame.
        Run(test::MemorySettings& settings, CalendarDate today) : clock(today) {
            app = std::make_unique<CQuorvaneApp>(settings, prompter, clock);
            ok = app->InitInstance();
        }
        CMainFrame& Frame() const { return *app->MainFrame(); }
        UpcomingDaysPanel& Panel() const { return *Frame().UpcomingDays(); }
        QAction* Toggle() const { return Frame().findChild<QAction*>("actionUpcomingDays"); }
        // Ctrl+U in the day text.
        void PressCtrlU() const {
            // The window must be active and the view focused before the key press, or the window's
            // shortcut would not reach the toggle; a QVERIFY failure here returns from this helper
            // only, though the test is still marked failed.
            Frame().activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&Frame()));
            app->View()->setFocus();
            QTest::keyClick(app->View(), Qt::Key_U, Qt::ControlModifier);
        }

        test::ScriptedPrompter prompter;
        test::FixedClock clock;
        std::unique_ptr<CQuorvaneApp> app;
        bool ok = false;
    };

    // Held by pointer so that init can replace it, which destroys the previous TempDir and with it
    // that test's files.
    std::unique_ptr<test::TempDir> data_;
    test::MemorySettings settings_;

    // The date the date bar holds.
    static CalendarDate BarDate(const Run& run) {
        // Read from the date bar's model, which is separate from the document's current date, so
        // the navigation tests check both.
        const DateBarModel& bar = run.Frame().QuorvBar()->Model();
        return {bar.Year(), bar.Month(), bar.Day()};
    }

private slots:
    void init() {
        data_ = std::make_unique<test::TempDir>();
        data_->WriteEmptyAlmanac();
        data_->Write("december.qrv", kDecember);
        data_->Write("january.qrv", kJanuary);
        // Settings start empty in each test, with only the data folder set; its path ends in '/'.
        settings_ = test::MemorySettings();
        settings_.Set("Config", "QuorvDir", data_->Path());
    }

    void listsTheComingDaysUnderTheirHeadingsWithAges() {
        Run run(settings_, kChristmas);
        QVERIFY(run.ok);
        QVERIFY(run.Panel().isHidden()); // hidden until asked for
        QVERIFY(!run.Toggle()->isChecked());
        QCOMPARE(run.Toggle()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));

        run.PressCtrlU();
        QVERIFY(run.Panel().isVisible());
        QVERIFY(run.Toggle()->isChecked());
        QCOMPARE(run.Frame().dockWidgetArea(&run.Panel()), Qt::RightDockWidgetArea);
        // Only days with entries get a heading: of the fourteen days, 25, 26, 27 and 31 December
        // and 2 January, five in all; 28 to 30 December and 1 and 3 to 7 January get none.
        QCOMPARE(Rows(run.Panel().List()), (QStringList{
                                               "Today",
                                               "  Birthday | Grandmother (turns 76)",
                                               "Tomorrow",
                                               "  Event | Boxing match",
                                               "Sunday, 12/27",
                                               "  Birthday | Cousin Jonas (turns 26)\nand his twin",
                                               "Thursday, 12/31",
                                               "  Birthday | Ageless friend",
                                               "Saturday, 01/02",
                                               "  Birthday | New year kid (turns 17)",
                                           }));
        QVERIFY(run.Panel().ProblemNote()->isHidden());
        // The prompter stayed untouched: filling the panel raised no question or message.
        QVERIFY(run.prompter.questions.empty() && run.prompter.messages.empty());
    }

    void ctrlUWorksInADateFieldAndLeavesItAlone() {
        Run run(settings_, kChristmas);
        QVERIFY(run.ok);
        run.Frame().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&run.Frame()));
        auto* month = run.Frame().findChild<QLineEdit*>(QStringLiteral("monthField"));
        month->setFocus();
        const QString before = month->text();
        // Through the window, as a real key press goes: the focused field is asked first.
        QTest::keyClick(run.Frame().windowHandle(), Qt::Key_U, Qt::ControlModifier);
        // The toggle turned on although the month field had focus, and the field's text is
        // unchanged, so the field did not take the U.
        QVERIFY(run.Toggle()->isChecked());
        QVERIFY(run.Panel().isVisible());
        QCOMPARE(month->text(), before);
        // The field's own keys still work in it.
        month->selectAll();
        // Typing replaces the selected month, so the field still takes ordinary keys after the
        // shortcut.
        QTest::keyClicks(month, QStringLiteral("7"));
        QCOMPARE(month->text(), QStringLiteral("7"));
    }

    void showingThePanelWidensTheWindowAndHidingItNarrowsItAgain() {
        Run run(settings_, kChristmas);
        QVERIFY(run.ok);
        const int before = run.Frame().width();
        run.Frame().ShowUpcomingDays(true);
        QVERIFY(run.Frame().width() > before);
        QVERIFY(run.Frame().frameGeometry().right() <=
                run.Frame().screen()->availableGeometry().right());
        run.Frame().ShowUpcomingDays(false);
        QCOMPARE(run.Frame().width(), before);
    }

    void aMissingFileIsNamedOnceAndNeverMade() {
        // The January file is removed before the Run, so the program starts without it.
        std::filesystem::remove(data_->File("january.qrv"));
        Run run(settings_, kChristmas);
        QVERIFY(run.ok);
        run.Frame().ShowUpcomingDays(true);
        const QString note = run.Panel().ProblemNote()->text();
        QVERIFY(run.Panel().ProblemNote()->isVisible());
        // The note names the file once and fits on one line; the days from the other files are
        // still listed and only 2 January is missing.
        QCOMPARE(note.count(QStringLiteral("january.qrv")), 1);
        QCOMPARE(note.count(QLatin1Char('\n')), 0); // one line
        QVERIFY(!Rows(run.Panel().List()).contains(QStringLiteral("Saturday, 01/02")));
        QVERIFY(Rows(run.Panel().List()).contains(QStringLiteral("Today")));
        QVERIFY(run.prompter.questions.empty());
        // Nothing was asked, and neither reading nor listing recreated the file.
        QVERIFY(!data_->Exists("january.qrv"));
    }

    void followsAnAddAndADelete() {
        // Delete confirmation is off, so the delete below goes through without needing an answer
        // from the prompter.
        settings_.Set("Settings", "ConfirmDel", "0");
        Run run(settings_, kChristmas);
        QVERIFY(run.ok);
        run.Frame().ShowUpcomingDays(true);
        QTreeWidget* list = run.Panel().List();
        QVERIFY(RowWithText(list, QStringLiteral("Grandmother")) != nullptr);

        // A new birthday on the shown day (today) through the editor.
        bool seen = false;
        // Registered before actionNewItem is triggered, since the editor then runs modally until
        // OK is clicked inside the lambda.
        WhenEditorOpens(
            [](CEntryEditorDlg& dialog) {
                // The year box is selected first so the typed 2016 replaces what it held; 2026 −
                // 2016 = 10 gives the expected "(turns 10)".
                QLineEdit* year = dialog.BoxWidget(EntryEditorForm::Box::BirthdayYear);
                year->selectAll();
                QTest::keyClicks(year, QStringLiteral("2016"));
                QTest::keyClicks(dialog.TextBox(), QStringLiteral("Little Ann"));
                QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
            },
            &seen);
        run.Frame().findChild<QAction*>("actionNewItem")->trigger();
        QVERIFY(seen);
        QVERIFY(RowWithText(list, QStringLiteral("Little Ann (turns 10)")) != nullptr);

        // Deleting Grandmother from the day text takes her out of the panel.
        CQuorvaneView* view = run.app->View();
        bool selected = false;
        // Selects the whole Grandmother line in the day text, from the block's start to its end,
        // so the delete action knows which entry to remove.
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
            if (!block.text().contains(QStringLiteral("Grandmother")))
                continue;
            QTextCursor cursor(block);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            view->setTextCursor(cursor);
            selected = true;
            break;
        }
        QVERIFY(selected);
        run.Frame().findChild<QAction*>("actionDeleteItem")->trigger();
        // The entry is gone from the file, and the panel followed: Grandmother is gone while
        // Little Ann, added earlier, stays.
        QVERIFY(data_->Read("december.qrv").find("Grandmother") == std::string::npos);
        QCOMPARE(RowWithText(list, QStringLiteral("Grandmother")), nullptr);
        QVERIFY(RowWithText(list, QStringLiteral("Little Ann")) != nullptr);
    }

    void enterAndDoubleClickGoToTheDay() {
        Run run(settings_, kChristmas);
        QVERIFY(run.ok);
        run.Frame().ShowUpcomingDays(true);
        QTreeWidget* list = run.Panel().List();

        // Enter on an entry.
        QTreeWidgetItem* jonas = RowWithText(list, QStringLiteral("Cousin Jonas"));
        QVERIFY(jonas != nullptr);
        // The entry must be current and the list focused for Return to act on Cousin Jonas.
        list->setCurrentItem(jonas);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        // Going to the day moves the document, the day text and the date bar together.
        QCOMPARE(run.app->Document().CurrentDate(), (CalendarDate{2026, 12, 27}));
        QVERIFY(run.app->View()->toPlainText().contains(QStringLiteral("Cousin Jonas")));
        QCOMPARE(BarDate(run), (CalendarDate{2026, 12, 27}));

        // A double-click on a heading, across the year end.
        QTreeWidgetItem* heading =
            list->findItems(QStringLiteral("Saturday, 01/02"), Qt::MatchExactly).value(0);
        QVERIFY(heading != nullptr);
        // Scrolled into view first so that the centre of its rectangle lies inside the viewport
        // where the clicks land.
        list->scrollToItem(heading);
        const QPoint centre = list->visualItemRect(heading).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          centre); // a double-click's first press
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
        // The heading's day lies in 2027, so the jump crosses the year end in the document and in
        // the date bar.
        QCOMPARE(run.app->Document().CurrentDate(), (CalendarDate{2027, 1, 2}));
        QVERIFY(run.app->View()->toPlainText().contains(QStringLiteral("New year kid")));
        QCOMPARE(BarDate(run), (CalendarDate{2027, 1, 2}));
        // The panel still lists the days from today on.
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Today"));
    }

    // Three runs share settings_, so each start reads what the one before wrote under
    // Settings/UpcomingPanel.
    void itsShownStateIsRemembered() {
        {
            Run run(settings_, kChristmas);
            QVERIFY(run.ok);
            run.PressCtrlU();
            QCOMPARE(settings_.values["Settings/UpcomingPanel"], std::string("1"));
        }
        {
            Run run(settings_, kChristmas);
            QVERIFY(run.ok);
            QVERIFY(run.Panel().isVisible());
            QVERIFY(run.Panel().List()->topLevelItemCount() > 0);
            // The panel's own close button hides it, and that is remembered too.
            run.Panel().close();
            QVERIFY(run.Panel().isHidden());
            QVERIFY(!run.Toggle()->isChecked());
            QCOMPARE(settings_.values["Settings/UpcomingPanel"], std::string("0"));
        }
        Run run(settings_, kChristmas);
        QVERIFY(run.ok);
        QVERIFY(run.Panel().isHidden());
        run.PressCtrlU();
        QVERIFY(run.Panel().isVisible());
        run.PressCtrlU();
        QVERIFY(run.Panel().isHidden());
        QCOMPARE(settings_.values["Settings/UpcomingPanel"], std::string("0"));
    }

    // A start with the panel hidden does not make it; made later, or at a start that shows it,
    // it goes where the window's saved layout had it.
    void isMadeWhenFirstShownWhereTheSavedLayoutHadIt() {
        {
            Run run(settings_, kChristmas);
            QVERIFY(run.ok);
            QVERIFY(run.Frame().findChild<UpcomingDaysPanel*>() == nullptr);
            run.Frame().ShowUpcomingDays(true);
            // Docked on the left by hand, so the later runs can show that the saved layout, not
            // the default right side, decides its place.
            run.Frame().addDockWidget(Qt::LeftDockWidgetArea, &run.Panel());
            run.Frame().close(); // saves the layout
        }
        {
            Run run(settings_, kChristmas); // shown at start
            QVERIFY(run.ok);
            QVERIFY(run.Frame().findChild<UpcomingDaysPanel*>() != nullptr);
            QVERIFY(run.Panel().isVisible());
            QCOMPARE(run.Frame().dockWidgetArea(&run.Panel()), Qt::LeftDockWidgetArea);
            run.PressCtrlU(); // hidden again, and so at the next start
            QVERIFY(run.Panel().isHidden());
            run.Frame().close();
        }
        Run run(settings_, kChristmas);
        QVERIFY(run.ok);
        QVERIFY(run.Frame().findChild<UpcomingDaysPanel*>() == nullptr);
        run.PressCtrlU();
        QVERIFY(run.Panel().isVisible());
        QCOMPARE(run.Frame().dockWidgetArea(&run.Panel()), Qt::LeftDockWidgetArea);
        QVERIFY(run.Panel().List()->topLevelItemCount() > 0);
    }

    void theDayCountComesFromTheSettings() {
        settings_.Set("Settings", "UpcomingDays", "3");
        Run run(settings_, kChristmas);
        QVERIFY(run.ok);
        run.Frame().ShowUpcomingDays(true);
        // With three days only 25, 26 and 27 December count, and each has an entry, so there are
        // three headings.
        QCOMPARE(run.Panel().List()->topLevelItemCount(), 3); // today, tomorrow, Sunday
        QCOMPARE(run.Panel().List()->topLevelItem(2)->text(0), QStringLiteral("Sunday, 12/27"));
    }

    void theOptionsDialogChangesTheDayCountAndTheFolder() {
        Run run(settings_, kChristmas);
        QVERIFY(run.ok);
        run.Frame().ShowUpcomingDays(true);
        // The default fourteen days give five headings, one for each day with an entry.
        QCOMPARE(run.Panel().List()->topLevelItemCount(), 5);
        // Registers the watch before triggering actionOptions, applies act inside the modal dialog
        // and accepts it so the changes take effect; seen proves the dialog opened.
        const auto runOptions = [&run](const std::function<void(COptionsDlg&)>& act) {
            bool seen = false;
            test::WhenModalOpens<COptionsDlg>(
                [act](COptionsDlg& dialog) {
                    act(dialog);
                    dialog.accept();
                },
                &seen);
            run.Frame().findChild<QAction*>("actionOptions")->trigger();
            QVERIFY(seen);
        };
        runOptions([](COptionsDlg& dialog) {
            auto* days = dialog.findChild<QSpinBox*>("upcomingDaysSpin");
            days->selectAll();
            QTest::keyClicks(days, QStringLiteral("2"));
        });
        QCOMPARE(settings_.values["Settings/UpcomingDays"], std::string("2"));
        // The new count is written to the settings and applied to the open panel without a
        // restart: two days keep only Today and Tomorrow.
        QCOMPARE(run.Panel().DayCount(), 2);
        QCOMPARE(Rows(run.Panel().List()),
                 (QStringList{"Today", "  Birthday | Grandmother (turns 76)", "Tomorrow",
                              "  Event | Boxing match"}));

        // Another data folder: the panel reads that one.
        test::TempDir other;
        other.WriteEmptyAlmanac();
        other.Write("december.qrv", test::CrLfLines({"B12251990 Someone else"}));
        // other lives until the end of the test; the chooser hands its path to the dialog's folder
        // change.
        FolderChooser chooser(QString::fromStdString(other.Path()));
        run.Frame().SetChoosers(&chooser);
        // OnChangeDir gets the folder from the chooser set on the frame, and accepting the dialog
        // switches the data folder.
        runOptions([](COptionsDlg& dialog) { dialog.OnChangeDir(); });
        // Only the other folder's entry remains: 2026 − 1990 = 36.
        QCOMPARE(Rows(run.Panel().List()),
                 (QStringList{"Today", "  Birthday | Someone else (turns 36)"}));
        // chooser is destroyed before run at the end of the test, so the frame must not keep
        // pointing at it.
        run.Frame().SetChoosers(nullptr);
    }

    void aWindowShowingTodayMovesOnAtMidnight() {
        settings_.Set("Settings", "UpcomingDays", "2");
        Run run(settings_, kChristmas);
        QVERIFY(run.ok);
        run.Frame().ShowUpcomingDays(true);
        QCOMPARE(run.Panel().List()->topLevelItem(0)->text(0), QStringLiteral("Today"));
        auto* watch = run.Frame().findChild<QTimer*>("midnightWatch");
        QVERIFY(watch != nullptr);
        watch->setInterval(10); // the window looks every half minute; no test waits that long

        // Only the fixed clock moves; the shortened timer notices the new day on its next look.
        run.clock.Set({2026, 12, 26});
        // QTRY_COMPARE polls until the timer has fired and the document has moved; after that the
        // title shows the new date.
        QTRY_COMPARE(run.app->Document().CurrentDate(), (CalendarDate{2026, 12, 26}));
        QTRY_COMPARE(run.Frame().windowTitle(), QStringLiteral("Quorvane - 12/26/26"));
        QVERIFY(run.app->View()->toPlainText().contains(QStringLiteral("Boxing match")));
        // Boxing day is today now, and Sunday tomorrow.
        QCOMPARE(Rows(run.Panel().List()),
                 (QStringList{"Today", "  Event | Boxing match", "Tomorrow",
                              "  Birthday | Cousin Jonas (turns 26)\nand his twin"}));
    }

    // A document showing 31 December rather than today keeps its day when the clock passes
    // midnight.
    void aWindowShowingAnotherDayStaysThere() {
        Run run(settings_, kChristmas);
        QVERIFY(run.ok);
        run.Frame().QuorvBar()->ShowDate({2026, 12, 31});
        QVERIFY(run.Frame().QuorvBar()->GoToDate());
        QCOMPARE(run.app->Document().CurrentDate(), (CalendarDate{2026, 12, 31}));
        const QString title = run.Frame().windowTitle();
        auto* watch = run.Frame().findChild<QTimer*>("midnightWatch");
        watch->setInterval(10);

        run.clock.Set({2026, 12, 26});
        QTest::qWait(100); // several looks at the clock
        // At a 10 ms interval the 100 ms wait lets the timer look about ten times, yet the day and
        // the title stay as they were.
        QCOMPARE(run.app->Document().CurrentDate(), (CalendarDate{2026, 12, 31}));
        QCOMPARE(run.Frame().windowTitle(), title);
    }
};

// QTEST_MAIN builds the application object and runs each private slot; the moc include is needed
// because Q_OBJECT sits in this .cpp file.
QTEST_MAIN(UpcomingDaysTest)
#include "upcoming_days_test.moc"
