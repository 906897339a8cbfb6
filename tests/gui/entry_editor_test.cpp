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

using namespace qv;
using Box = EntryEditorForm::Box;
using Check = EntryEditorForm::Check;
using List = EntryEditorForm::List;

namespace {

// A new birthday on 5 March 1998, as the day view opens the editor.
void FillNew(EntryEditorForm& form) {
    auto& f = form.fields;
    f.kind = EntryKind::Birthday;
    f.birthdayDay = f.eventDay = f.startDay = f.untilDay = 5;
    f.birthdayMonth = f.eventMonth = f.startMonth = f.untilMonth = 3;
    f.birthdayYear = f.eventYear = 1998;
}

void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Saves a picture of the dialog when QUORVANE_SCREENSHOTS names a folder.
void Snapshot(QWidget& widget, const char* name) {
    const QByteArray folder = qgetenv("QUORVANE_SCREENSHOTS");
    if (!folder.isEmpty())
        widget.grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

} // namespace

class EntryEditorTest : public QObject {
    Q_OBJECT

private slots:
    void showsEveryControlLaidOutForTheKind() {
        test::TempDir dir;
        test::ScriptedPrompter prompter;
        test::FixedClock clock({2026, 12, 12});
        EntryEditorForm form(DataDirectory(dir.Path()), prompter, clock);
        FillNew(form);
        form.fields.entryText = "Grandmother";
        CEntryEditorDlg dialog(form, prompter);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        Snapshot(dialog, "entry-editor-birthday");

        QCOMPARE(dialog.windowTitle(), QStringLiteral("Quorvane Editor"));
        QCOMPARE(dialog.TextBox()->toPlainText(), QStringLiteral("Grandmother"));
        QVERIFY(dialog.KindButton(0)->isChecked());
        QCOMPARE(dialog.BoxWidget(Box::BirthdayYear)->text(), QStringLiteral("1998"));
        QCOMPARE(dialog.BoxWidget(Box::BirthdayYear)->maxLength(), 4);
        QCOMPARE(dialog.BoxWidget(Box::BirthdayDay)->maxLength(), 2);
        QVERIFY(!dialog.BoxWidget(Box::BirthdayDay)->isReadOnly());
        QVERIFY(dialog.BoxWidget(Box::EventDay)->isReadOnly());
        QCOMPARE(dialog.BoxWidget(Box::EventDay)->text(), QString());
        QVERIFY(!dialog.CheckWidget(Check::EventOnlyOn)->isEnabled());
        QVERIFY(!dialog.DeleteButton()->isEnabled()); // nothing to delete in a new entry
        QVERIFY(dialog.OkButton()->isDefault());

        QStringList eventDays;
        for (int i = 0; i < dialog.ListWidget(List::EventWeekday)->count(); ++i)
            eventDays << dialog.ListWidget(List::EventWeekday)->itemText(i);
        QCOMPARE(eventDays,
                 QStringList({"TODAY", "SUN.", "MON.", "TUES.", "WED.", "THURS.", "FRI.", "SAT."}));
        QCOMPARE(dialog.ListWidget(List::ReminderWeekday)->count(), 7);
        QCOMPARE(dialog.ListWidget(List::ReminderWeekday)->itemText(0), QStringLiteral("SUN."));

        // Digits only.
        QLineEdit* day = dialog.BoxWidget(Box::BirthdayDay);
        Retype(day, "x7y");
        QCOMPARE(day->text(), QStringLiteral("7"));

        // Switching the kind and back refills the boxes from the fields.
        dialog.KindButton(1)->click();
        QVERIFY(dialog.BoxWidget(Box::BirthdayDay)->isReadOnly());
        QCOMPARE(dialog.BoxWidget(Box::BirthdayDay)->text(), QString());
        QCOMPARE(dialog.BoxWidget(Box::EventYear)->text(), QStringLiteral("1998"));
        dialog.CheckWidget(Check::EventOnlyOn)->click();
        QVERIFY(dialog.ListWidget(List::EventWeekday)->isEnabled());
        QVERIFY(dialog.BoxWidget(Box::EventYear)->isReadOnly());
        QCOMPARE(dialog.BoxWidget(Box::EventYear)->text(), QString());
        Snapshot(dialog, "entry-editor-event");
        dialog.KindButton(0)->click();
        QCOMPARE(dialog.BoxWidget(Box::BirthdayDay)->text(), QStringLiteral("5"));

        // The reminder's check boxes.
        dialog.KindButton(2)->click();
        QVERIFY(dialog.CheckWidget(Check::DisplayUntil)->isEnabled());
        QVERIFY(dialog.BoxWidget(Box::UntilDay)->isReadOnly());
        dialog.CheckWidget(Check::DisplayUntil)->click();
        QVERIFY(!dialog.BoxWidget(Box::UntilDay)->isReadOnly());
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
        test::TempDir dir;
        test::ScriptedPrompter prompter;
        test::FixedClock clock({2026, 12, 12});
        EntryEditorForm form(DataDirectory(dir.Path()), prompter, clock);
        FillNew(form);
        CEntryEditorDlg dialog(form, prompter);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        for (const int kind : {0, 1, 2}) {
            dialog.KindButton(kind)->click();
            QSet<QWidget*> visited;
            dialog.KindButton(kind)->setFocus(Qt::TabFocusReason);
            for (int i = 0; i < 60; ++i) {
                QWidget* focused = QApplication::focusWidget();
                QVERIFY(focused != nullptr);
                visited.insert(focused);
                QTest::keyClick(focused, Qt::Key_Tab);
            }
            int openBoxes = 0;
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
        test::TempDir dir;
        dir.Write("march.qrv", "");
        dir.Write("december.qrv", "");
        test::ScriptedPrompter prompter;
        test::FixedClock clock({2026, 12, 12});
        EntryEditorForm form(DataDirectory(dir.Path()), prompter, clock);
        FillNew(form);
        CEntryEditorDlg dialog(form, prompter);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        QTest::keyClicks(dialog.TextBox(), "Grandmother");
        QTest::keyClick(dialog.TextBox(), Qt::Key_Return);
        QTest::keyClicks(dialog.TextBox(), "and her sister");
        dialog.ApplyButton()->click();
        QCOMPARE(QString::fromStdString(dir.Read("march.qrv")),
                 QStringLiteral("B03051998 Grandmother\r\nB03051998Cand her sister\r\n"));
        QVERIFY(dialog.isVisible());
        QVERIFY(form.Applied());
        QCOMPARE(dialog.TextBox()->toPlainText(), QString());
        QCOMPARE(dialog.BoxWidget(Box::BirthdayMonth)->text(), QStringLiteral("12"));

        QCOMPARE(dialog.StatusLabel()->text(), QStringLiteral("Saved."));

        // Typing after Apply clears the flag; an empty text is refused with the focus on the box.
        QTest::keyClicks(dialog.TextBox(), "x");
        QVERIFY(!form.Applied());
        dialog.TextBox()->clear();
        dialog.BoxWidget(Box::BirthdayDay)->setFocus();
        dialog.ApplyButton()->click();
        QVERIFY(!form.Applied());
        QCOMPARE(prompter.messages, std::vector<std::string>{EntryEditorForm::kEmptyTextMessage});
        QCOMPARE(dialog.focusWidget(), dialog.TextBox());
        QVERIFY(!dir.Exists("december.qrv") || dir.Read("december.qrv").empty());
        QTest::keyClicks(dialog.TextBox(), "Dec");
        dialog.ApplyButton()->click();
        QVERIFY(form.Applied());
        QCOMPARE(QString::fromStdString(dir.Read("march.qrv")).count("\r\n"), 2);
        QCOMPARE(QString::fromStdString(dir.Read("december.qrv")),
                 QStringLiteral("B12122026 Dec\r\n"));

        dialog.OkButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(form.Applied()); // the caller writes nothing more
        QCOMPARE(QString::fromStdString(dir.Read("december.qrv")),
                 QStringLiteral("B12122026 Dec\r\n"));
        QCOMPARE(prompter.messages.size(), 1u);
    }

    void refusedValuesKeepTheDialogOpenWithTheFocusOnTheBox() {
        test::TempDir dir;
        test::ScriptedPrompter prompter;
        test::FixedClock clock({2026, 12, 12});
        EntryEditorForm form(DataDirectory(dir.Path()), prompter, clock);
        FillNew(form);
        CEntryEditorDlg dialog(form, prompter);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        QTest::keyClicks(dialog.TextBox(), "Someone");
        Retype(dialog.BoxWidget(Box::BirthdayMonth), "13");
        dialog.TextBox()->setFocus();
        dialog.OkButton()->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(prompter.messages.back(),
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
        QCOMPARE(form.fields.kind, EntryKind::Reminder);
        QCOMPARE(form.fields.toDay, 45);
        QVERIFY(form.fields.anyMonth);
        QVERIFY(!form.Applied());
        QVERIFY(!dir.Exists("remind.qrv")); // OK leaves the writing to the caller
    }

    void deleteClosesWithTheKindToDelete() {
        test::TempDir dir;
        test::ScriptedPrompter prompter;
        test::FixedClock clock({2026, 12, 12});
        EntryEditorForm form(DataDirectory(dir.Path()), prompter, clock);
        FillNew(form);
        form.fields.kind = EntryKind::SpecialEvent;
        form.fields.eventYear = 1990;
        form.fields.replacedFirstLine = "S03051990 Snow in town";
        form.fields.entryText = "Snow in town";
        form.confirmDelete = true;
        CEntryEditorDlg dialog(form, prompter);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.DeleteButton()->isEnabled());
        prompter.answers = {false, true};
        dialog.DeleteButton()->click(); // No: the editor stays
        QVERIFY(dialog.isVisible());
        QVERIFY(!form.Deleted());
        dialog.DeleteButton()->click();
        QCOMPARE(
            prompter.defaultNoQuestions,
            std::vector<std::string>(2, "Delete the special event \"Snow in town\" of 03/05?"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(form.Deleted());
        QCOMPARE(form.fields.kind, EntryKind::SpecialEvent);
        QCOMPARE(form.fields.eventMonth, 3);
    }

    void collectsTheLinesAsTyped() {
        test::TempDir dir;
        test::ScriptedPrompter prompter;
        test::FixedClock clock({2026, 12, 12});
        EntryEditorForm form(DataDirectory(dir.Path()), prompter, clock);
        FillNew(form);
        const QString words = QStringLiteral("one two three four five six seven eight nine ten "
                                             "eleven twelve thirteen fourteen fifteen");
        form.fields.entryText = (words + "\n\nlast").toStdString();
        CEntryEditorDlg dialog(form, prompter);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.TextBox()->setFixedWidth(160);
        QTest::qWait(20);
        QVERIFY2(dialog.TextBox()->document()->begin().layout()->lineCount() > 2,
                 "the long line wraps on the screen");

        // The wrapped line stays one line; the empty line is kept here ...
        QCOMPARE(dialog.TextLines(),
                 (std::vector<std::string>{words.toStdString(), std::string(), "last"}));

        dialog.OkButton()->click();
        // ... and skipped when the text is collected.
        QCOMPARE(QString::fromStdString(form.CollectedText()), words + "\r\nlast\r\n");
    }

    void applySavesAndStartsAFreshEntry() {
        test::TempDir dir;
        dir.Write("remind.qrv", "");
        test::ScriptedPrompter prompter;
        test::FixedClock clock({2026, 12, 12});
        EntryEditorForm form(DataDirectory(dir.Path()), prompter, clock);
        FillNew(form);
        form.fields.kind = EntryKind::Reminder;
        form.fields.reminderOnlyOn = true;
        form.fields.reminderWeekday = 2;
        form.fields.displayUntil = true;
        CEntryEditorDlg dialog(form, prompter);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(dialog.TextBox(), "Gym");
        dialog.ApplyButton()->click();
        QCOMPARE(QString::fromStdString(dir.Read("remind.qrv")),
                 QStringLiteral("R030503053Gym\r\n"));
        QCOMPARE(dialog.StatusLabel()->text(), QStringLiteral("Saved."));
        // The next entry starts without the stored entry's rules.
        dialog.KindButton(2)->click();
        QVERIFY(!dialog.CheckWidget(Check::ReminderOnlyOn)->isChecked());
        QVERIFY(!dialog.CheckWidget(Check::DisplayUntil)->isChecked());
        QCOMPARE(dialog.ListWidget(List::ReminderWeekday)->currentIndex(), -1);
        QTRY_COMPARE_WITH_TIMEOUT(dialog.StatusLabel()->text(), QString(), 6000);
    }
};

QTEST_MAIN(EntryEditorTest)
#include "entry_editor_test.moc"
