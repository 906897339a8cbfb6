/*
 * Checks the conflict bar that the main frame shows when the data directory holds conflicting
 * copies of its files from another device. init writes december.qrv with one entry, a copy of it
 * holding one extra entry, and a copy of the reminder file, then starts and shows the application
 * so the bar can appear. The bar presents the copies one at a time. Merge adds the copy's missing
 * entries, refreshes the view and moves the copy into conflicts/. Show lists what the copy adds
 * without changing anything, ignore hides a copy for the rest of the run, and a failed merge keeps
 * the copy and says why.
 */
#include "app/qt/CMainFrame.h"
#include "app/qt/CQuorvaneApp.h"
#include "dayview/qt/CQuorvaneView.h"
#include "exchange/qt/ConflictBar.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace qv;

namespace {
const std::string kSyncthingCopy = "december.sync-conflict-20261213-101500-ABCDEFG.qrv";
const std::string kNextcloudCopy = "remind (conflicted copy 2026-12-13 101500).qrv";
} // namespace

class ConflictBarTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        data_ = std::make_unique<test::TempDir>();
        data_->WriteEmptyAlmanac();
        data_->Write("december.qrv", test::CrLfLines({"B12101815 Ada Lovelace"}));
        data_->Write(kSyncthingCopy,
                     test::CrLfLines({"B12101815 Ada Lovelace", "B12131906 Grace Hopper"}));
        data_->Write(kNextcloudCopy, test::CrLfLines({"R1213     Phone reminder"}));
        settings_ = std::make_unique<test::MemorySettings>();
        settings_->Set("Config", "QuorvDir", data_->Path());
        prompter_ = std::make_unique<test::ScriptedPrompter>();
        app_ = std::make_unique<CQuorvaneApp>(*settings_, *prompter_, clock_);
        QVERIFY(app_->InitInstance());
        // The window is shown and exposed because the tests check the bar's isVisible, which is
        // false while its window is hidden.
        app_->MainFrame()->show();
        QVERIFY(QTest::qWaitForWindowExposed(app_->MainFrame()));
    }
    void cleanup() {
        app_.reset();
        data_.reset();
    }

    void mergeAddsTheCopysEntriesShowsThemAndMovesTheCopyAside() {
        ConflictBar& bar = Bar();
        QVERIFY(bar.isVisible());
        QCOMPARE(Text(),
                 QStringLiteral("december.qrv has a conflicting copy from another device:"));
        QVERIFY(!View().toPlainText().contains(QStringLiteral("Grace Hopper")));

        QTest::mouseClick(bar.findChild<QPushButton*>("mergeButton"), Qt::LeftButton);
        QCOMPARE(prompter_->messages, std::vector<std::string>{});
        // Only the missing line is appended; the entry both files hold is not duplicated.
        QCOMPARE(data_->Read("december.qrv"),
                 test::CrLfLines({"B12101815 Ada Lovelace", "B12131906 Grace Hopper"}));
        QVERIFY(!data_->Exists(kSyncthingCopy));
        // The merged copy is moved into the conflicts subfolder rather than deleted.
        QVERIFY(data_->Exists("conflicts/" + kSyncthingCopy));
        QVERIFY(View().toPlainText().contains(QStringLiteral("Grace Hopper")));

        // The reminder file's copy comes next; merged too, the bar goes.
        QCOMPARE(Text(), QStringLiteral("remind.qrv has a conflicting copy from another device:"));
        // With the first copy gone, the reminder copy is presented next.
        QTest::mouseClick(bar.findChild<QPushButton*>("mergeButton"), Qt::LeftButton);
        // The reminder file, written by WriteEmptyAlmanac, ends up holding exactly the copy's
        // entry.
        QCOMPARE(data_->Read("remind.qrv"), test::CrLfLines({"R1213     Phone reminder"}));
        QVERIFY(View().toPlainText().contains(QStringLiteral("Phone reminder")));
        // No copies are left, so the bar hides.
        QVERIFY(!bar.isVisible());
    }

    void showTellsWhatTheCopyAddsAndIgnoreHidesItForThisRun() {
        ConflictBar& bar = Bar();
        QTest::mouseClick(bar.findChild<QPushButton*>("showButton"), Qt::LeftButton);
        // Show reports, through the prompter, the lines the copy holds that the file lacks, and
        // changes nothing.
        QCOMPARE(prompter_->messages,
                 std::vector<std::string>{kSyncthingCopy +
                                          " (Syncthing) holds 1 entry that december.qrv lacks:\n"
                                          "\nB12131906 Grace Hopper"});

        QTest::mouseClick(bar.findChild<QPushButton*>("ignoreButton"), Qt::LeftButton);
        // Ignore moves on to the next copy; a second ignore leaves none and hides the bar.
        QCOMPARE(bar.Copy().name, kNextcloudCopy);
        QTest::mouseClick(bar.findChild<QPushButton*>("ignoreButton"), Qt::LeftButton);
        QVERIFY(!bar.isVisible());
        bar.Refresh(); // as when the window is activated again
        // Refresh keeps ignored copies hidden for the rest of the run.
        QVERIFY(!bar.isVisible());
        // Nothing was changed or moved.
        QVERIFY(data_->Exists(kSyncthingCopy) && data_->Exists(kNextcloudCopy));
        QCOMPARE(data_->Read("december.qrv"), test::CrLfLines({"B12101815 Ada Lovelace"}));
    }

    void aMergeThatFailsKeepsTheCopyAndSaysWhy() {
        // Only the reminder file's copy is left, and the reminder file becomes a folder.
        QVERIFY(::unlink(data_->File(kSyncthingCopy).c_str()) == 0);
        // With the first copy and the reminder file removed, Refresh leaves only the reminder
        // copy. A folder created at the reminder file's path then makes the merge fail.
        QVERIFY(::unlink(data_->File("remind.qrv").c_str()) == 0);
        Bar().Refresh();
        QCOMPARE(Bar().Copy().name, kNextcloudCopy);
        QVERIFY(::mkdir(data_->File("remind.qrv").c_str(), 0777) == 0);
        // Merge is called directly, without a click.
        Bar().Merge();
        QCOMPARE(prompter_->messages.size(), 1u);
        // The message names the copy; the reason for the failure follows the colon.
        QVERIFY(prompter_->messages[0].starts_with("Unable to merge " + kNextcloudCopy + ": "));
        QVERIFY(data_->Exists(kNextcloudCopy));
        QVERIFY(Bar().isVisible());
    }

private:
    ConflictBar& Bar() { return *app_->MainFrame()->Conflicts(); }
    QString Text() { return Bar().findChild<QLabel*>("conflictText")->text(); }
    CQuorvaneView& View() { return *app_->View(); }

    // The fixed clock keeps today's date the same on every run.
    test::FixedClock clock_{{2026, 12, 13}};
    std::unique_ptr<test::ScriptedPrompter> prompter_;
    std::unique_ptr<test::TempDir> data_;
    std::unique_ptr<test::MemorySettings> settings_;
    std::unique_ptr<CQuorvaneApp> app_;
};

QTEST_MAIN(ConflictBarTest)
#include "conflict_bar_test.moc"
