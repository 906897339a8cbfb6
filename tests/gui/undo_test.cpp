/*
 * Runs a whole application instance against a temporary data folder holding kDecember, then drives
 * Undo and Redo through menu actions and key presses and compares the data files byte for byte.
 * init builds fresh settings that point "QuorvDir" at that folder, a scripted prompter and the
 * app, then shows and focuses the main frame; cleanup tears the app down before the folder. The
 * tests check the Edit menu's layout, the reverse order of add, edit and delete, that an import of
 * either kind is undone as one step, and that an undo is refused once another program has changed
 * the file.
 */
#include "app/qt/CMainFrame.h"
#include "app/qt/CQuorvaneApp.h"
#include "dayview/qt/CQuorvaneView.h"
#include "editor/UndoHistory.h"
#include "editor/qt/CEntryEditorDlg.h"
#include "exchange/qt/CalendarImportCommand.h"
#include "exchange/qt/ExchangeCommands.h"
#include "exchange/qt/ImportCalendarDialog.h"
#include "exchange/qt/ImportContactsDialog.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"
#include "tests/support/qt/CliProcess.h"
#include "tests/support/qt/ModalWatch.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include <memory>

using namespace qv;

namespace {

// This is the baseline every full undo must reproduce exactly. The second record carries "C" after
// the date where the others have a space, and is the grandmother's continuation line, which the
// delete test expects to go with her.
const std::string kDecember = test::CrLfLines({
    "B12051950 Grandmother",
    "B12051950Cand her sister",
    "B12052001 Tim",
    "S12051990 Snow in town",
});

} // namespace

class UndoTest : public QObject {
    Q_OBJECT
private slots:
    // Each test starts from new objects, so undo history and files never leak between tests.
    // confirmDelete is turned off so that the delete action runs without a prompt. The test waits
    // for the window to become active because the key clicks sent later only count if they reach
    // the focused window.
    void init() {
        data_ = std::make_unique<test::TempDir>();
        data_->Write("december.qrv", kDecember);
        data_->Write("remind.qrv", "");
        settings_ = std::make_unique<test::MemorySettings>();
        settings_->Set("Config", "QuorvDir", data_->Path());
        prompter_ = std::make_unique<test::ScriptedPrompter>(true);
        app_ = std::make_unique<CQuorvaneApp>(*settings_, *prompter_, clock_);
        QVERIFY(app_->InitInstance());
        app_->Display().confirmDelete = false;
        Frame().show();
        Frame().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Frame()));
        app_->View()->setFocus();
    }
    // The app is reset first, while its data folder still exists; settings_ and prompter_ are
    // replaced by the next init.
    void cleanup() {
        app_.reset();
        data_.reset();
    }

    void theEditMenuOffersUndoAndRedo() {
        // A separator is recorded as "-", so the comparison below also checks where the separator
        // sits.
        QStringList edit;
        for (QAction* action : Frame().findChild<QMenu*>("menuEdit")->actions())
            edit << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        // Only the first four entries are checked, so items after Copy may change freely.
        QCOMPARE(edit.mid(0, 4), (QStringList{"actionUndo", "actionRedo", "-", "actionCopy"}));
        QCOMPARE(Undo()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(Redo()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        // Nothing to take back at the start.
        QCOMPARE(Undo()->text(), QStringLiteral("&Undo"));
        QVERIFY(!Undo()->isEnabled());
        QVERIFY(!Redo()->isEnabled());
    }

    // Add, edit and delete are taken back in the opposite order, with Ctrl+Z, each restoring the
    // file byte for byte, and made again with Ctrl+Shift+Z; the menu names each step.
    void addEditAndDeleteAreUndoneAndRedoneInOrder() {
        // Add: a new birthday through the editor (nothing selected).
        app_->View()->moveCursor(QTextCursor::Start);
        // The cursor sits at the start with no selection, so RunEditor triggers New Item rather
        // than Edit Item.
        RunEditor([](CEntryEditorDlg& dialog) {
            QTest::keyClicks(dialog.TextBox(), QStringLiteral("Cousin Lee"));
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        });
        const std::string afterAdd = data_->Read("december.qrv");
        QVERIFY(afterAdd.find("Cousin Lee") != std::string::npos);
        // The undo label carries the entry's text, so a wrong step would show up here as well as
        // in the file.
        QCOMPARE(Undo()->text(), QStringLiteral("&Undo Add \"Cousin Lee\""));

        // Edit: Tim becomes Timothy.
        SelectLineWith(QStringLiteral("Tim"));
        RunEditor([](CEntryEditorDlg& dialog) {
            dialog.TextBox()->selectAll();
            QTest::keyClicks(dialog.TextBox(), QStringLiteral("Timothy"));
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        });
        const std::string afterEdit = data_->Read("december.qrv");
        QVERIFY(afterEdit.find("Timothy") != std::string::npos);
        QCOMPARE(Undo()->text(), QStringLiteral("&Undo Edit \"Tim\""));

        // Delete: the grandmother with her continuation line.
        SelectLineWith(QStringLiteral("Grandmother"));
        Frame().findChild<QAction*>("actionDeleteItem")->trigger();
        const std::string afterDelete = data_->Read("december.qrv");
        QVERIFY(afterDelete.find("Grandmother") == std::string::npos);
        QCOMPARE(Undo()->text(), QStringLiteral("&Undo Delete \"Grandmother\""));
        QVERIFY(!Redo()->isEnabled());

        // Each row is the state after one more Ctrl+Z. For example, the first press undoes the
        // delete, so the file equals afterEdit, Undo then names the edit and Redo names the
        // delete.
        const struct {
            std::string file;
            const char* undoText;
            const char* redoText;
        } back[] = {
            {afterEdit, "&Undo Edit \"Tim\"", "&Redo Delete \"Grandmother\""},
            {afterAdd, "&Undo Add \"Cousin Lee\"", "&Redo Edit \"Tim\""},
            {kDecember, "&Undo", "&Redo Add \"Cousin Lee\""},
        };
        // The keys are pressed in the day text, which has the keyboard focus.
        app_->View()->activateWindow();
        app_->View()->setFocus();
        // Focus can arrive only after pending events run, so QTRY_VERIFY polls instead of checking
        // once.
        QTRY_VERIFY(app_->View()->hasFocus());
        for (const auto& step : back) {
            QTest::keyClick(app_->View(), Qt::Key_Z, Qt::ControlModifier);
            // On failure, the message shows the current file and the prompter's last message,
            // which is where a refused undo would report.
            QVERIFY2(data_->Read("december.qrv") == step.file,
                     (data_->Read("december.qrv") + " | " +
                      (prompter_->messages.empty() ? std::string() : prompter_->messages.back()))
                         .c_str());
            QCOMPARE(Undo()->text(), QString::fromUtf8(step.undoText));
            QCOMPARE(Redo()->text(), QString::fromUtf8(step.redoText));
        }
        QVERIFY(!Undo()->isEnabled());
        // These checks show that the visible day text is refreshed along with the file.
        QVERIFY(app_->View()->toPlainText().contains(QStringLiteral("Grandmother")));
        QVERIFY(!app_->View()->toPlainText().contains(QStringLiteral("Cousin Lee")));

        // Redo replays in forward order, and each press must give back the exact bytes saved after
        // that step.
        for (const std::string& file : {afterAdd, afterEdit, afterDelete}) {
            QTest::keyClick(app_->View(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(data_->Read("december.qrv"), file);
        }
        QVERIFY(!Redo()->isEnabled());
        QVERIFY(!app_->View()->toPlainText().contains(QStringLiteral("Grandmother")));
        // No step, forward or back, may have shown a message.
        QVERIFY(prompter_->messages.empty());
    }

    // An import is one step: Undo takes every file it changed back at once.
    void anImportIsUndoneAsOneStep() {
        // The chooser and the preview runner stand in for the file dialog and the modal preview.
        // The runner clicks Import and reports whether the dialog was accepted.
        Frame().Exchange().SetContactsChooser(
            [] { return std::string(QUORVANE_TEST_DATA) + "/vcard/ten-birthdays.vcf"; });
        Frame().Exchange().SetPreviewRunner([](ImportContactsDialog& dialog) {
            dialog.show();
            QTest::mouseClick(dialog.findChild<QPushButton*>("importButton"), Qt::LeftButton);
            return dialog.result() == QDialog::Accepted;
        });
        Frame().findChild<QAction*>("actionImportBirthdays")->trigger();
        // The import writes to two files, so a single undo step has to cover both.
        QVERIFY(data_->Read("december.qrv").find("Grace Hopper") != std::string::npos);
        QVERIFY(data_->Read("august.qrv").find("Katherine Johnson") != std::string::npos);
        QCOMPARE(Undo()->text(), QStringLiteral("&Undo Import Birthdays"));

        Undo()->trigger();
        QCOMPARE(data_->Read("december.qrv"), kDecember);
        // A file the import made is left empty: no entry of it remains.
        QCOMPARE(data_->Read("august.qrv"), std::string());
        QCOMPARE(Redo()->text(), QStringLiteral("&Redo Import Birthdays"));
        QVERIFY(prompter_->messages.empty());
    }

    // The calendar import follows the same pattern as the contacts import, with the entry landing
    // in a file the import creates.
    void aCalendarImportIsUndoneAsOneStep() {
        Frame().CalendarImport().SetFileChooser(
            [] { return std::string(QUORVANE_TEST_DATA) + "/ical/march-birthday.ics"; });
        Frame().CalendarImport().SetPreviewRunner([](ImportCalendarDialog& dialog) {
            dialog.show();
            QTest::mouseClick(dialog.findChild<QPushButton*>("importButton"), Qt::LeftButton);
            return dialog.result() == QDialog::Accepted;
        });
        Frame().findChild<QAction*>("actionImportCalendar")->trigger();
        QVERIFY(data_->Read("march.qrv").find("Ada") != std::string::npos);
        QCOMPARE(Undo()->text(), QStringLiteral("&Undo Import Calendar"));

        Undo()->trigger();
        // After the undo, the created file is empty and the untouched file is still exactly the
        // baseline.
        QCOMPARE(data_->Read("march.qrv"), std::string());
        QCOMPARE(data_->Read("december.qrv"), kDecember);
        Redo()->trigger();
        QVERIFY(data_->Read("march.qrv").find("Ada") != std::string::npos);
        QVERIFY(prompter_->messages.empty());
    }

    // Another program (the real command-line tool) changed the file after the delete: the undo
    // is refused, naming the file, and nothing of the other change is lost.
    void anUndoOverSomeoneElsesChangeIsRefused() {
        SelectLineWith(QStringLiteral("Grandmother"));
        Frame().findChild<QAction*>("actionDeleteItem")->trigger();
        QCOMPARE(Undo()->text(), QStringLiteral("&Undo Delete \"Grandmother\""));

        test::TempDir home;
        QProcess cli;
        // The tool gets its own throwaway home folder and the data folder through --dir, so it
        // writes the same december.qrv as the app; the wait allows up to 20000 ms.
        test::StartCli(cli,
                       {"add", "birthday", "12/24/1999", "Nephew", "--dir",
                        QString::fromStdString(data_->Path())},
                       home);
        QVERIFY(cli.waitForFinished(20000));
        QCOMPARE(cli.exitCode(), 0);
        const std::string byTheTool = data_->Read("december.qrv");
        QVERIFY(byTheTool.find("Nephew") != std::string::npos);

        // The undo must leave the tool's version in place, show exactly one message and build it
        // through UndoHistory::ChangedSinceMessage with false.
        Undo()->trigger();
        QCOMPARE(data_->Read("december.qrv"), byTheTool);
        QCOMPARE(prompter_->messages.size(), std::size_t{1});
        QCOMPARE(prompter_->messages[0],
                 UndoHistory::ChangedSinceMessage(data_->File("december.qrv"), false));
        QVERIFY(prompter_->messages[0].find(data_->File("december.qrv")) != std::string::npos);
        // The step stays, should the user put the file back by hand.
        QCOMPARE(Undo()->text(), QStringLiteral("&Undo Delete \"Grandmother\""));
        // The refused undo must not leave a Temp.fil behind in the data folder.
        QVERIFY(!data_->Exists("Temp.fil"));
    }

private:
    // Actions are looked up by object name on every call, so the helpers always reach the live
    // frame of the current test.
    CMainFrame& Frame() { return *app_->MainFrame(); }
    QAction* Undo() { return Frame().findChild<QAction*>("actionUndo"); }
    QAction* Redo() { return Frame().findChild<QAction*>("actionRedo"); }

    // The watch is set up before the trigger, because the editor runs modally and the trigger
    // returns only after it closes. seen stays false if the editor never opened, and the final
    // check then fails the test.
    void RunEditor(std::function<void(CEntryEditorDlg&)> act) {
        bool seen = false;
        test::WhenModalOpens<CEntryEditorDlg>(std::move(act), &seen);
        Frame()
            .findChild<QAction*>(app_->View()->textCursor().hasSelection()
                                     ? QStringLiteral("actionEditItem")
                                     : QStringLiteral("actionNewItem"))
            ->trigger();
        QVERIFY(seen);
    }

    // The first line containing text, even as part of a longer line, is selected from its start to
    // its end, which puts RunEditor into edit mode and gives Delete Item its target. If no line
    // matches, the test fails.
    void SelectLineWith(const QString& text) {
        CQuorvaneView* view = app_->View();
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
            if (!block.text().contains(text))
                continue;
            QTextCursor cursor(block);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            view->setTextCursor(cursor);
            return;
        }
        QFAIL("no such line");
    }

    // The fixed date is 5 December, the month and day that every kDecember record carries.
    test::FixedClock clock_{{2026, 12, 5}};
    // These are held through pointers so init and cleanup can rebuild them for each test. Declared
    // last, app_ is also destroyed first when the object itself goes away.
    std::unique_ptr<test::TempDir> data_;
    std::unique_ptr<test::MemorySettings> settings_;
    std::unique_ptr<test::ScriptedPrompter> prompter_;
    std::unique_ptr<CQuorvaneApp> app_;
};

QTEST_MAIN(UndoTest)
#include "undo_test.moc"
