/*
 * Drives birthday import from contacts files and calendar export through the main frame's actions,
 * with the file choosers and the import preview replaced by callbacks set on ExchangeCommands.
 * Before each test, init creates a fresh data folder holding an empty almanac plus one December
 * birthday, settings that point at it, a scripted prompter that records messages, and an app
 * started with the clock fixed at 9 December 2025. Each test then triggers an action by its object
 * name and checks the data files, the day view's text and the prompter's messages.
 */
#include "app/qt/CMainFrame.h"
#include "app/qt/CQuorvaneApp.h"
#include "dayview/qt/CQuorvaneView.h"
#include "exchange/qt/ExchangeCommands.h"
#include "exchange/qt/ImportContactsDialog.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <QAction>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <sys/stat.h>

using namespace qv;

namespace {

// Builds a path to a vCard file under the test data folder set at build time.
std::string Fixture(const std::string& name) {
    return std::string(QUORVANE_TEST_DATA) + "/vcard/" + name;
}

// The row of the preview that names `name`; -1 when none does.
int RowOf(const QTableWidget& table, const QString& name) {
    // Scans the name column top to bottom and returns the first row whose text matches exactly.
    for (int row = 0; row < table.rowCount(); ++row)
        if (table.item(row, ImportContactsDialog::kNameColumn)->text() == name)
            return row;
    return -1;
}

} // namespace

class ImportExportTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        data_ = std::make_unique<test::TempDir>();
        data_->WriteEmptyAlmanac();
        data_->Write("december.qrv", test::CrLfLines({"B12100000 Ada Lovelace"}));
        settings_ = std::make_unique<test::MemorySettings>();
        settings_->Set("Config", "QuorvDir", data_->Path());
        prompter_ = std::make_unique<test::ScriptedPrompter>();
        // The app takes the settings, prompter and clock by reference, so these must already exist
        // and must outlive it.
        app_ = std::make_unique<CQuorvaneApp>(*settings_, *prompter_, clock_);
        QVERIFY(app_->InitInstance());
    }
    void cleanup() {
        // The app goes first, before the folder it reads; settings and prompter are replaced in
        // the next init.
        app_.reset();
        data_.reset();
    }

    void thePreviewImportsTheTickedContactsAndTheDayShowsThem() {
        Exchange().SetContactsChooser([] { return Fixture("ten-birthdays.vcf"); });
        int previews = 0;
        // The runner stands in for the user: each check returns false instead of importing, so any
        // mismatch leaves the files untouched and the comparisons after the trigger fail.
        Exchange().SetPreviewRunner([&](ImportContactsDialog& dialog) {
            ++previews;
            dialog.show();
            if (!QTest::qWaitForWindowExposed(&dialog))
                return false;
            QTableWidget& table = *dialog.Table();
            if (table.rowCount() != 12)
                return false;
            const auto item = [&](const char* name, int column) {
                return table.item(RowOf(table, QString::fromUtf8(name)), column);
            };
            // New ones ticked, the present one unticked and marked, unusable ones not tickable.
            if (item("Grace Hopper", 0)->checkState() != Qt::Checked ||
                item("Ada Lovelace", 0)->checkState() != Qt::Unchecked ||
                item("Ada Lovelace", 2)->text() != QStringLiteral("already in the almanac") ||
                (item("No Birthday Given", 0)->flags() & Qt::ItemIsUserCheckable) ||
                !item("Nobody Knows", 2)->text().startsWith(QStringLiteral("skipped: ")) ||
                item("Kurt G\xC3\xB6"
                     "del",
                     1)
                        ->text() != QStringLiteral("04/28/1906"))
                return false;
            // The user unticks Alan Turing with the space bar on his row.
            QTableWidgetItem* turing = item("Alan Turing", 0);
            // The space bar toggles the current item's tick, so the row must be made current
            // first.
            table.setCurrentItem(turing);
            QTest::keyClick(table.viewport(), Qt::Key_Space);
            if (turing->checkState() != Qt::Unchecked)
                return false;
            QTest::mouseClick(dialog.findChild<QPushButton*>("importButton"), Qt::LeftButton);
            // Accepted is what makes the import go ahead.
            return dialog.result() == QDialog::Accepted;
        });
        // 9 December: Grace Hopper's birthday, not shown before the import.
        QVERIFY(!View().toPlainText().contains(QStringLiteral("Grace Hopper")));
        // The chooser, the preview and the write all run within this call, since the checks follow
        // straight after.
        Action("actionImportBirthdays")->trigger();
        QCOMPARE(previews, 1);
        QCOMPARE(prompter_->messages, std::vector<std::string>{});
        // Grace Hopper is written into December in day order, so the 9th comes before the existing
        // entry on the 10th.
        QCOMPARE(data_->Read("december.qrv"),
                 test::CrLfLines({"B12090000 Grace Hopper", "B12100000 Ada Lovelace",
                                  "B12281903 John von Neumann"}));
        QCOMPARE(data_->Read("june.qrv"), std::string()); // unticked
        QCOMPARE(data_->Read("august.qrv"), test::CrLfLines({"B08260000 Katherine Johnson"}));
        QVERIFY(View().toPlainText().contains(QStringLiteral("Grace Hopper")));

        // Cancelling the preview writes nothing.
        const std::string december = data_->Read("december.qrv");
        Exchange().SetPreviewRunner([](ImportContactsDialog& dialog) {
            dialog.show();
            // Rejecting the preview makes the runner return false.
            dialog.reject();
            return dialog.result() == QDialog::Accepted;
        });
        Action("actionImportBirthdays")->trigger();
        QCOMPARE(data_->Read("december.qrv"), december);
    }

    void anniversariesAreListedUntickedUnderTheirOwnHeading() {
        test::TempDir contacts;
        // Two contacts written inline: Ann has a birthday and an anniversary, while the second
        // card has only an anniversary and a name in a charset the reader cannot know.
        contacts.Write("c.vcf",
                       "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann\r\nBDAY:19700601\r\n"
                       "ANNIVERSARY:19990612\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:2.1\r\n"
                       "FN;CHARSET=X-MADE-UP:Zo\xEB\r\nX-ANNIVERSARY:20000613\r\nEND:VCARD\r\n");
        Exchange().SetContactsChooser([&] { return contacts.File("c.vcf"); });
        QStringList seen;
        Exchange().SetPreviewRunner([&](ImportContactsDialog& dialog) {
            dialog.show();
            if (!QTest::qWaitForWindowExposed(&dialog))
                return false;
            QTableWidget& table = *dialog.Table();
            for (int row = 0; row < table.rowCount(); ++row) {
                const QTableWidgetItem* item = table.item(row, 0);
                // Non-checkable rows, the heading and a contact with no birthday, are recorded
                // without a tick marker.
                seen << item->text() + (item->flags() & Qt::ItemIsUserCheckable
                                            ? (item->checkState() == Qt::Checked ? " [x]" : " [ ]")
                                            : QString());
            }
            // The user ticks Ann's anniversary.
            table.item(RowOf(table, QStringLiteral("Anniversary: Ann")), 0)
                ->setCheckState(Qt::Checked);
            const QString zoeNote =
                table.item(RowOf(table, QString::fromUtf8("Anniversary: Zo\xC3\xAB")), 2)->text();
            if (!zoeNote.contains(QStringLiteral("charset X-MADE-UP could not be read")))
                return false;
            QTest::mouseClick(dialog.findChild<QPushButton*>("importButton"), Qt::LeftButton);
            return dialog.result() == QDialog::Accepted;
        });
        Action("actionImportBirthdays")->trigger();
        // Recorded before Ann's anniversary was ticked: birthdays are ticked by default,
        // anniversaries are not, and they come after their own heading row.
        QCOMPARE(seen, QStringList({QStringLiteral("Ann [x]"), QString::fromUtf8("Zo\xC3\xAB"),
                                    QStringLiteral("Anniversaries"),
                                    QStringLiteral("Anniversary: Ann [ ]"),
                                    QString::fromUtf8("Anniversary: Zo\xC3\xAB [ ]")}));
        // Only the ticked rows are written: Ann's birthday as a B line and her anniversary as an S
        // line; the unticked anniversary adds nothing.
        QCOMPARE(data_->Read("june.qrv"),
                 test::CrLfLines({"B06011970 Ann", "S06121999 Anniversary: Ann"}));
    }

    void aFileThatIsNoContactsFileIsReportedWithoutAPreview() {
        Exchange().SetContactsChooser([] { return Fixture("truncated.vcf"); });
        bool previewed = false;
        // Sets the flag and returns true, so a preview that had opened would also have imported.
        Exchange().SetPreviewRunner([&](ImportContactsDialog&) { return previewed = true; });
        Action("actionImportBirthdays")->trigger();
        QVERIFY(!previewed);
        QCOMPARE(prompter_->messages.size(), 1u);
        // The single message ends by saying nothing was imported, and December keeps only its
        // original line.
        QVERIFY(prompter_->messages[0].ends_with("\nNothing was imported."));
        QCOMPARE(data_->Read("december.qrv"), test::CrLfLines({"B12100000 Ada Lovelace"}));
    }

    void theExportWritesTheCalendarOrLeavesAnUnwritableFileAlone() {
        Exchange().SetCalendarChooser([this] { return data_->File("almanac.ics"); });
        Action("actionExportCalendar")->trigger();
        QVERIFY(prompter_->messages.empty());
        const std::string calendar = data_->Read("almanac.ics");
        // The calendar begins with its header on a CRLF-ended line and holds the December birthday
        // as a summary.
        QVERIFY(calendar.starts_with("BEGIN:VCALENDAR\r\n"));
        QVERIFY(calendar.find("SUMMARY:Ada Lovelace\r\n") != std::string::npos);

        data_->Write("locked.ics", "old\r\n");
        // Makes the file read-only so the export's write must fail.
        QCOMPARE(::chmod(data_->File("locked.ics").c_str(), 0444), 0);
        Exchange().SetCalendarChooser([this] { return data_->File("locked.ics"); });
        Action("actionExportCalendar")->trigger();
        QCOMPARE(prompter_->messages.size(), 1u);
        // The message names the file and says it was kept; the content check below confirms that
        // the old text is still there.
        QVERIFY(prompter_->messages[0].starts_with("Unable to write " + data_->File("locked.ics")));
        QVERIFY(prompter_->messages[0].ends_with("The file was left as it was."));
        QCOMPARE(data_->Read("locked.ics"), std::string("old\r\n"));

        // Cancelling the save dialog does nothing.
        Exchange().SetCalendarChooser([] { return std::nullopt; });
        // The count stays at one, so a cancelled save shows no new message.
        Action("actionExportCalendar")->trigger();
        QCOMPARE(prompter_->messages.size(), 1u);
    }

private:
    CMainFrame& Frame() { return *app_->MainFrame(); }
    ExchangeCommands& Exchange() { return Frame().Exchange(); }
    CQuorvaneView& View() { return *app_->View(); }
    // Finds the action by object name; the result is null when no action has that name.
    QAction* Action(const char* name) { return Frame().findChild<QAction*>(name); }

    // app_ is declared last, so it is destroyed before the clock, prompter and settings it refers
    // to.
    test::FixedClock clock_{{2025, 12, 9}};
    std::unique_ptr<test::ScriptedPrompter> prompter_;
    std::unique_ptr<test::TempDir> data_;
    std::unique_ptr<test::MemorySettings> settings_;
    std::unique_ptr<CQuorvaneApp> app_;
};

QTEST_MAIN(ImportExportTest)
#include "import_export_test.moc"
