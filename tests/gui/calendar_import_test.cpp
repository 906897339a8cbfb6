/*
 * Drives the calendar import end to end through a full CQuorvaneApp over a temporary data
 * directory. init writes an almanac whose december.qrv already holds one birthday, plus a
 * four-event iCalendar file, and points the import command's file chooser at that file. Each test
 * then installs a preview runner that inspects or operates the ImportCalendarDialog and returns
 * whether the import should go ahead. It triggers actionImportCalendar and checks what reached
 * december.qrv, the day view and the prompter. The chooser and the runner must be set on the
 * command before the action is triggered, since the trigger uses both.
 */
#include "app/qt/CMainFrame.h"
#include "app/qt/CQuorvaneApp.h"
#include "dayview/qt/CQuorvaneView.h"
#include "exchange/qt/CalendarImportCommand.h"
#include "exchange/qt/ImportCalendarDialog.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace qv;

namespace {

// Wraps property lines in a VEVENT with CRLF endings. The UID comes from hashing the lines, so
// events with different content get different UIDs within one run, while two identical events
// would share one.
std::string Event(const std::string& lines) {
    return "BEGIN:VEVENT\r\nUID:" + std::to_string(std::hash<std::string>{}(lines)) +
           "@elsewhere\r\nDTSTAMP:20261201T000000Z\r\n" + lines + "END:VEVENT\r\n";
}

// Four events: a new birthday, one the almanac has, an event with a further line, a meeting.
const std::string kCalendar =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//Calendar//EN\r\n" +
    Event("SUMMARY:Grace Hopper\r\nCATEGORIES:Birthday\r\nDTSTART;VALUE=DATE:19061209\r\n"
          "RRULE:FREQ=YEARLY\r\n") +
    Event("SUMMARY:Ada Lovelace\r\nCATEGORIES:Birthday\r\nDTSTART;VALUE=DATE:18151210\r\n"
          "RRULE:FREQ=YEARLY\r\n") +
    Event("SUMMARY:Lights up\r\nDESCRIPTION:In the garden too\r\n"
          "DTSTART;VALUE=DATE:20261209\r\nRRULE:FREQ=YEARLY\r\n") +
    Event("SUMMARY:Meeting\r\nDTSTART:20261209T100000Z\r\n") + "END:VCALENDAR\r\n";

// Scans the rows in order and returns the first whose title column holds the title, or -1 when
// none does; callers pass the result straight to item(), so the title must be present.
int RowOf(const QTableWidget& table, const QString& title) {
    for (int row = 0; row < table.rowCount(); ++row)
        if (table.item(row, ImportCalendarDialog::kTitleColumn)->text() == title)
            return row;
    return -1;
}

} // namespace

class CalendarImportTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs init before each test slot, so every test starts from a fresh directory and
    // application. The settings are filled before the app is built because InitInstance is given
    // them, and InitInstance must succeed before the frame's import command can be reached.
    void init() {
        data_ = std::make_unique<test::TempDir>();
        data_->WriteEmptyAlmanac();
        data_->Write("december.qrv", test::CrLfLines({"B12101815 Ada Lovelace"}));
        data_->Write("calendar.ics", kCalendar);
        settings_ = std::make_unique<test::MemorySettings>();
        settings_->Set("Config", "QuorvDir", data_->Path());
        prompter_ = std::make_unique<test::ScriptedPrompter>();
        app_ = std::make_unique<CQuorvaneApp>(*settings_, *prompter_, clock_);
        QVERIFY(app_->InitInstance());
        Command().SetFileChooser([this] { return data_->File("calendar.ics"); });
    }
    void cleanup() {
        // The app is reset before the directory object so it is torn down while the files it uses
        // still exist.
        app_.reset();
        data_.reset();
    }

    void thePreviewImportsTheTickedEventsAndTheDayShowsThem() {
        int previews = 0;
        // The runner's return value decides whether the import proceeds; every failed check
        // returns false, so nothing is written and the mismatch then shows up in the file
        // comparison below.
        Command().SetPreviewRunner([&](ImportCalendarDialog& dialog) {
            ++previews;
            dialog.show();
            if (!QTest::qWaitForWindowExposed(&dialog))
                return false;
            QTableWidget& table = *dialog.Table();
            // One row per event, including the meeting that cannot be ticked.
            if (table.rowCount() != 4)
                return false;
            const auto item = [&](const char* title, int column) {
                return table.item(RowOf(table, QString::fromUtf8(title)), column);
            };
            // New ones ticked, the present one unticked and marked, the meeting not tickable.
            if (item("Grace Hopper", 0)->checkState() != Qt::Checked ||
                item("Grace Hopper", 1)->text() != QStringLiteral("birthday 12/09/1906") ||
                item("Ada Lovelace", 0)->checkState() != Qt::Unchecked ||
                item("Ada Lovelace", 2)->text() != QStringLiteral("already in the almanac") ||
                (item("Meeting", 0)->flags() & Qt::ItemIsUserCheckable) ||
                item("Meeting", 2)->text() != QStringLiteral("skipped: it has a time of day") ||
                !dialog.findChild<QLabel*>("summary")->text().startsWith(
                    QStringLiteral("2 of 4 events ticked")))
                return false;
            // Clicking Import must close the dialog as accepted for the runner to return true.
            QTest::mouseClick(dialog.findChild<QPushButton*>("importButton"), Qt::LeftButton);
            return dialog.result() == QDialog::Accepted;
        });
        // The new birthday is absent from the view before the import, so its later appearance
        // shows the view was refreshed.
        QVERIFY(!View().toPlainText().contains(QStringLiteral("Grace Hopper")));
        Action("actionImportCalendar")->trigger();
        QCOMPARE(previews, 1);
        // An empty message list means the import reported nothing to the user.
        QCOMPARE(prompter_->messages, std::vector<std::string>{});
        // Only the two ticked events follow the existing line; the event with a DESCRIPTION gets a
        // second line carrying that text.
        QCOMPARE(data_->Read("december.qrv"),
                 test::CrLfLines({"B12101815 Ada Lovelace", "B12091906 Grace Hopper",
                                  "S12092026 Lights up", "S12092026CIn the garden too"}));
        QVERIFY(View().toPlainText().contains(QStringLiteral("Grace Hopper")));
        QVERIFY(View().toPlainText().contains(QStringLiteral("In the garden too")));

        // A second import offers nothing new; untouched, the Import button stays off.
        const std::string december = data_->Read("december.qrv");
        // This runner clicks nothing and returns whether Import is enabled; with every event
        // already present it is off, so the file must stay identical.
        Command().SetPreviewRunner([](ImportCalendarDialog& dialog) {
            dialog.show();
            return dialog.findChild<QPushButton*>("importButton")->isEnabled();
        });
        Action("actionImportCalendar")->trigger();
        QCOMPARE(data_->Read("december.qrv"), december);
    }

    void unticksAndCancelWriteNothing() {
        const std::string december = data_->Read("december.qrv");
        Command().SetPreviewRunner([](ImportCalendarDialog& dialog) {
            dialog.show();
            QTableWidget& table = *dialog.Table();
            QTableWidgetItem* grace = table.item(RowOf(table, "Grace Hopper"), 0);
            table.setCurrentItem(grace);
            // Space on the current item toggles its check box, leaving only the other new event
            // chosen, hence the size of 1.
            QTest::keyClick(table.viewport(), Qt::Key_Space); // untick Grace Hopper
            if (grace->checkState() != Qt::Unchecked || dialog.ChosenEntries().size() != 1)
                return false;
            // After reject the result is Rejected, so the runner returns false and the import
            // writes nothing.
            dialog.reject();
            return dialog.result() == QDialog::Accepted;
        });
        Action("actionImportCalendar")->trigger();
        QCOMPARE(data_->Read("december.qrv"), december);
    }

    void aFileThatIsNoCalendarIsReportedWithoutAPreview() {
        // Overwritten with vCard content before the trigger, so the command stops before any
        // dialog is built.
        data_->Write("calendar.ics", "BEGIN:VCARD\r\nFN:Ada\r\nEND:VCARD\r\n");
        bool previewed = false;
        // The assignment sets the flag and also yields true as the runner's result.
        Command().SetPreviewRunner([&](ImportCalendarDialog&) { return previewed = true; });
        Action("actionImportCalendar")->trigger();
        QVERIFY(!previewed);
        QCOMPARE(prompter_->messages.size(), 1u);
        QVERIFY(prompter_->messages[0].ends_with("\nNothing was imported."));
        QCOMPARE(data_->Read("december.qrv"), test::CrLfLines({"B12101815 Ada Lovelace"}));
    }

private:
    CMainFrame& Frame() { return *app_->MainFrame(); }
    CalendarImportCommand& Command() { return Frame().CalendarImport(); }
    CQuorvaneView& View() { return *app_->View(); }
    QAction* Action(const char* name) { return Frame().findChild<QAction*>(name); }

    // A fixed clock keeps today's date the same on every run.
    test::FixedClock clock_{{2026, 12, 9}};
    std::unique_ptr<test::ScriptedPrompter> prompter_;
    std::unique_ptr<test::TempDir> data_;
    std::unique_ptr<test::MemorySettings> settings_;
    // Declared last so it is destroyed before the doubles it was given references to.
    std::unique_ptr<CQuorvaneApp> app_;
};

QTEST_MAIN(CalendarImportTest)
#include "calendar_import_test.moc"
