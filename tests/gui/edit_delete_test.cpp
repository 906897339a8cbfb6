/*
 * Drives the whole application through its Qt widgets to check editing, adding and deleting day
 * entries from start to finish. Before each case, init writes a September data file and an empty
 * reminder file into a temporary folder, points the in-memory settings at that folder, and starts
 * the app with a fixed clock and a scripted prompter; cleanup destroys the app before the folder.
 * A modal dialog is handled by a timer that must be armed before the action that opens it, because
 * that action returns only when the dialog closes. Each case checks the bytes on disk, the view's
 * text and selection, which actions are enabled, and what the prompter recorded.
 */
#include "app/qt/CMainFrame.h"
#include "app/qt/CQuorvaneApp.h"
#include "app/qt/DayCommands.h"
#include "controls/qt/CBarBitmapButton.h"
#include "dayview/DayDisplay.h"
#include "dayview/qt/CQuorvaneView.h"
#include "editor/EntryOperations.h"
#include "editor/qt/CEntryEditorDlg.h"
#include "navigation/qt/CQuorvBar.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"
#include "tests/support/qt/ModalWatch.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>

using namespace qv;

namespace {

// Lines end in CRLF. Each line holds a kind letter, the month, day and year as digits, then a
// space before a first line's text or C before a continuation line's text. The third line
// continues the Grandmother birthday, so those two lines make one entry, which several cases
// rewrite or remove as a whole.
const std::string kSeptember = test::CrLfLines({
    "B08151940 Uncle Bob",
    "B09011950 Grandmother",
    "B09011950Cand her sister",
    "B09012001 Tim",
    "S09011990 Snow in town",
});

// Acts on the entry editor as soon as it is open (it runs modally).
QTimer* WhenEditorOpens(std::function<void(CEntryEditorDlg&)> act, bool* seen) {
    // Returns the polling timer, so a case that expects no editor can delete it. The cases check
    // seen afterwards to prove the dialog really opened.
    return test::WhenModalOpens<CEntryEditorDlg>(std::move(act), seen);
}

// Answers the next message box with `button` once it is open, after handing it to `look`.
void WhenMessageBoxOpens(QMessageBox::StandardButton button,
                         std::function<void(QMessageBox&)> look = {}) {
    // Must be armed before the click that opens the box: the click does not return while the box's
    // event loop runs. look runs first, so it can read the text, icon and default button while the
    // box is still showing.
    test::WhenModalOpens<QMessageBox>([button, look](QMessageBox& box) {
        if (look)
            look(box);
        box.button(button)->click();
    });
}

// Selecting all and pressing Backspace clears the box through key events, so the box's filters and
// edit signals see the change as they would for a user, before the new text is typed.
void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

} // namespace

class EditDeleteTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh folder, settings, prompter and app for every case, so no case sees another case's
    // files or answers.
    void init() {
        data_ = std::make_unique<test::TempDir>();
        data_->Write("september.qrv", kSeptember);
        data_->Write("remind.qrv", "");
        settings_ = std::make_unique<test::MemorySettings>();
        // Points the app at the temporary folder, so it reads only the files written just above.
        settings_->Set("Config", "QuorvDir", data_->Path());
        prompter_ = std::make_unique<test::ScriptedPrompter>();
        app_ = std::make_unique<CQuorvaneApp>(*settings_, *prompter_, clock_);
        // View() is read only after InitInstance has succeeded.
        QVERIFY(app_->InitInstance());
        view_ = app_->View();
        // clock_ is fixed at 1 September 2025, so the first view shows the September entries.
        QVERIFY(view_->toPlainText().contains(QStringLiteral("Grandmother")));
    }
    // Tears down in reverse order of creation: the app goes before the folder it was pointed at.
    void cleanup() {
        app_.reset();
        data_.reset();
    }

    void editingABirthdayRewritesItAndSelectsTheNewText() {
        SelectLineWith(QStringLiteral("Grandmother"));
        QAction* edit = Frame().findChild<QAction*>("actionEditItem");
        QVERIFY(edit->isEnabled());

        bool seen = false;
        // Armed before trigger, because trigger returns only once the modal editor has closed.
        WhenEditorOpens(
            [](CEntryEditorDlg& dialog) {
                // The continuation line appears as a second line of the same entry in the box.
                QCOMPARE(dialog.TextBox()->toPlainText(),
                         QStringLiteral("Grandmother\nand her sister"));
                dialog.TextBox()->selectAll();
                QTest::keyClicks(dialog.TextBox(), QStringLiteral("Grandmother Ann"));
                QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
            },
            &seen);
        edit->trigger();
        QVERIFY(seen);

        // The two-line entry becomes one line, in its old place among the others.
        QCOMPARE(data_->Read("september.qrv"), test::CrLfLines({
                                                   "B08151940 Uncle Bob",
                                                   "B09011950 Grandmother Ann",
                                                   "B09012001 Tim",
                                                   "S09011990 Snow in town",
                                               }));
        // After the rewrite the view selects the entry's new text.
        QCOMPARE(view_->textCursor().selectedText(), QStringLiteral("Grandmother Ann"));
        QVERIFY(edit->isEnabled()); // the new selection keeps the commands on
        QVERIFY(prompter_->messages.empty());
        // Temp.fil is the scratch file used while rewriting, and it must be gone afterwards.
        QVERIFY(!data_->Exists("Temp.fil"));
    }

    void altEAndTheBarButtonOpenTheEditorForANewEntry() {
        // Nothing selected: a new birthday on the displayed day. Declining the new month's
        // file (asked over the editor) keeps the editor open; cancelling it then ends with the
        // bar's error message.
        bool seen = false;
        bool stayedOpen = false;
        WhenEditorOpens(
            [&stayedOpen](CEntryEditorDlg& dialog) {
                QCOMPARE(dialog.TextBox()->toPlainText(), QString());
                QCOMPARE(dialog.BoxWidget(EntryEditorForm::Box::BirthdayMonth)->text(),
                         QStringLiteral("9"));
                // Month 10 moves the entry to October, and october.qrv does not exist, so OK asks
                // whether to create it.
                Retype(dialog.BoxWidget(EntryEditorForm::Box::BirthdayMonth), QStringLiteral("10"));
                QTest::keyClicks(dialog.TextBox(), QStringLiteral("Ann"));
                WhenMessageBoxOpens(QMessageBox::No);
                QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
                // Read right after OK returns, while the editor's own loop is still running, to
                // show that declining left the editor open with the typed text.
                stayedOpen = dialog.isVisible() && dialog.TextBox()->toPlainText() == "Ann";
                QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
            },
            &seen);
        view_->setFocus();
        // Alt+E on the view opens the editor for a new entry, since nothing is selected.
        QTest::keyClick(view_, Qt::Key_E, Qt::AltModifier);
        QVERIFY(seen);
        QVERIFY(stayedOpen);
        QVERIFY(!data_->Exists("october.qrv"));
        QVERIFY(!data_->Exists("Temp.fil"));
        QCOMPARE(prompter_->messages, std::vector<std::string>{"No changes made due to error."});

        seen = false;
        WhenEditorOpens(
            [](CEntryEditorDlg& dialog) {
                QTest::keyClicks(dialog.TextBox(), QStringLiteral("Ann"));
                QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
            },
            &seen);
        // The second round uses the bar's newOrEdit button. The month stays 9, so no new file is
        // asked for.
        auto* button = Frame().QuorvBar()->findChild<CBarBitmapButton*>("newOrEdit");
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(seen);
        // The year 2025 comes from the clock's date, which the new entry took as its default.
        QVERIFY(data_->Read("september.qrv").find("B09012025 Ann\r\n") != std::string::npos);
        // The bracket holds the years since the stored year: 2025 minus 2025 gives [0], as 2025
        // minus 2001 gives [24] for Tim.
        QVERIFY(view_->toPlainText().contains(QStringLiteral("[0]  Ann")));
    }

    void deleteAsksAndRemovesTheEntry() {
        QAction* remove = Frame().findChild<QAction*>("actionDeleteItem");
        SelectLineWith(QStringLiteral("Grandmother"));
        // The prompter uses one answer for each question; false declines.
        prompter_->answers = {false};
        remove->trigger();
        // The question names the kind, the entry's first-line text, and the date as month/day.
        QCOMPARE(prompter_->questions,
                 std::vector<std::string>{"Delete the birthday \"Grandmother\" of 09/01?"});
        // Every delete question is asked with No as the default.
        QCOMPARE(prompter_->defaultNoQuestions, prompter_->questions);
        // After declining, the file is unchanged byte for byte.
        QCOMPARE(data_->Read("september.qrv"), kSeptember);

        // Yes, through the view's pop-up menu.
        prompter_->answers = {true};
        // Emitting the signal opens the pop-up without a real right click.
        emit view_->customContextMenuRequested(QPoint(5, 5));
        QMenu* popup = Commands().PopupMenu();
        QTRY_VERIFY(popup->isVisible());
        // The pop-up holds the frame's own action, so triggering it after the menu is hidden runs
        // the same command.
        QCOMPARE(popup->actions().last(), remove); // the menu's own action
        QVERIFY(remove->isEnabled());
        popup->hide();
        remove->trigger();
        // Only one new question was asked, and the true answer was used for it.
        QCOMPARE(prompter_->questions.size(), 2u);
        // The continuation line goes together with its entry.
        QCOMPARE(data_->Read("september.qrv"), test::CrLfLines({
                                                   "B08151940 Uncle Bob",
                                                   "B09012001 Tim",
                                                   "S09011990 Snow in town",
                                               }));
        // The view is refreshed after the delete, so the entry no longer shows.
        QVERIFY(!view_->toPlainText().contains(QStringLiteral("Grandmother")));
        QVERIFY(prompter_->messages.empty());

        // With the question switched off the entry goes at once.
        app_->Display().confirmDelete = false;
        SelectLineWith(QStringLiteral("Snow in town"));
        remove->trigger();
        // Still two questions: none was asked this time.
        QCOMPARE(prompter_->questions.size(), 2u);
        QCOMPARE(data_->Read("september.qrv"),
                 test::CrLfLines({"B08151940 Uncle Bob", "B09012001 Tim"}));
    }

    // OK without a change writes nothing: a rewrite would move a reminder to the top of its
    // file and a weekday event among the events of its day, and leave a step to undo.
    void anUnchangedOkWritesNothing() {
        // The September reminder has a continuation line and comes after New year. A rewrite would
        // move it to the top, as the final check of this case shows.
        const std::string reminders = test::CrLfLines({
            "R0101     New year",
            "R09010930 Reminder all September",
            "R09010930CSecond line of September reminder",
        });
        data_->Write("remind.qrv", reminders);
        const std::string september = kSeptember + test::CrLfLines({"S0901    2Church bazaar"});
        data_->Write("september.qrv", september);
        // The result must be true before the cases below run on the reloaded display.
        QVERIFY(Frame().QuorvBar()->Model().OnTodaysDate()); // read the new files
        // Comparing inode numbers before and after shows whether a file was replaced, which equal
        // bytes alone would not. A failed stat gives 0.
        const auto inode = [this](const char* name) {
            struct stat info {};
            return ::stat(data_->File(name).c_str(), &info) == 0 ? info.st_ino : ino_t{0};
        };
        const ino_t remindFile = inode("remind.qrv");
        const ino_t septemberFile = inode("september.qrv");

        // Each case gives a display line to select and the text the editor must show for it. The
        // reminder and the birthday both carry a continuation line.
        const struct {
            const char* line;
            QString shown;
        } cases[] = {
            {"Reminder all September",
             QStringLiteral("Reminder all September\nSecond line of September reminder")},
            {"Church bazaar", QStringLiteral("Church bazaar")},
            {"Grandmother", QStringLiteral("Grandmother\nand her sister")},
        };
        for (const auto& c : cases) {
            SelectLineWith(QString::fromLatin1(c.line));
            bool seen = false;
            QString shown;
            WhenEditorOpens(
                [&shown](CEntryEditorDlg& dialog) {
                    shown = dialog.TextBox()->toPlainText();
                    // A narrow box wraps the lines on the screen; that changes nothing stored.
                    dialog.TextBox()->setFixedWidth(90);
                    QTest::qWait(20);
                    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
                },
                &seen);
            Frame().findChild<QAction*>("actionEditItem")->trigger();
            // The line's text names the failing case.
            QVERIFY2(seen, c.line);
            QCOMPARE(shown, c.shown);
        }
        QCOMPARE(data_->Read("remind.qrv"), reminders);
        QCOMPARE(data_->Read("september.qrv"), september);
        // The inode numbers are unchanged, so neither file was replaced.
        QCOMPARE(inode("remind.qrv"), remindFile);
        QCOMPARE(inode("september.qrv"), septemberFile);
        // No undo step was recorded.
        QVERIFY(!Frame().findChild<QAction*>("actionUndo")->isEnabled());
        QVERIFY(prompter_->messages.empty());

        // A change is written, and is a step to undo.
        SelectLineWith(QStringLiteral("Reminder all September"));
        bool seen = false;
        WhenEditorOpens(
            [](CEntryEditorDlg& dialog) {
                dialog.TextBox()->moveCursor(QTextCursor::End);
                QTest::keyClicks(dialog.TextBox(), QStringLiteral("!"));
                QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
            },
            &seen);
        Frame().findChild<QAction*>("actionEditItem")->trigger();
        QVERIFY(seen);
        // The changed reminder now comes first and New year last. A rewrite reorders the file,
        // which is why an unchanged OK must skip it.
        QCOMPARE(data_->Read("remind.qrv"),
                 test::CrLfLines({"R09010930 Reminder all September",
                                  "R09010930CSecond line of September reminder!",
                                  "R0101     New year"}));
        QVERIFY(Frame().findChild<QAction*>("actionUndo")->isEnabled());
    }

    void theEditorsDeleteAsksWithNoAsTheDefault() {
        SelectLineWith(QStringLiteral("Grandmother"));
        bool seen = false;
        QString question;
        bool noIsDefault = false;
        bool stayedOpen = false;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        WhenEditorOpens(
            [&](CEntryEditorDlg& dialog) {
                // Armed inside the editor's callback, because this box opens from the editor's
                // Delete button while the editor itself is modal.
                WhenMessageBoxOpens(QMessageBox::No, [&](QMessageBox& box) {
                    question = box.text();
                    icon = box.icon();
                    noIsDefault = box.defaultButton() == box.button(QMessageBox::No);
                });
                QTest::mouseClick(dialog.DeleteButton(), Qt::LeftButton);
                // Answering No leaves the editor open.
                stayedOpen = dialog.isVisible();
                // The second round answers Yes. The editor then closes and the entry, with its
                // continuation line, is removed.
                WhenMessageBoxOpens(QMessageBox::Yes);
                QTest::mouseClick(dialog.DeleteButton(), Qt::LeftButton);
            },
            &seen);
        Frame().findChild<QAction*>("actionEditItem")->trigger();
        QVERIFY(seen);
        QCOMPARE(question, QStringLiteral("Delete the birthday \"Grandmother\" of 09/01?"));
        QCOMPARE(icon, QMessageBox::Question); // a question, not an error
        QVERIFY(noIsDefault);
        QVERIFY(stayedOpen);
        QCOMPARE(data_->Read("september.qrv"), test::CrLfLines({
                                                   "B08151940 Uncle Bob",
                                                   "B09012001 Tim",
                                                   "S09011990 Snow in town",
                                               }));
    }

    // A birthday stored without a year shows an empty year box (not "0"), and OK keeps it
    // without a year.
    void aYearlessBirthdayShowsAnEmptyYearBox() {
        // A year of 0000 stands for a birthday stored without a year.
        data_->Write("september.qrv", test::CrLfLines({"B09010000 Aunt May"}));
        QVERIFY(Frame().QuorvBar()->Model().OnTodaysDate());
        SelectLineWith(QStringLiteral("Aunt May"));
        bool seen = false;
        // Starts with text, so a box that was never read cannot pass as empty.
        QString year = QStringLiteral("unread");
        WhenEditorOpens(
            [&year](CEntryEditorDlg& dialog) {
                year = dialog.BoxWidget(EntryEditorForm::Box::BirthdayYear)->text();
                QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
            },
            &seen);
        Frame().findChild<QAction*>("actionEditItem")->trigger();
        QVERIFY(seen);
        QCOMPARE(year, QString());
        // OK without a change keeps the zero year as it was stored.
        QCOMPARE(data_->Read("september.qrv"), test::CrLfLines({"B09010000 Aunt May"}));
        QVERIFY(prompter_->messages.empty());
    }

    void aFailedWriteKeepsTheEditorOpenWithTheText() {
        // A folder where the scratch file belongs makes every rewrite fail.
        std::filesystem::create_directories(data_->File("Temp.fil/in the way"));
        SelectLineWith(QStringLiteral("Tim"));
        bool seen = false;
        QString message;
        bool stayedOpen = false;
        QString kept;
        WhenEditorOpens(
            [&](CEntryEditorDlg& dialog) {
                dialog.TextBox()->selectAll();
                QTest::keyClicks(dialog.TextBox(), QStringLiteral("Timothy"));
                // Armed before OK, since the error box opens from inside the OK click.
                WhenMessageBoxOpens(QMessageBox::Ok,
                                    [&](QMessageBox& box) { message = box.text(); });
                QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
                // Read after the failed OK returns: the editor must still be showing with the
                // typed text.
                stayedOpen = dialog.isVisible();
                kept = dialog.TextBox()->toPlainText();
                // The folder is gone: OK again stores the text.
                std::filesystem::remove_all(data_->File("Temp.fil"));
                QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
            },
            &seen);
        Frame().findChild<QAction*>("actionEditItem")->trigger();
        QVERIFY(seen);
        QVERIFY(stayedOpen);
        QCOMPARE(kept, QStringLiteral("Timothy"));
        QVERIFY2(message.startsWith(QStringLiteral("Unable to save")), qPrintable(message));
        QVERIFY(data_->Read("september.qrv").find("B09012001 Timothy\r\n") != std::string::npos);
        QVERIFY(prompter_->messages.empty()); // nothing more after the editor closed
    }

    // Delete Item that cannot rewrite the file says which file and why, as the editor's OK does.
    void aFailedDeleteNamesTheFileAndTheReason() {
        std::filesystem::create_directories(data_->File("Temp.fil/in the way"));
        // The same text must appear in the editor's error box and after the delete's own error
        // line.
        const std::string reason =
            "Unable to save " + data_->File("september.qrv") + ": it is a folder, not a file.";
        SelectLineWith(QStringLiteral("Tim"));
        bool seen = false;
        QString okMessage;
        WhenEditorOpens(
            [&](CEntryEditorDlg& dialog) {
                QTest::keyClicks(dialog.TextBox(), QStringLiteral("othy"));
                WhenMessageBoxOpens(QMessageBox::Ok,
                                    [&](QMessageBox& box) { okMessage = box.text(); });
                QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
                // reject closes the editor without a second try, because the folder still blocks
                // every write.
                dialog.reject();
            },
            &seen);
        Frame().findChild<QAction*>("actionEditItem")->trigger();
        QVERIFY(seen);
        QCOMPARE(okMessage.toStdString(), reason);

        app_->Display().confirmDelete = false;
        SelectLineWith(QStringLiteral("Tim"));
        // Cleared so that only the delete's messages are compared.
        prompter_->messages.clear();
        Frame().findChild<QAction*>("actionDeleteItem")->trigger();
        QCOMPARE(prompter_->messages,
                 std::vector<std::string>{"No changes made due to error.\n" + reason});
        // The failed delete leaves the file exactly as it was.
        QCOMPARE(data_->Read("september.qrv"), kSeptember);
    }

    void editAndDeleteNeedASelection() {
        QAction* edit = Frame().findChild<QAction*>("actionEditItem");
        QAction* remove = Frame().findChild<QAction*>("actionDeleteItem");
        // Right after start no line is selected, so Edit and Delete are off. Commands not tied to
        // a selection stay on.
        QVERIFY(!edit->isEnabled());
        QVERIFY(!remove->isEnabled());
        QVERIFY(Frame().findChild<QAction*>("actionNewItem")->isEnabled());
        QVERIFY(Frame().findChild<QAction*>("actionPrint")->isEnabled());
        QVERIFY(Frame().findChild<QAction*>("actionSendToFile")->isEnabled());

        emit view_->customContextMenuRequested(QPoint(5, 5));
        QMenu* popup = Commands().PopupMenu();
        QTRY_VERIFY(popup->isVisible());
        QAction* copy = Frame().findChild<QAction*>("actionCopy");
        QStringList names;
        for (QAction* action : popup->actions())
            names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        // The pop-up order is Copy, a separator, Edit, then Delete.
        QCOMPARE(names, (QStringList{"actionCopy", "-", "actionEditItem", "actionDeleteItem"}));
        // With no selection, every action in the pop-up is disabled.
        for (QAction* action : popup->actions())
            QVERIFY(action->isSeparator() || !action->isEnabled());
        popup->hide();

        SelectLineWith(QStringLiteral("Tim"));
        QVERIFY(edit->isEnabled());
        QVERIFY(remove->isEnabled());
        QVERIFY(copy->isEnabled());
        copy->trigger();
        // Copy takes the selected line as it is shown: the year heading, a tab, and the age in
        // brackets.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("In 2001:\t[24]  Tim"));

        // Moving the cursor drops the selection, which turns the three actions off again.
        view_->moveCursor(QTextCursor::Start);
        QVERIFY(!edit->isEnabled());
        QVERIFY(!remove->isEnabled());
        QVERIFY(!copy->isEnabled());
    }

    void aContinuationLineIsRefused() {
        SelectLineWith(QStringLiteral("and her sister"));
        bool seen = false;
        // The timer is kept so it can be deleted afterwards, because the editor must not open at
        // all.
        QTimer* poll = WhenEditorOpens([](CEntryEditorDlg& dialog) { dialog.reject(); }, &seen);
        Frame().findChild<QAction*>("actionEditItem")->trigger();
        // Deleted so a timer still waiting cannot catch a dialog opened later in the run.
        delete poll;
        QVERIFY(!seen);
        // Selecting only a continuation line is refused with a message instead of the editor.
        QCOMPARE(prompter_->messages,
                 std::vector<std::string>{EntryOperations::kSelectWholeLineText});
    }

    void aLegacyEntryIsEditedAndDeletedLeavingEveryOtherByte() {
        // The original platform's Windows-1252 lines next to UTF-8 ones.
        const std::string renee = "B09011950 Ren\xE9"
                                  "e";
        const std::string cafe = "B09011950CCaf\xE9 owner";
        const std::string zoe = "B09012001 Zo\xC3\xAB";
        const std::string price = "S09011990 Price \x80"
                                  "5 \x81";
        data_->Write("september.qrv",
                     test::CrLfLines({"B08151940 Uncle Bob", renee, cafe, zoe, price}));
        // Shows 1 September 2025 again, so the rewritten file is read.
        QVERIFY(ShowDay(app_->Document(), {2025, 9, 1}));
        // The legacy-encoded line is shown decoded.
        QVERIFY(view_->toPlainText().contains(QStringLiteral("In 1950:\t[75]  Ren\u00E9e")));

        SelectLineWith(QStringLiteral("Ren\u00E9e"));
        bool seen = false;
        WhenEditorOpens(
            [](CEntryEditorDlg& dialog) {
                // One stored line on each line of the box.
                QCOMPARE(dialog.TextBox()->toPlainText(),
                         QStringLiteral("Ren\u00E9e\nCaf\u00E9 owner"));
                // The decoded text goes back with the typed addition.
                dialog.TextBox()->moveCursor(QTextCursor::End);
                QTest::keyClicks(dialog.TextBox(), QStringLiteral(" Dubois"));
                QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
            },
            &seen);
        Frame().findChild<QAction*>("actionEditItem")->trigger();
        QVERIFY(seen);
        // Only the edited entry's two lines come back in UTF-8; the other two lines keep their
        // bytes as they were.
        QCOMPARE(data_->Read("september.qrv"),
                 test::CrLfLines({"B08151940 Uncle Bob",
                                  "B09011950 Ren\xC3\xA9"
                                  "e",
                                  "B09011950CCaf\xC3\xA9 owner Dubois", zoe, price}));
        // The edited entry is selected, its continuation line under it.
        QCOMPARE(view_->textCursor().selectedText(),
                 QStringLiteral("Ren\u00E9e\u2029\t\tCaf\u00E9 owner Dubois"));

        app_->Display().confirmDelete = false;
        // The view shows the legacy line decoded, and selecting it by that text deletes the
        // matching stored line.
        SelectLineWith(QStringLiteral("Price \u20AC5"));
        Frame().findChild<QAction*>("actionDeleteItem")->trigger();
        // Only that line is removed; every other byte is left untouched.
        QCOMPARE(data_->Read("september.qrv"),
                 test::CrLfLines({"B08151940 Uncle Bob",
                                  "B09011950 Ren\xC3\xA9"
                                  "e",
                                  "B09011950CCaf\xC3\xA9 owner Dubois", zoe}));
        QVERIFY(prompter_->messages.empty());
    }

private:
    // Dereferenced without a check, so it is valid only after init's InitInstance has succeeded.
    CMainFrame& Frame() { return *app_->MainFrame(); }
    DayCommands& Commands() { return *Frame().Commands(); }

    // Selects the whole display line holding `text`, as the user would with the mouse.
    void SelectLineWith(const QString& text) {
        // Walks the view's text blocks in order and stops at the first one containing text, so
        // when two lines share the text, the earlier one is chosen.
        for (QTextBlock block = view_->document()->begin(); block.isValid(); block = block.next()) {
            if (!block.text().contains(text))
                continue;
            // The cursor is anchored at the block's start and extended to its end, which selects
            // the whole line. Setting it on the view makes the selection the view's own, and that
            // enables the entry commands.
            QTextCursor cursor(block);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            view_->setTextCursor(cursor);
            return;
        }
        // Reached only when no block contains the text.
        QFAIL("no such line");
    }

    // The same date for every case, so ages and the default month do not depend on the real date.
    test::FixedClock clock_{{2025, 9, 1}};
    std::unique_ptr<test::TempDir> data_;
    std::unique_ptr<test::MemorySettings> settings_;
    std::unique_ptr<test::ScriptedPrompter> prompter_;
    std::unique_ptr<CQuorvaneApp> app_;
    // Set in init from app_->View() and used only while app_ is alive.
    CQuorvaneView* view_ = nullptr;
};

QTEST_MAIN(EditDeleteTest)
#include "edit_delete_test.moc"
