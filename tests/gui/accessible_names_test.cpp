#include "app/qt/CMainFrame.h"
#include "app/qt/CQuorvaneApp.h"
#include "dayview/qt/CQuorvaneView.h"
#include "editor/qt/CEntryEditorDlg.h"
#include "exchange/qt/ImportCalendarDialog.h"
#include "exchange/qt/ImportContactsDialog.h"
#include "settings/qt/FontColourDialog.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"
#include "tests/support/qt/ModalWatch.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <functional>

using namespace qv;

namespace {

// Every control of `node`'s accessible tree that a keyboard user can reach (focusable and
// shown) and that has no name, as "role objectName (class)" lines: what a screen reader cannot
// read. The items of lists and tables (nodes without an object of their own) are data: an empty
// cell is read as empty.
void CollectUnnamed(QAccessibleInterface* node, QStringList& unnamed, int depth = 0) {
    if (node == nullptr || !node->isValid() || depth > 60)
        return;
    const QAccessible::State state = node->state();
    if (state.invisible)
        return;
    const QObject* object = node->object();
    if (object != nullptr && state.focusable && node->text(QAccessible::Name).trimmed().isEmpty())
        unnamed << QStringLiteral("role %1 %2 (%3)")
                       .arg(node->role())
                       .arg(object->objectName(), QLatin1String(object->metaObject()->className()));
    for (int i = 0; i < node->childCount(); ++i)
        CollectUnnamed(node->child(i), unnamed, depth + 1);
}

// Fails the test case with the list of unnamed controls.
#define QVERIFY_ALL_NAMED(unnamed)                                                                 \
    do {                                                                                           \
        const QStringList found = (unnamed);                                                       \
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));                   \
    } while (false)

QStringList Unnamed(QWidget* window) {
    QStringList unnamed;
    CollectUnnamed(QAccessible::queryAccessibleInterface(window), unnamed);
    return unnamed;
}

// Whether the accessible interface of `widget` is labelled by `label` (the relation a screen
// reader follows from a field to its label).
bool LabelledBy(QWidget* widget, QLabel* label) {
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(widget);
    for (const auto& [other, relation] : field->relations(QAccessible::Label))
        if (other->object() == label)
            return true;
    return false;
}

QLabel* LabelWithText(QWidget* parent, const QString& text) {
    for (QLabel* label : parent->findChildren<QLabel*>())
        if (label->text() == text)
            return label;
    return nullptr;
}

// One run of the program on a fixture almanac, its window shown.
struct Run {
    Run() {
        data.Write("december.qrv", test::CrLfLines({"B12051950 Grandmother", "E12062026 Party"}));
        data.Write("remind.qrv", test::CrLfLines({"R1205 Water the plants"}));
        settings.Set("Config", "QuorvDir", data.Path());
    }
    CMainFrame& Start() {
        [&] { QVERIFY(app.InitInstance()); }();
        CMainFrame& frame = *app.MainFrame();
        frame.show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(&frame)); }();
        return frame;
    }
    void Trigger(const char* action) {
        auto* command = app.MainFrame()->findChild<QAction*>(QString::fromLatin1(action));
        QVERIFY2(command != nullptr, action);
        command->trigger();
    }
    // Runs a command that opens a modal dialog and gathers the unnamed controls of the dialog
    // (after `prepare` has acted on it); the dialog is then closed.
    QStringList UnnamedInModal(const char* action,
                               const std::function<void(QDialog&)>& prepare = {}) {
        QStringList unnamed;
        bool seen = false;
        test::WhenModalOpens<QDialog>(
            [&](QDialog& dialog) {
                unnamed = Unnamed(&dialog);
                if (prepare) {
                    prepare(dialog);
                    unnamed += Unnamed(&dialog);
                }
                dialog.reject();
            },
            &seen);
        Trigger(action);
        if (!seen)
            unnamed << QStringLiteral("(no dialog came from %1)").arg(QLatin1String(action));
        return unnamed;
    }

    test::TempDir data;
    test::MemorySettings settings;
    test::ScriptedPrompter prompter;
    test::FixedClock clock{{2026, 12, 5}};
    CQuorvaneApp app{settings, prompter, clock};
};

// Ticks a check box of the editor as the user does, when it can be ticked.
void Tick(QDialog& dialog, const char* name) {
    if (auto* box = dialog.findChild<QCheckBox*>(QString::fromLatin1(name));
        box != nullptr && box->isEnabled() && !box->isChecked())
        box->click();
}

void Choose(QDialog& dialog, const char* kind) {
    if (auto* radio = dialog.findChild<QRadioButton*>(QString::fromLatin1(kind)))
        radio->click();
}

} // namespace

class AccessibleNamesTest : public QObject {
    Q_OBJECT
private slots:
    // A screen reader names every control the keyboard reaches: in the main window (with the
    // find bar and the upcoming days open), in the windows it opens beside it and in each of
    // its dialogs.
    void everyReachableControlHasAName() {
        Run run;
        CMainFrame& frame = run.Start();
        QVERIFY_ALL_NAMED(Unnamed(&frame));

        run.Trigger("actionFind");
        run.Trigger("actionUpcomingDays");
        QVERIFY_ALL_NAMED(Unnamed(&frame));

        run.Trigger("actionShowCalendar");
        auto* calendar = frame.findChild<QDialog*>(QStringLiteral("calendarPicker"));
        QVERIFY(calendar != nullptr && calendar->isVisible());
        QVERIFY_ALL_NAMED(Unnamed(calendar));

        run.Trigger("actionFindInAlmanac");
        auto* almanac = frame.findChild<QDialog*>(QStringLiteral("findInAlmanacWindow"));
        QVERIFY(almanac != nullptr && almanac->isVisible());
        QVERIFY_ALL_NAMED(Unnamed(almanac));

        // The editor opens more boxes as the kind and the rule checks change.
        QVERIFY_ALL_NAMED(run.UnnamedInModal("actionNewItem", [](QDialog& editor) {
            Choose(editor, "eventKind");
            Tick(editor, "eventOnlyOn");
            Choose(editor, "reminderKind");
            Tick(editor, "reminderOnlyOn");
            Tick(editor, "displayUntil");
        }));
        QVERIFY_ALL_NAMED(run.UnnamedInModal("actionNewItem", [](QDialog& editor) {
            Choose(editor, "reminderKind");
            Tick(editor, "anyMonth");
        }));
        QVERIFY_ALL_NAMED(run.UnnamedInModal("actionOptions"));
        QVERIFY_ALL_NAMED(run.UnnamedInModal("actionAbout"));

        run.Trigger("actionPublishCalendar");
        auto* publish = frame.findChild<QDialog*>(QStringLiteral("PublishDialog"));
        QVERIFY(publish != nullptr && publish->isVisible());
        QVERIFY_ALL_NAMED(Unnamed(publish));
    }

    // The dialogs reached through a file or a chooser: the import previews and the font
    // chooser of the Options dialog.
    void theChoosersAndPreviewsNameTheirControls() {
        CalendarCandidate event;
        event.title = "Party";
        event.state = CalendarCandidate::State::New;
        event.kindText = "event";
        event.whenText = "12/06/2026";
        CalendarCandidate skipped;
        skipped.title = "Every second Tuesday";
        skipped.reason = "a rule the almanac cannot hold";
        ImportCalendarDialog calendar({event, skipped});
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        QVERIFY_ALL_NAMED(Unnamed(&calendar));

        BirthdayCandidate contact;
        contact.name = "Grandmother";
        contact.state = BirthdayCandidate::State::New;
        contact.whenText = "12/05/1950";
        ImportContactsDialog contacts({contact});
        contacts.show();
        QVERIFY(QTest::qWaitForWindowExposed(&contacts));
        QVERIFY_ALL_NAMED(Unnamed(&contacts));

        FontColourDialog fonts(QApplication::font(), Qt::black);
        fonts.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fonts));
        QVERIFY_ALL_NAMED(Unnamed(&fonts));
    }

    // Escape where the keyboard is, in the font chooser's lists, cancels the chooser rather
    // than hiding the lists and leaving an empty window.
    void escapeInTheFontListsCancelsTheChooser() {
        FontColourDialog fonts(QApplication::font(), Qt::black);
        fonts.show();
        fonts.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fonts));
        QWidget* list = nullptr;
        for (auto* view : fonts.findChildren<QAbstractItemView*>())
            if (view->isVisible() && view->focusPolicy() != Qt::NoFocus)
                list = view;
        QVERIFY(list != nullptr);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Escape);
        QVERIFY(!fonts.isVisible());
        QCOMPARE(fonts.result(), int(QDialog::Rejected));
    }

    // Each label of the entry editor is the label of the box after it, so that a screen reader
    // reads it with the box; the weekday lists and the text box, which have no label, still
    // have names of their own.
    void theEditorsLabelsBelongToTheirBoxes() {
        test::TempDir dir;
        test::ScriptedPrompter prompter;
        test::FixedClock clock{{2026, 12, 12}};
        EntryEditorForm form{DataDirectory(dir.Path()), prompter, clock};
        CEntryEditorDlg dialog(form, prompter);
        using Box = EntryEditorForm::Box;
        const struct {
            const char* label;
            Box box;
        } pairs[] = {
            {"Start Date:", Box::StartMonth}, {"From day:", Box::FromDay}, {"to day:", Box::ToDay}};
        for (const auto& pair : pairs) {
            QLabel* label = LabelWithText(&dialog, QString::fromLatin1(pair.label));
            QVERIFY2(label != nullptr, pair.label);
            QVERIFY2(LabelledBy(dialog.BoxWidget(pair.box), label), pair.label);
        }
        // Both "Date:" labels, each for the month box of its own group.
        QList<QLabel*> dates;
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (label->text() == QStringLiteral("Date:"))
                dates << label;
        QCOMPARE(dates.size(), 2);
        QVERIFY(LabelledBy(dialog.BoxWidget(Box::BirthdayMonth), dates[0]) !=
                LabelledBy(dialog.BoxWidget(Box::BirthdayMonth), dates[1]));
        QVERIFY(LabelledBy(dialog.BoxWidget(Box::EventMonth), dates[0]) !=
                LabelledBy(dialog.BoxWidget(Box::EventMonth), dates[1]));

        // Three boxes share one "Date:": the names tell them apart.
        QSet<QString> names;
        for (int i = 0; i < EntryEditorForm::kBoxCount; ++i)
            names << QAccessible::queryAccessibleInterface(dialog.BoxWidget(static_cast<Box>(i)))
                         ->text(QAccessible::Name);
        QCOMPARE(names.size(), EntryEditorForm::kBoxCount);
        const QWidget* unlabelled[] = {dialog.ListWidget(EntryEditorForm::List::EventWeekday),
                                       dialog.ListWidget(EntryEditorForm::List::ReminderWeekday),
                                       dialog.TextBox()};
        for (const QWidget* widget : unlabelled)
            QVERIFY(!widget->accessibleName().isEmpty());
    }

    // A screen reader works the kind buttons and the rule checks through their toggle action,
    // which checks them without a click: the editor follows as it does a click.
    void theEditorFollowsTheToggleActionOfAScreenReader() {
        test::TempDir dir;
        test::ScriptedPrompter prompter;
        test::FixedClock clock{{2026, 12, 12}};
        EntryEditorForm form{DataDirectory(dir.Path()), prompter, clock};
        form.fields.kind = EntryKind::Birthday;
        CEntryEditorDlg dialog(form, prompter);
        using Box = EntryEditorForm::Box;
        const auto toggle = [](QWidget* widget) {
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
            QVERIFY(node->actionInterface() != nullptr);
            QVERIFY(node->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::toggleAction()));
            node->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        };
        const auto open = [&dialog](Box box) { return !dialog.BoxWidget(box)->isReadOnly(); };

        toggle(dialog.KindButton(static_cast<int>(EntryKind::Reminder)));
        QCOMPARE(form.SelectedKind(), EntryKind::Reminder);
        QVERIFY(open(Box::StartMonth) && !open(Box::BirthdayMonth) && !open(Box::UntilMonth));

        toggle(dialog.CheckWidget(EntryEditorForm::Check::DisplayUntil));
        QVERIFY(open(Box::UntilMonth) && open(Box::UntilDay));
        toggle(dialog.CheckWidget(EntryEditorForm::Check::AnyMonth));
        QVERIFY(open(Box::FromDay) && !open(Box::StartMonth) && !open(Box::UntilMonth));
        QVERIFY(!dialog.CheckWidget(EntryEditorForm::Check::DisplayUntil)->isChecked());
        toggle(dialog.CheckWidget(EntryEditorForm::Check::AnyMonth));
        QVERIFY(!open(Box::FromDay) && open(Box::StartMonth));
    }

    // The day text is named after the day it shows, also a day whose month file is missing,
    // and the name follows every change of day. (That the change is announced over AT-SPI is
    // checked by the end-to-end test a11y_tree.)
    void theDayTextNamesTheDayShown() {
        Run run;
        CMainFrame& frame = run.Start();
        auto* view = frame.findChild<CQuorvaneView*>();
        QVERIFY(view != nullptr);
        const auto nameOf = [view] {
            return QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name);
        };
        const auto longDate = [](int year, int month, int day) {
            return QLocale().toString(QDate(year, month, day), QLocale::LongFormat);
        };
        QVERIFY2(nameOf().contains(longDate(2026, 12, 5)), qPrintable(nameOf()));
        run.Trigger("actionNextDate");
        QVERIFY2(nameOf().contains(longDate(2026, 12, 6)), qPrintable(nameOf()));
        QVERIFY(!nameOf().contains(longDate(2026, 12, 5)));
        // No january.qrv: the text says so, and its name still names the day.
        run.prompter.answers.push_back(false); // not made
        for (int i = 0; i < 26; ++i)
            run.Trigger("actionNextDate");
        QVERIFY2(nameOf().contains(longDate(2027, 1, 1)), qPrintable(nameOf()));
    }
};

QTEST_MAIN(AccessibleNamesTest)
#include "accessible_names_test.moc"
