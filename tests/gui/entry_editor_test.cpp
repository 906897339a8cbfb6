/*
 * Tests the entry editor dialog on its own, without the main window. An EditorSession builds a
 * form on a temporary data folder, with a scripted prompter and a clock fixed at 12 December 2026.
 * Each case sets the form's fields before opening the dialog, then works the controls with
 * simulated keys and clicks. The cases check how controls lock and unlock for each kind, how typed
 * values are checked, what Apply writes at once and what OK leaves for the caller, the delete
 * question, and how the text box's lines are collected.
 */
#include "editor/qt/CEntryEditorDlg.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <optional>

using namespace qv;
using Box = EntryEditorForm::Box;
using Check = EntryEditorForm::Check;
using List = EntryEditorForm::List;

namespace {

// A new birthday on 5 March 1998, as the day view opens the editor.
void FillNew(EntryEditorForm& form) {
    // All four day and month pairs are set to 5 March, so whichever kind is chosen, its boxes show
    // the same date. The event year 1998 is what the event kind shows.
    auto& f = form.fields;
    f.kind = EntryKind::Birthday;
    f.birthdayDay = f.eventDay = f.startDay = f.untilDay = 5;
    f.birthdayMonth = f.eventMonth = f.startMonth = f.untilMonth = 3;
    f.birthdayYear = f.eventYear = 1998;
}

// Clears the box through key events before typing, so the box's digit filter acts on every key.
void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// One editor session as the day view starts it: a new birthday on 5 March 1998 in a data folder
// of its own, on 12 December 2026. A case sets up the folder and the form, then opens the dialog.
struct EditorSession {
    // Every session starts as a new birthday; cases then change fields before calling a Show
    // method.
    EditorSession() { FillNew(form); }

    // Opens the dialog on the form as it is now; tells whether it came on screen.
    bool ShowExposed() {
        Open();
        // Returns false if the window never appears within the wait's timeout.
        return QTest::qWaitForWindowExposed(&*dialog);
    }
    // As ShowExposed, and waits for the dialog to hold the keyboard focus.
    bool ShowActive() {
        Open();
        // Activated first, so that key events and focus checks reach the dialog.
        dialog->activateWindow();
        return QTest::qWaitForWindowActive(&*dialog);
    }

    test::TempDir dir;
    test::ScriptedPrompter prompter;
    test::FixedClock clock{{2026, 12, 12}};
    // Built after dir, prompter and clock, which it takes as arguments.
    EntryEditorForm form{DataDirectory(dir.Path()), prompter, clock};
    std::optional<CEntryEditorDlg> dialog; // last: it goes before the form it edits

private:
    void Open() {
        // emplace destroys any dialog already held before it builds the new one.
        dialog.emplace(form, prompter);
        dialog->show();
    }
};

// Saves a picture of the dialog when QUORVANE_SCREENSHOTS names a folder.
void Snapshot(QWidget& widget, const char* name) {
    // Does nothing when the variable is unset or empty.
    const QByteArray folder = qgetenv("QUORVANE_SCREENSHOTS");
    if (!folder.isEmpty())
        widget.grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

} // namespace

class EntryEditorTest : public QObject {
    Q_OBJECT

private slots:
    void showsEveryControlLaidOutForTheKind() {
        EditorSession editor;
        editor.form.fields.entryText = "Grandmother";
        QVERIFY(editor.ShowExposed());
        CEntryEditorDlg& dialog = *editor.dialog;
        Snapshot(dialog, "entry-editor-birthday");

        QCOMPARE(dialog.windowTitle(), QStringLiteral("Quorvane Editor"));
        QCOMPARE(dialog.TextBox()->toPlainText(), QStringLiteral("Grandmother"));
        // Button 0 is the birthday kind, matching FillNew.
        QVERIFY(dialog.KindButton(0)->isChecked());
        QCOMPARE(dialog.BoxWidget(Box::BirthdayYear)->text(), QStringLiteral("1998"));
        QCOMPARE(dialog.BoxWidget(Box::BirthdayYear)->maxLength(), 4);
        QCOMPARE(dialog.BoxWidget(Box::BirthdayDay)->maxLength(), 2);
        QVERIFY(!dialog.BoxWidget(Box::BirthdayDay)->isReadOnly());
        // Boxes that belong to another kind are read-only and shown empty.
        QVERIFY(dialog.BoxWidget(Box::EventDay)->isReadOnly());
        QCOMPARE(dialog.BoxWidget(Box::EventDay)->text(), QString());
        QVERIFY(!dialog.CheckWidget(Check::EventOnlyOn)->isEnabled());
        QVERIFY(!dialog.DeleteButton()->isEnabled()); // nothing to delete in a new entry
        QVERIFY(dialog.OkButton()->isDefault());

        QStringList eventDays;
        for (int i = 0; i < dialog.ListWidget(List::EventWeekday)->count(); ++i)
            eventDays << dialog.ListWidget(List::EventWeekday)->itemText(i);
        // The event list starts with TODAY before the weekdays; the reminder list holds only the
        // seven days, starting at SUN.
        QCOMPARE(eventDays,
                 QStringList({"TODAY", "SUN.", "MON.", "TUES.", "WED.", "THURS.", "FRI.", "SAT."}));
        QCOMPARE(dialog.ListWidget(List::ReminderWeekday)->count(), 7);
        QCOMPARE(dialog.ListWidget(List::ReminderWeekday)->itemText(0), QStringLiteral("SUN."));

        // Digits only.
        QLineEdit* day = dialog.BoxWidget(Box::BirthdayDay);
        Retype(day, "x7y");
        // Non-digit keys are dropped, so typing x7y leaves 7.
        QCOMPARE(day->text(), QStringLiteral("7"));

        // Switching the kind and back refills the boxes from the fields.
        dialog.KindButton(1)->click();
        QVERIFY(dialog.BoxWidget(Box::BirthdayDay)->isReadOnly());
        QCOMPARE(dialog.BoxWidget(Box::BirthdayDay)->text(), QString());
        QCOMPARE(dialog.BoxWidget(Box::EventYear)->text(), QStringLiteral("1998"));
        // EventOnlyOn enables the weekday list and locks the year box, which is then shown empty.
        dialog.CheckWidget(Check::EventOnlyOn)->click();
        QVERIFY(dialog.ListWidget(List::EventWeekday)->isEnabled());
        QVERIFY(dialog.BoxWidget(Box::EventYear)->isReadOnly());
        QCOMPARE(dialog.BoxWidget(Box::EventYear)->text(), QString());
        Snapshot(dialog, "entry-editor-event");
        dialog.KindButton(0)->click();
        // The typed 7 was never written to the fields, so switching back refills the day box with
        // 5.
        QCOMPARE(dialog.BoxWidget(Box::BirthdayDay)->text(), QStringLiteral("5"));

        // The reminder's check boxes.
        dialog.KindButton(2)->click();
        QVERIFY(dialog.CheckWidget(Check::DisplayUntil)->isEnabled());
        QVERIFY(dialog.BoxWidget(Box::UntilDay)->isReadOnly());
        dialog.CheckWidget(Check::DisplayUntil)->click();
        QVERIFY(!dialog.BoxWidget(Box::UntilDay)->isReadOnly());
        // AnyMonth clears DisplayUntil as well as disabling it, so it is still unchecked after
        // AnyMonth is turned off again.
        dialog.CheckWidget(Check::AnyMonth)->click();
        QVERIFY(!dialog.CheckWidget(Check::DisplayUntil)->isChecked());
        QVERIFY(!dialog.CheckWidget(Check::DisplayUntil)->isEnabled());
        QVERIFY(dialog.BoxWidget(Box::StartDay)->isReadOnly());
        QVERIFY(!dialog.BoxWidget(Box::ToDay)->isReadOnly());
        dialog.CheckWidget(Check::ReminderOnlyOn)->click();
        QVERIFY(dialog.ListWidget(List::ReminderWeekday)->isEnabled());
        Snapshot(dialog, "entry-editor-reminder");
        dialog.CheckWidget(Check::AnyMonth)->click();
        QVERIFY(dialog.CheckWidget(Check::DisplayUntil)->isEnabled());
        QVERIFY(!dialog.CheckWidget(Check::DisplayUntil)->isChecked());
        QVERIFY(!dialog.BoxWidget(Box::StartDay)->isReadOnly());
    }

    void tabPassesOverLockedBoxes() {
        EditorSession editor;
        QVERIFY(editor.ShowActive());
        CEntryEditorDlg& dialog = *editor.dialog;
        for (const int kind : {0, 1, 2}) {
            dialog.KindButton(kind)->click();
            QSet<QWidget*> visited;
            // Focus starts on the kind button with a Tab reason, as if it had been reached by Tab.
            dialog.KindButton(kind)->setFocus(Qt::TabFocusReason);
            // The check relies on 60 presses going all the way round the dialog's tab chain at
            // least once.
            for (int i = 0; i < 60; ++i) {
                QWidget* focused = QApplication::focusWidget();
                QVERIFY(focused != nullptr);
                visited.insert(focused);
                QTest::keyClick(focused, Qt::Key_Tab);
            }
            int openBoxes = 0;
            // A read-only box must never take Tab focus, and an open box must. Each kind has at
            // least one open box.
            for (int i = 0; i < EntryEditorForm::kBoxCount; ++i) {
                QLineEdit* box = dialog.BoxWidget(static_cast<Box>(i));
                if (box->isReadOnly()) {
                    QVERIFY2(!visited.contains(box), qPrintable(box->objectName()));
                } else {
                    ++openBoxes;
                    QVERIFY2(visited.contains(box), qPrintable(box->objectName()));
                }
            }
            QVERIFY(openBoxes > 0);
        }
    }

    void applyWritesAtOnceAndOkWritesNothingMore() {
        EditorSession editor;
        // The month files exist, so Apply can write without asking to create them.
        editor.dir.Write("march.qrv", "");
        editor.dir.Write("december.qrv", "");
        QVERIFY(editor.ShowExposed());
        CEntryEditorDlg& dialog = *editor.dialog;

        QTest::keyClicks(dialog.TextBox(), "Grandmother");
        QTest::keyClick(dialog.TextBox(), Qt::Key_Return);
        QTest::keyClicks(dialog.TextBox(), "and her sister");
        dialog.ApplyButton()->click();
        // Both lines carry 03051998 from FillNew; the second is marked C as a continuation line.
        QCOMPARE(QString::fromStdString(editor.dir.Read("march.qrv")),
                 QStringLiteral("B03051998 Grandmother\r\nB03051998Cand her sister\r\n"));
        QVERIFY(dialog.isVisible());
        QVERIFY(editor.form.Applied());
        QCOMPARE(dialog.TextBox()->toPlainText(), QString());
        // After Apply the form restarts as a new entry on today's date from the clock, so the
        // month box shows 12.
        QCOMPARE(dialog.BoxWidget(Box::BirthdayMonth)->text(), QStringLiteral("12"));

        QCOMPARE(dialog.StatusLabel()->text(), QStringLiteral("Saved."));

        // Typing after Apply clears the flag; an empty text is refused with the focus on the box.
        QTest::keyClicks(dialog.TextBox(), "x");
        // Any typing after Apply clears the Applied flag.
        QVERIFY(!editor.form.Applied());
        dialog.TextBox()->clear();
        // Focus is moved away, so the refusal must bring it back to the text box.
        dialog.BoxWidget(Box::BirthdayDay)->setFocus();
        dialog.ApplyButton()->click();
        QVERIFY(!editor.form.Applied());
        QCOMPARE(editor.prompter.messages,
                 std::vector<std::string>{EntryEditorForm::kEmptyTextMessage});
        QCOMPARE(dialog.focusWidget(), dialog.TextBox());
        // The refused Apply wrote nothing to December.
        QVERIFY(!editor.dir.Exists("december.qrv") || editor.dir.Read("december.qrv").empty());
        QTest::keyClicks(dialog.TextBox(), "Dec");
        dialog.ApplyButton()->click();
        QVERIFY(editor.form.Applied());
        // March still holds only its two lines.
        QCOMPARE(QString::fromStdString(editor.dir.Read("march.qrv")).count("\r\n"), 2);
        QCOMPARE(QString::fromStdString(editor.dir.Read("december.qrv")),
                 QStringLiteral("B12122026 Dec\r\n"));

        // OK after a successful Apply writes nothing more. Applied stays true so the caller knows
        // the entry is already stored.
        dialog.OkButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(editor.form.Applied()); // the caller writes nothing more
        QCOMPARE(QString::fromStdString(editor.dir.Read("december.qrv")),
                 QStringLiteral("B12122026 Dec\r\n"));
        // The only message so far is the empty-text refusal.
        QCOMPARE(editor.prompter.messages.size(), 1u);
    }

    void refusedValuesKeepTheDialogOpenWithTheFocusOnTheBox() {
        EditorSession editor;
        QVERIFY(editor.ShowExposed());
        CEntryEditorDlg& dialog = *editor.dialog;

        QTest::keyClicks(dialog.TextBox(), "Someone");
        Retype(dialog.BoxWidget(Box::BirthdayMonth), "13");
        // Focus is on the text box, so the refusal has to move it to the month box.
        dialog.TextBox()->setFocus();
        dialog.OkButton()->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(editor.prompter.messages.back(),
                 std::string("Please enter an integer between 1 and 12."));
        QCOMPARE(dialog.focusWidget(), dialog.BoxWidget(Box::BirthdayMonth));
        QCOMPARE(dialog.BoxWidget(Box::EventDay)->text(), QString()); // locked boxes stay empty

        // An any-month reminder takes a to-day of 45.
        dialog.KindButton(2)->click();
        dialog.CheckWidget(Check::AnyMonth)->click();
        Retype(dialog.BoxWidget(Box::FromDay), "1");
        Retype(dialog.BoxWidget(Box::ToDay), "45");
        dialog.OkButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        // The fields hold the values the boxes showed at OK.
        QCOMPARE(editor.form.fields.kind, EntryKind::Reminder);
        QCOMPARE(editor.form.fields.toDay, 45);
        QVERIFY(editor.form.fields.anyMonth);
        QVERIFY(!editor.form.Applied());
        QVERIFY(!editor.dir.Exists("remind.qrv")); // OK leaves the writing to the caller
    }

    void blankTextIsRefusedAsEmpty() {
        EditorSession editor;
        QVERIFY(editor.ShowExposed());
        CEntryEditorDlg& dialog = *editor.dialog;

        // Spaces on two lines count as empty text, and both OK and Apply refuse them.
        QTest::keyClicks(dialog.TextBox(), "   ");
        QTest::keyClick(dialog.TextBox(), Qt::Key_Return);
        QTest::keyClicks(dialog.TextBox(), "  ");
        dialog.BoxWidget(Box::BirthdayDay)->setFocus();
        dialog.OkButton()->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(editor.prompter.messages,
                 std::vector<std::string>{EntryEditorForm::kEmptyTextMessage});
        QCOMPARE(dialog.focusWidget(), dialog.TextBox());
        dialog.ApplyButton()->click();
        QCOMPARE(editor.prompter.messages.size(), 2u);
        QVERIFY(!editor.form.Applied());
        QVERIFY(!editor.dir.Exists("march.qrv"));

        // A visible character among the blanks is text.
        QTest::keyClicks(dialog.TextBox(), ".");
        dialog.OkButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The collected text keeps the blanks and ends each line with CRLF.
        QCOMPARE(QString::fromStdString(editor.form.CollectedText()),
                 QStringLiteral("   \r\n  .\r\n"));
    }

    void deleteClosesWithTheKindToDelete() {
        EditorSession editor;
        editor.form.fields.kind = EntryKind::SpecialEvent;
        editor.form.fields.eventYear = 1990;
        // replacedFirstLine marks the form as an existing entry, which is what enables Delete.
        editor.form.fields.replacedFirstLine = "S03051990 Snow in town";
        editor.form.fields.entryText = "Snow in town";
        // Turned on so that Delete asks before closing.
        editor.form.confirmDelete = true;
        QVERIFY(editor.ShowExposed());
        CEntryEditorDlg& dialog = *editor.dialog;
        QVERIFY(dialog.DeleteButton()->isEnabled());
        // The first answer is No and the second is Yes.
        editor.prompter.answers = {false, true};
        dialog.DeleteButton()->click(); // No: the editor stays
        QVERIFY(dialog.isVisible());
        QVERIFY(!editor.form.Deleted());
        dialog.DeleteButton()->click();
        QCOMPARE(
            editor.prompter.defaultNoQuestions,
            std::vector<std::string>(2, "Delete the special event \"Snow in town\" of 03/05?"));
        // After Yes the dialog is accepted and the form is marked Deleted. The kind and date are
        // kept so the caller can find the entry.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(editor.form.Deleted());
        QCOMPARE(editor.form.fields.kind, EntryKind::SpecialEvent);
        QCOMPARE(editor.form.fields.eventMonth, 3);
    }

    void collectsTheLinesAsTyped() {
        EditorSession editor;
        const QString words = QStringLiteral("one two three four five six seven eight nine ten "
                                             "eleven twelve thirteen fourteen fifteen");
        editor.form.fields.entryText = (words + "\n\nlast").toStdString();
        QVERIFY(editor.ShowExposed());
        CEntryEditorDlg& dialog = *editor.dialog;
        // The narrow width makes the long line wrap on screen.
        dialog.TextBox()->setFixedWidth(160);
        QTest::qWait(20);
        QVERIFY2(dialog.TextBox()->document()->begin().layout()->lineCount() > 2,
                 "the long line wraps on the screen");

        // The wrapped line stays one line; the empty line is kept here ...
        QCOMPARE(dialog.TextLines(),
                 (std::vector<std::string>{words.toStdString(), std::string(), "last"}));

        dialog.OkButton()->click();
        // ... and skipped when the text is collected.
        QCOMPARE(QString::fromStdString(editor.form.CollectedText()), words + "\r\nlast\r\n");
    }

    void applySavesAndStartsAFreshEntry() {
        EditorSession editor;
        editor.dir.Write("remind.qrv", "");
        editor.form.fields.kind = EntryKind::Reminder;
        editor.form.fields.reminderOnlyOn = true;
        // Index 2 in the reminder weekday list, which starts at SUN.
        editor.form.fields.reminderWeekday = 2;
        editor.form.fields.displayUntil = true;
        QVERIFY(editor.ShowExposed());
        CEntryEditorDlg& dialog = *editor.dialog;
        QTest::keyClicks(dialog.TextBox(), "Gym");
        dialog.ApplyButton()->click();
        QCOMPARE(QString::fromStdString(editor.dir.Read("remind.qrv")),
                 QStringLiteral("R030503053Gym\r\n"));
        QCOMPARE(dialog.StatusLabel()->text(), QStringLiteral("Saved."));
        // The next entry starts without the stored entry's rules.
        dialog.KindButton(2)->click();
        QVERIFY(!dialog.CheckWidget(Check::ReminderOnlyOn)->isChecked());
        QVERIFY(!dialog.CheckWidget(Check::DisplayUntil)->isChecked());
        QCOMPARE(dialog.ListWidget(List::ReminderWeekday)->currentIndex(), -1);
        // The Saved. status clears itself after a while; the check waits up to six seconds for
        // that.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.StatusLabel()->text(), QString(), 6000);
    }
};

QTEST_MAIN(EntryEditorTest)
#include "entry_editor_test.moc"
