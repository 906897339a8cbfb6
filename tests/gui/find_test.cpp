#include "app/qt/AlmanacFindWindow.h"
#include "app/qt/CMainFrame.h"
#include "app/qt/CQuorvaneApp.h"
#include "dayview/qt/CQuorvaneView.h"
#include "dayview/qt/DayFindBar.h"
#include "navigation/DateBarModel.h"
#include "navigation/qt/CQuorvBar.h"
#include "store/CQuorvaneDoc.h"
#include "tests/support/MatchPairs.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

using namespace qv;

namespace {

// The program on a small almanac, today being Saturday 5 December 2026.
struct Run {
    explicit Run(test::MemorySettings& settings) : app(settings, prompter, clock) {
        QVERIFY(app.InitInstance());
        Frame().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Frame()));
    }
    CMainFrame& Frame() { return *app.MainFrame(); }
    CQuorvaneView* View() { return app.View(); }
    QString Selected() { return View()->textCursor().selectedText(); }
    test::ScriptedPrompter prompter;
    test::FixedClock clock{{2026, 12, 5}};
    CQuorvaneApp app;
};

// Types `text` into `box` a character at a time, as a keyboard with those letters would: the
// keys carry the text itself (QTest::keyClicks takes ASCII only).
void TypeText(QWidget* box, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class FindTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        data_ = std::make_unique<test::TempDir>();
        data_->Write("december.qrv",
                     test::CrLfLines({"B12051950 Grandmother", "S12051990 Trip to the GRAND canyon",
                                      "S12011990 Advent fair"}));
        data_->Write("march.qrv", test::CrLfLines({"B03101940 Grandfather Joe"}));
        data_->Write("january.qrv", "");
        data_->Write("remind.qrv", test::CrLfLines({"R00010003 Grandmother's rent"}));
        settings_ = test::MemorySettings();
        settings_.Set("Config", "QuorvDir", data_->Path());
    }

    void theFindBarFindsWithinTheDay() {
        Run run(settings_);
        auto* bar = run.View()->findChild<DayFindBar*>(QStringLiteral("dayFindBar"));
        QVERIFY(bar != nullptr);
        QVERIFY(bar->isHidden());

        QTest::keyClick(run.View(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(bar->isVisible());
        QVERIFY(bar->Box()->hasFocus());
        // The bar lies over the bottom of the day text.
        QCOMPARE(bar->geometry().bottom(), run.View()->viewport()->geometry().bottom());

        // Typing finds as it goes, regardless of case.
        QTest::keyClicks(bar->Box(), QStringLiteral("grand"));
        QCOMPARE(run.Selected(), QStringLiteral("Grand"));
        const int first = run.View()->textCursor().selectionStart();

        // F3 goes on, round the day's end; Shift+F3 goes back.
        QTest::keyClick(bar->Box(), Qt::Key_F3);
        QCOMPARE(run.Selected(), QStringLiteral("GRAND"));
        const int second = run.View()->textCursor().selectionStart();
        QVERIFY(second != first);
        QTest::keyClick(bar->Box(), Qt::Key_F3);
        QCOMPARE(run.View()->textCursor().selectionStart(), first);
        QTest::keyClick(bar->Box(), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(run.View()->textCursor().selectionStart(), second);

        // Enter finds the next one too; a text the day lacks says so and keeps the selection.
        QTest::keyClick(bar->Box(), Qt::Key_Return);
        QCOMPARE(run.View()->textCursor().selectionStart(), first);
        QTest::keyClicks(bar->Box(), QStringLiteral("zzz"));
        QCOMPARE(bar->Status(), QStringLiteral("Not found"));
        QCOMPARE(run.View()->textCursor().selectionStart(), first);

        // The arrow keys stay in the box instead of moving the date bar's date.
        QTest::keyClick(bar->Box(), Qt::Key_Up);
        QCOMPARE(run.app.Document().CurrentDate(), (CalendarDate{2026, 12, 5}));

        // Escape closes the bar and gives the keys back to the day text.
        QTest::keyClick(bar->Box(), Qt::Key_Escape);
        QVERIFY(bar->isHidden());
        QVERIFY(run.View()->hasFocus());

        // F3 on a closed bar opens it again, its text kept.
        run.Frame().findChild<QAction*>(QStringLiteral("actionFindNext"))->trigger();
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->Box()->text(), QStringLiteral("grandzzz"));
    }

    void findInAlmanacGoesToTheEntrysNextDay() {
        Run run(settings_);
        QTest::keyClick(run.View(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        auto* window =
            run.Frame().findChild<AlmanacFindWindow*>(QStringLiteral("findInAlmanacWindow"));
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(window));

        QSignalSpy shown(window, &AlmanacFindWindow::resultsShown);
        QTest::keyClicks(window->Box(), QStringLiteral("GRAND"));
        QVERIFY(shown.wait(5000));
        const AlmanacResultsModel& model = window->Model();
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            QStringList columns;
            for (int column = 0; column < model.columnCount(); ++column)
                columns << model.index(row, column).data().toString();
            rows << columns.join(QLatin1Char('|'));
        }
        QCOMPARE(rows, (QStringList{"03/10/1940|Birthday|Grandfather Joe",
                                    "12/05/1950|Birthday|Grandmother",
                                    "12/05/1990|Event|Trip to the GRAND canyon",
                                    "days 1 to 3 of every month|Reminder|Grandmother's rent"}));

        // Enter in the box goes to the first result: next March, its line selected for editing.
        QTest::keyClick(window->Box(), Qt::Key_Return);
        CQuorvaneDoc& doc = run.app.Document();
        QCOMPARE(doc.CurrentDate(), (CalendarDate{2027, 3, 10}));
        QCOMPARE(run.Frame().QuorvBar()->Model().Year(), 2027); // so Next Date stays in 2027
        QCOMPARE(run.Selected(), QStringLiteral("Grandfather Joe"));
        QVERIFY(run.Frame().findChild<QAction*>(QStringLiteral("actionEditItem"))->isEnabled());

        // A double click on the reminder goes to the next day it applies.
        QTreeView* results = window->Results();
        const QRect cell = results->visualRect(model.index(3, 2));
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(doc.CurrentDate(), (CalendarDate{2027, 1, 1}));
        QCOMPARE(run.Selected(), QStringLiteral("Grandmother's rent"));

        // The list follows the typed text and a changed data file.
        data_->Write("march.qrv",
                     test::CrLfLines({"B03101940 Grandfather Joe", "B03111941 Grandaunt Liz"}));
        shown.clear();
        QTest::keyClick(window->Box(), Qt::Key_A);
        QVERIFY(shown.wait(5000));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("Grandaunt Liz"));
        // Typing on narrows the few results shown at once, without the pause.
        shown.clear();
        QTest::keyClicks(window->Box(), QStringLiteral("zzz"));
        QVERIFY(!shown.isEmpty());
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("almanacSearchStatus"))->text(),
                 QStringLiteral("Nothing found"));
    }

    // Every pair of the shared table, found (or not) alike by the day's find bar and the Find
    // in Almanac window, in UTF-8 and legacy lines.
    void bothFindsAgreeOnTheMatchPairs_data() {
        QTest::addColumn<int>("pair");
        for (std::size_t i = 0; i < std::size(test::kMatchPairs); ++i)
            QTest::addRow("%s %s", test::kMatchPairs[i].script, test::kMatchPairs[i].query)
                << static_cast<int>(i);
    }

    void bothFindsAgreeOnTheMatchPairs() {
        QFETCH(int, pair);
        const test::MatchPair& match = test::kMatchPairs[pair];
        const std::string utf8Line = std::string("B12050000 ") + match.stored;
        const std::string legacyLine = "B12050000 " + test::ToWindows1252(match.stored);
        data_->Write("december.qrv", match.legacy ? test::CrLfLines({utf8Line, legacyLine})
                                                  : test::CrLfLines({utf8Line}));
        data_->Write("march.qrv", "");
        data_->Write("remind.qrv", "");
        const int expected = match.found ? (match.legacy ? 2 : 1) : 0;
        const QString stored = QString::fromUtf8(match.stored);
        const QString query = QString::fromUtf8(match.query);
        Run run(settings_);

        // The day's find bar selects the stored text itself, then the legacy line's.
        QTest::keyClick(run.View(), Qt::Key_F, Qt::ControlModifier);
        auto* bar = run.View()->findChild<DayFindBar*>(QStringLiteral("dayFindBar"));
        TypeText(bar->Box(), query);
        QCOMPARE(bar->Box()->text(), query);
        if (match.found) {
            QCOMPARE(run.Selected(), stored);
            const int first = run.View()->textCursor().selectionStart();
            QTest::keyClick(bar->Box(), Qt::Key_F3);
            QCOMPARE(run.Selected(), stored);
            QCOMPARE(run.View()->textCursor().selectionStart() != first, match.legacy);
        } else {
            QCOMPARE(bar->Status(), QStringLiteral("Not found"));
        }
        QTest::keyClick(bar->Box(), Qt::Key_Escape);

        // Find in Almanac lists each matching entry.
        QTest::keyClick(run.View(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        auto* window =
            run.Frame().findChild<AlmanacFindWindow*>(QStringLiteral("findInAlmanacWindow"));
        QVERIFY(window != nullptr);
        QSignalSpy shown(window, &AlmanacFindWindow::resultsShown);
        TypeText(window->Box(), query);
        QVERIFY(shown.wait(5000));
        QCOMPARE(window->Model().rowCount(), expected);
        for (int row = 0; row < expected; ++row)
            QCOMPARE(window->Model().index(row, 2).data().toString(), stored);
    }

private:
    std::unique_ptr<test::TempDir> data_;
    test::MemorySettings settings_;
};

QTEST_MAIN(FindTest)
#include "find_test.moc"
