/*
 * Tests the date bar CQuorvBar: its two-digit month and day fields, the Go, next, previous, today
 * and calendar controls, the picture buttons that mirror command actions, and the day view's keys
 * that drive the bar. BarSetup builds a document over a temporary almanac and places the bar in a
 * window with a spare line edit. ViewSetup adds a CQuorvaneView whose date keys call the bar's
 * ApplyDateKey and serves the print and new-or-edit commands with counters. Typing or view arrows
 * change only the bar's fields, read through FieldsDate; Enter, Go, the step buttons and the today
 * radio load a date into the document, read through CurrentDate. The last tests check ButtonAction
 * binding and how CBarBitmapButton and CDialogBitmapButton choose, place and paint their pictures.
 */
#include "controls/qt/ButtonAction.h"
#include "controls/qt/CBarBitmapButton.h"
#include "controls/qt/CDialogBitmapButton.h"
#include "controls/qt/CommandActions.h"
#include "dayview/qt/CQuorvaneView.h"
#include "navigation/qt/CCalendarDlg.h"
#include "navigation/qt/CQuorvBar.h"
#include "settings/DisplaySettings.h"
#include "store/CQuorvaneDoc.h"
#include "store/DataDirectory.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

#include <memory>

using namespace qv;

namespace {

using Glyph = ButtonPicture::Glyph;
using Look = ButtonPicture::Look;

// A document over a data directory with every month file, and a date bar in a window showing the
// program's command actions.
struct BarSetup {
    // The window's layout takes ownership of the bar and the spare line edit, which is why both
    // are plain pointers. The window is declared after the document and the actions, so it and the
    // bar inside it are destroyed first.
    BarSetup() {
        dir.WriteEmptyAlmanac();
        doc = std::make_unique<CQuorvaneDoc>(prompter, clock);
        doc->SetDirectory(DataDirectory(dir.Path()));
        doc->AttachView(&view);
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        bar = new CQuorvBar(*doc, actions);
        layout->addWidget(bar);
        other = new QLineEdit;
        layout->addWidget(other);
    }
    template <typename T = QWidget> T* Child(const char* name) const {
        // Finds a child of the bar by object name and type; returns nullptr when no such child
        // exists.
        return bar->findChild<T*>(QString::fromLatin1(name));
    }
    QLineEdit* Month() const { return Child<QLineEdit>("monthField"); }
    QLineEdit* Day() const { return Child<QLineEdit>("dayField"); }
    CBarBitmapButton* Button(const char* name) const { return Child<CBarBitmapButton>(name); }
    static void Retype(QLineEdit* field, const QString& text) {
        // Focus and select-all first, so the typed text replaces what the field held.
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    test::TempDir dir;
    test::ScriptedPrompter prompter{false};
    test::FixedClock clock{{2026, 12, 5}};
    test::RecordingView view;
    std::unique_ptr<CQuorvaneDoc> doc;
    CommandActions actions;
    std::unique_ptr<QWidget> window;
    CQuorvBar* bar = nullptr;
    QLineEdit* other = nullptr;
};

// The date bar with the day view whose keys drive it; printing and new-or-edit are counted.
struct ViewSetup : BarSetup {
    ViewSetup() {
        // One entry per month file, so loading a day in January or February shows a known name.
        // This view member hides BarSetup's RecordingView of the same name, which stays attached
        // to the document.
        dir.Write("january.qrv", test::CrLfLines({"B01301990 Ann"}));
        dir.Write("february.qrv", test::CrLfLines({"B02021980 Bob"}));
        view = new CQuorvaneView(*doc, display, font);
        // Arrow and Enter keys the view treats as date keys are handed to the bar.
        view->SetDateKeyHandler([this](ViewKeyAction action) { bar->ApplyDateKey(action); });
        view->SetCommands(&actions);
        window->layout()->addWidget(view);
        // Serve connects the command to a handler for this window; the counters record each run.
        CommandActions::Serve(actions.Print(), window.get(), [this] { ++printed; });
        CommandActions::Serve(actions.NewItem(), window.get(), [this] { ++edited; });
    }
    CalendarDate FieldsDate() const {
        // The bar model's fields, which can differ from the document's loaded date until a load
        // happens.
        return {bar->Model().Year(), bar->Model().Month(), bar->Model().Day()};
    }
    DisplaySettings display;
    QFont font;
    CQuorvaneView* view = nullptr;
    int printed = 0;
    int edited = 0;
};

// Renders a button as it looks now.
QImage Rendered(QWidget* widget) {
    // grab paints the widget into a pixmap, so two renders can be compared for a visible change.
    return widget->grab().toImage();
}

} // namespace

class DateBarTest : public QObject {
    Q_OBJECT
private slots:
    void startsOnTodayWithTheCheckSet() {
        BarSetup s;
        // The fixed clock's today, shown zero-padded.
        QCOMPARE(s.Month()->text(), QStringLiteral("12"));
        QCOMPARE(s.Day()->text(), QStringLiteral("05"));
        QVERIFY(s.Child<QRadioButton>("todaysDate")->isChecked());
        for (const char* name : {"newOrEdit", "sendToFile", "print"})
            QVERIFY2(!s.Button(name)->isEnabled(), name); // nothing serves these commands yet
        for (const char* name : {"goDate", "previousDate", "nextDate", "calendar"})
            QVERIFY2(s.Button(name)->isEnabled(), name);
        // The calendar button must have a tool tip.
        QVERIFY(!s.Button("calendar")->toolTip().isEmpty());
    }

    // The date fields take digits only, two at most; whatever else is typed is dropped.
    void theDateFieldsTakeUpToTwoDigits() {
        // A third digit and any non-digit are dropped: "123" keeps 12, "a1" keeps 1.
        const struct {
            const char* typed;
            const char* kept;
        } cases[] = {
            {"7", "7"},  {"12", "12"}, {"123", "12"},    {"a1", "1"},
            {"1-", "1"}, {" 4", "4"},  {"\xd9\xa3", ""}, // an Arabic-Indic digit is no 0 to 9
        };
        BarSetup s;
        s.window->show();
        for (QLineEdit* field : {s.Month(), s.Day()}) {
            for (const auto& c : cases) {
                field->setFocus();
                field->selectAll();
                // Backspace clears the selected text, so each case starts from an empty field.
                QTest::keyClick(field, Qt::Key_Backspace);
                // Each character as a key press with its text (keyClicks takes ASCII only).
                for (const QChar typed : QString::fromUtf8(c.typed)) {
                    // Sent as a KeyPress with Key_unknown and the character as text, so the
                    // field's input check sees the character itself, including the non-ASCII one.
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                                    QString(typed));
                    QApplication::sendEvent(field, &press);
                }
                QCOMPARE(field->text(), QString::fromUtf8(c.kept));
            }
        }
    }

    // A day the month lacks interrupts no typing: Enter corrects it to the month's last day,
    // loads that day at once and says so in a note beside the fields, which the next key clears.
    void aDayTheMonthLacksIsCorrectedByOneEnterWithANote() {
        BarSetup s;
        s.window->show();
        s.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
        s.Month()->setFocus();
        s.Month()->selectAll();
        // Tab moves from month to day, and 31 is taken as typed: no message, no modal dialog, no
        // load.
        QTest::keyClicks(s.Month(), QStringLiteral("4"));
        QTest::keyClick(s.Month(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), s.Day());
        QTest::keyClicks(s.Day(), QStringLiteral("31"));
        QCOMPARE(s.Day()->text(), QStringLiteral("31")); // every key arrived
        QVERIFY(s.prompter.messages.empty());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{2026, 12, 5})); // nothing is loaded yet

        // Enter turns 31 in a 30-day April into 30, loads it at once, rewrites the field and shows
        // the note while the focus stays in the field.
        QTest::keyClick(s.Day(), Qt::Key_Return);
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{2026, 4, 30}));
        QCOMPARE(s.Day()->text(), QStringLiteral("30"));
        QCOMPARE(s.bar->Note(), QStringLiteral("April has only 30 days: showing 04/30"));
        QVERIFY(s.Child<QWidget>("dateNote")->isVisible());
        QVERIFY(s.prompter.messages.empty());
        QCOMPARE(QApplication::focusWidget(), s.Day()); // typing goes on where it was
        // Any key in the field, even an arrow, clears the note.
        QTest::keyClick(s.Day(), Qt::Key_Left);
        QCOMPARE(s.bar->Note(), QString());

        // The Go button, in the year shown: 30 February is 28 February in 2026.
        BarSetup::Retype(s.Month(), QStringLiteral("2"));
        // Go corrects in the shown year: 2026 is no leap year, so 30 becomes 28.
        BarSetup::Retype(s.Day(), QStringLiteral("30"));
        QTest::mouseClick(s.Button("goDate"), Qt::LeftButton);
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{2026, 2, 28}));
        QCOMPARE(s.bar->Note(), QStringLiteral("February has only 28 days: showing 02/28"));
        // Typing into the other field clears the note too.
        QTest::keyClicks(s.Month(), QStringLiteral("3"));
        QCOMPARE(s.bar->Note(), QString());
        QVERIFY(s.prompter.messages.empty());

        // Letters do not get into the fields, nor a third digit.
        BarSetup::Retype(s.Day(), QStringLiteral("1x23"));
        // From "1x23" the x is dropped and the 3 would be a third digit, leaving 12.
        QCOMPARE(s.Day()->text(), QStringLiteral("12"));
    }

    void enterInAFieldLoadsTheTypedDate() {
        BarSetup s;
        s.window->show();
        BarSetup::Retype(s.Month(), QStringLiteral("02"));
        BarSetup::Retype(s.Day(), QStringLiteral("14"));
        QTest::keyClick(s.Day(), Qt::Key_Return);
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{2026, 2, 14}));
        // Loading another day unchecks the today radio.
        QVERIFY(!s.Child<QRadioButton>("todaysDate")->isChecked());

        // Only the month is retyped; the day 14 stays, and keypad Enter loads like Return.
        BarSetup::Retype(s.Month(), QStringLiteral("3"));
        QTest::keyClick(s.Month(), Qt::Key_Enter);
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{2026, 3, 14}));

        // A month that does not exist is refused, not rolled into the next year.
        BarSetup::Retype(s.Month(), QStringLiteral("13"));
        // Month 13 is refused: the loaded date stays and the prompter shows kNoMonthText.
        QTest::keyClick(s.Month(), Qt::Key_Return);
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{2026, 3, 14}));
        QCOMPARE(s.prompter.messages.back(), std::string(DateBarModel::kNoMonthText));
    }

    void buttonsStepLoadAndComeBackToToday() {
        BarSetup s;
        s.window->show();
        QTest::mouseClick(s.Button("nextDate"), Qt::LeftButton);
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{2026, 12, 6}));
        QCOMPARE(s.Day()->text(), QStringLiteral("06"));
        auto* today = s.Child<QRadioButton>("todaysDate");
        QVERIFY(!today->isChecked());
        QTest::mouseClick(s.Button("previousDate"), Qt::LeftButton);
        QTest::mouseClick(s.Button("previousDate"), Qt::LeftButton);
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{2026, 12, 4}));

        // The today radio loads the clock's day; clicking it again does not uncheck it.
        QTest::mouseClick(today, Qt::LeftButton);
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{2026, 12, 5}));
        QVERIFY(today->isChecked());
        QTest::mouseClick(today, Qt::LeftButton); // clicking it again keeps it checked
        QVERIFY(today->isChecked());

        // The month field still shows 12, so Go loads the 24th of December.
        BarSetup::Retype(s.Day(), QStringLiteral("24"));
        QTest::mouseClick(s.Button("goDate"), Qt::LeftButton);
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{2026, 12, 24}));
    }

    void theButtonsTriggerTheirActions() {
        BarSetup s;
        s.window->show();
        int printed = 0;
        int sent = 0;
        int edited = 0;
        // Serving the commands enables the buttons that were off at start; each click runs its
        // command once.
        CommandActions::Serve(s.actions.Print(), s.window.get(), [&] { ++printed; });
        CommandActions::Serve(s.actions.SendToFile(), s.window.get(), [&] { ++sent; });
        CommandActions::Serve(s.actions.NewItem(), s.window.get(), [&] { ++edited; });
        QTest::mouseClick(s.Button("print"), Qt::LeftButton);
        QTest::mouseClick(s.Button("sendToFile"), Qt::LeftButton);
        QTest::mouseClick(s.Button("newOrEdit"), Qt::LeftButton);
        QCOMPARE(printed, 1);
        QCOMPARE(sent, 1);
        QCOMPARE(edited, 1);

        // The date buttons and "Todays Date" go through the bar's own actions.
        const std::pair<QAbstractButton*, QAction*> dateCommands[] = {
            {s.Button("nextDate"), s.actions.NextDate()},
            {s.Button("previousDate"), s.actions.PreviousDate()},
            {s.Child<QRadioButton>("todaysDate"), s.actions.TodaysDate()},
            {s.Button("calendar"), s.actions.ShowCalendar()},
        };
        // A spy on each action proves the click goes through that action exactly once.
        for (const auto& [button, action] : dateCommands) {
            QSignalSpy triggered(action, &QAction::triggered);
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(triggered.count(), 1);
        }
        // The calendar action's trigger above opened the picker.
        QVERIFY(s.bar->CalendarShown());

        // A button follows its action's enabled state and tool tip; without it, it is off.
        s.actions.Print()->setEnabled(false);
        // The button mirrors the action's enabled state and tool tip; a click on the disabled
        // button runs nothing, so the count stays 1.
        QVERIFY(!s.Button("print")->isEnabled());
        QTest::mouseClick(s.Button("print"), Qt::LeftButton);
        QCOMPARE(printed, 1);
        s.actions.Print()->setToolTip(QStringLiteral("Print it"));
        QCOMPARE(s.Button("print")->toolTip(), QStringLiteral("Print it"));
        s.actions.Print()->setEnabled(true);
        QVERIFY(s.Button("print")->isEnabled());
    }

    void aButtonFollowsOnlyItsLatestActionWhileItLives() {
        CBarBitmapButton button;
        QAction first;
        auto second = std::make_unique<QAction>();
        int firstRuns = 0;
        int secondRuns = 0;
        connect(&first, &QAction::triggered, [&] { ++firstRuns; });
        connect(second.get(), &QAction::triggered, [&] { ++secondRuns; });
        second->setEnabled(false);
        // Binding again replaces the first action: Of reports the second, and the first's enabled
        // state no longer reaches the button.
        ButtonAction::Bind(button, first);
        ButtonAction::Bind(button, *second);
        QCOMPARE(ButtonAction::Of(button), second.get());
        QVERIFY(!button.isEnabled());
        first.setEnabled(true); // no longer followed
        QVERIFY(!button.isEnabled());
        second->setEnabled(true);
        button.click();
        QCOMPARE(firstRuns, 0);
        QCOMPARE(secondRuns, 1);

        // Destroying the bound action disables the button and clears Of.
        second.reset(); // the command went away: the button cannot run it
        QVERIFY(!button.isEnabled());
        QVERIFY(ButtonAction::Of(button) == nullptr);
    }

    void aBarButtonTakesTheFocusFromTabAndShowsIt() {
        BarSetup s;
        s.window->show();
        s.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
        CBarBitmapButton* next = s.Button("nextDate");
        // The picture before focus, compared once Tab has given the button focus; QTRY_VERIFY
        // waits for the focus to arrive.
        const QImage before = Rendered(next);
        next->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(next->hasFocus());
        QVERIFY2(Rendered(next) != before, "the focused button shows its focus picture");
        QCOMPARE(*next->PictureToDraw(), (ButtonPicture{Glyph::NextDate, Look::Focused}));
    }

    void viewArrowsPrepareADateThatEnterLoads() {
        ViewSetup s;
        s.window->show();
        // The 30 January entry puts a known name on screen before the arrows are pressed.
        QVERIFY(s.bar->Model().PickDate({2027, 1, 30}));
        const QString shown = s.view->toPlainText();
        QVERIFY(shown.contains(QStringLiteral("Ann")));
        s.view->setFocus();
        // Three Rights step the fields from 30 January to 2 February, crossing the month end; the
        // document and the view text stay as they were until Return.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(s.view, Qt::Key_Right);
        QCOMPARE(s.Month()->text(), QStringLiteral("02"));
        QCOMPARE(s.Day()->text(), QStringLiteral("02"));
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{2027, 1, 30}));
        QCOMPARE(s.view->toPlainText(), shown);
        QTest::keyClick(s.view, Qt::Key_Return);
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{2027, 2, 2}));
        QVERIFY(s.view->toPlainText().contains(QStringLiteral("Bob")));

        // Up steps a month forward (2 March) and Down a month back; two Downs and a Left give 1
        // January, and another Left crosses into 31 December of the year before.
        QTest::keyClick(s.view, Qt::Key_Up);
        QCOMPARE(s.FieldsDate(), (CalendarDate{2027, 3, 2}));
        QTest::keyClick(s.view, Qt::Key_Down);
        QTest::keyClick(s.view, Qt::Key_Down);
        QTest::keyClick(s.view, Qt::Key_Left);
        QCOMPARE(s.FieldsDate(), (CalendarDate{2027, 1, 1}));
        QTest::keyClick(s.view, Qt::Key_Left);
        QCOMPARE(s.FieldsDate(), (CalendarDate{2026, 12, 31}));
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{2027, 2, 2}));
    }

    void keypadArrowsAndShiftArrowsMoveTheCaret() {
        ViewSetup s;
        s.window->show();
        QVERIFY(s.bar->Model().PickDate({2027, 1, 30}));
        s.view->setFocus();
        s.view->moveCursor(QTextCursor::Start);
        // With the keypad modifier Right moves the caret one place and Shift+Right selects one
        // character, while the fields keep the loaded date.
        QTest::keyClick(s.view, Qt::Key_Right, Qt::KeypadModifier);
        QCOMPARE(s.view->textCursor().position(), 1);
        QTest::keyClick(s.view, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(s.view->textCursor().selectedText().size(), 1);
        QCOMPARE(s.FieldsDate(), (CalendarDate{2027, 1, 30}));
    }

    // Without a numeric keypad: Ctrl+arrows, Home/End and Page Up/Down move the caret and leave
    // the date bar alone.
    void ctrlArrowsHomeEndAndPagesMoveTheCaret() {
        // The caret moves for all these keys while both the fields and the loaded date stay
        // unchanged.
        ViewSetup s;
        s.window->show();
        QVERIFY(s.bar->Model().PickDate({2027, 1, 30}));
        s.view->setFocus();
        s.view->moveCursor(QTextCursor::Start);
        const auto line = [&] { return s.view->textCursor().blockNumber(); };
        const auto column = [&] { return s.view->textCursor().positionInBlock(); };
        QTest::keyClick(s.view, Qt::Key_Right, Qt::ControlModifier);
        QTest::keyClick(s.view, Qt::Key_Right, Qt::ControlModifier);
        // Two Ctrl+Right presses leave the caret at position 2, as the test expects for this text.
        QCOMPARE(s.view->textCursor().position(), 2);
        QTest::keyClick(s.view, Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(s.view->textCursor().position(), 1);
        QTest::keyClick(s.view, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(line(), 1);
        // Adding Shift extends a selection over the lines moved.
        QTest::keyClick(s.view, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(line(), 2);
        QVERIFY(s.view->textCursor().hasSelection());
        QTest::keyClick(s.view, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(line(), 1);
        QTest::keyClick(s.view, Qt::Key_End);
        // QTextBlock::length counts the block separator, so the last column is the length minus 1.
        QCOMPARE(column(), s.view->textCursor().block().length() - 1);
        QTest::keyClick(s.view, Qt::Key_Home);
        QCOMPARE(column(), 0);
        QTest::keyClick(s.view, Qt::Key_PageDown);
        QVERIFY(line() > 1);
        QTest::keyClick(s.view, Qt::Key_PageUp);
        QCOMPARE(line(), 0);
        QCOMPARE(s.FieldsDate(), (CalendarDate{2027, 1, 30}));
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{2027, 1, 30}));
    }

    void viewLettersPrintOpenTheCalendarAndGoToToday() {
        ViewSetup s;
        s.window->show();
        QVERIFY(s.bar->Model().PickDate({2027, 6, 1}));
        s.view->setFocus();
        // P prints with no modifier, with Shift and with Ctrl, three runs in all.
        QTest::keyClick(s.view, Qt::Key_P);
        QTest::keyClick(s.view, Qt::Key_P, Qt::ShiftModifier);
        QTest::keyClick(s.view, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(s.printed, 3);

        // T alone leaves the date; Alt+T loads the clock's today and checks the radio.
        QTest::keyClick(s.view, Qt::Key_T);
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{2027, 6, 1}));
        QTest::keyClick(s.view, Qt::Key_T, Qt::AltModifier);
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{2026, 12, 5}));
        QVERIFY(s.Child<QRadioButton>("todaysDate")->isChecked());

        // Alt+E runs new-or-edit; Alt+C builds the picker, shows it and opens it in the document.
        QTest::keyClick(s.view, Qt::Key_E, Qt::AltModifier);
        QCOMPARE(s.edited, 1);

        QVERIFY(s.bar->Calendar() == nullptr);
        QTest::keyClick(s.view, Qt::Key_C, Qt::AltModifier);
        QVERIFY(s.bar->Calendar() != nullptr);
        QVERIFY(s.bar->Calendar()->isVisible());
        QVERIFY(s.doc->CalendarOpen());
    }

    // The pointer passing over the day text, a bar button or a dialog button never takes the
    // keyboard focus: a digit typed after it still reaches the field being typed into.
    void movingThePointerLeavesTheFocusInTheTypedField() {
        ViewSetup s;
        // Added to the window's layout, which takes ownership of it.
        auto* dialogButton = new CDialogBitmapButton;
        s.window->layout()->addWidget(dialogButton);
        s.window->show();
        s.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
        s.Day()->setFocus();
        s.Day()->selectAll();
        // A 1 is typed, then the pointer hovers over the view, a bar button and a dialog button;
        // qWait lets the hover events be handled before the focus is checked.
        QTest::keyClicks(s.Day(), QStringLiteral("1"));
        QTest::mouseMove(s.view->viewport(), QPoint(20, 20));
        QTest::mouseMove(s.view->viewport(), QPoint(40, 30));
        CBarBitmapButton* next = s.Button("nextDate");
        QTest::mouseMove(next, next->rect().center());
        QTest::mouseMove(next, next->rect().center() + QPoint(1, 1));
        QTest::mouseMove(dialogButton, dialogButton->rect().center());
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.Day()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
        // The 5 lands in the day field, giving 15, and the bar's model follows as the field is
        // typed.
        QCOMPARE(s.Day()->text(), QStringLiteral("15"));
        QCOMPARE(s.bar->Model().Day(), 15);

        // A click does move the focus, and the view's keys then drive the bar.
        QTest::mouseClick(s.view->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        // A click does give the view focus; Right then steps the typed 15 to 16, and Return loads
        // that day in the fields' month.
        QTRY_VERIFY(s.view->hasFocus());
        QTest::keyClick(s.view, Qt::Key_Right);
        QCOMPARE(s.Day()->text(), QStringLiteral("16"));
        QTest::keyClick(s.view, Qt::Key_Return);
        QCOMPARE(s.doc->CurrentDate(), (CalendarDate{2026, 12, 16}));
    }

    void loadingPicturesAndTheirFallbacks() {
        // A glyph value used as "missing": loading it fails.
        const auto missing = ButtonPicture{static_cast<Glyph>(99), Look::Normal};
        CBarBitmapButton button;
        button.resize(30, 30);

        // Normal and pressed both load, so the call returns true.
        QVERIFY(button.LoadBitmaps({Glyph::Print, Look::Normal},
                                   ButtonPicture{Glyph::Print, Look::Pressed}));
        // When the normal picture is missing the call fails and no slot keeps a picture, not even
        // the pressed and focus ones given, so there is nothing to draw.
        QVERIFY(!button.LoadBitmaps(missing, ButtonPicture{Glyph::Print, Look::Pressed},
                                    ButtonPicture{Glyph::Print, Look::Focused}));
        for (const auto slot : {PictureButton::Slot::Normal, PictureButton::Slot::Selected,
                                PictureButton::Slot::Focus, PictureButton::Slot::Disabled})
            QVERIFY(!button.Picture(slot).has_value());
        QVERIFY(!button.PictureToDraw().has_value());

        // A missing optional picture: reported, the others still used, its state falls back.
        QVERIFY(!button.LoadBitmaps({Glyph::Print, Look::Normal}, missing,
                                    ButtonPicture{Glyph::Print, Look::Focused}));
        // Although this call fails for the missing pressed picture, the focus picture is kept. A
        // pressed button then draws the normal picture, and so does a disabled one until a
        // disabled picture is loaded.
        QVERIFY(!button.Picture(PictureButton::Slot::Selected).has_value());
        QVERIFY(button.Picture(PictureButton::Slot::Focus).has_value());
        button.setDown(true);
        QCOMPARE(*button.PictureToDraw(), (ButtonPicture{Glyph::Print, Look::Normal}));
        button.setDown(false);
        button.setEnabled(false);
        QCOMPARE(*button.PictureToDraw(), (ButtonPicture{Glyph::Print, Look::Normal}));
        // Passing nullopt for pressed and focus with a disabled picture succeeds; the disabled
        // button then draws it, and pressed still falls back to normal.
        QVERIFY(button.LoadBitmaps({Glyph::Print, Look::Normal}, std::nullopt, std::nullopt,
                                   ButtonPicture{Glyph::Print, Look::Disabled}));
        QCOMPARE(*button.PictureToDraw(), (ButtonPicture{Glyph::Print, Look::Disabled}));
        button.setEnabled(true);
        button.setDown(true);
        QCOMPARE(*button.PictureToDraw(), (ButtonPicture{Glyph::Print, Look::Normal}));
    }

    void picturesAreCentredAndClipped() {
        CBarBitmapButton bar;
        bar.resize(31, 27);
        // Each origin places the picture inside the button; at 20 by 20 the origin goes negative,
        // so the picture is clipped at the edges.
        QCOMPARE(bar.PictureOrigin(), QPoint(3, 1));
        bar.resize(20, 20);
        QCOMPARE(bar.PictureOrigin(), QPoint(-2, -2));
        CDialogBitmapButton dialog;
        dialog.resize(45, 34);
        // The expected origins fit centring a picture of the 45 by 34 hint with integer halving:
        // (30 - 34) / 2 is -2, and (44 - 45) / 2 truncates to 0.
        QCOMPARE(dialog.PictureOrigin(), QPoint(0, 0));
        dialog.resize(44, 30);
        QCOMPARE(dialog.PictureOrigin(), QPoint(0, -2));
        QCOMPARE(dialog.sizeHint(), QSize(45, 34));

        // The picture is painted: the button is not blank, and a pressed one looks different.
        dialog.resize(45, 34);
        // A pressed picture is loaded so the down state has its own look to compare against.
        dialog.LoadBitmaps({Glyph::MonthBack, Look::Normal},
                           ButtonPicture{Glyph::MonthBack, Look::Pressed});
        const QImage normal = Rendered(&dialog);
        dialog.setDown(true);
        QVERIFY(Rendered(&dialog) != normal);
        // An image filled with the top-left pixel's colour; a painted picture differs from it
        // somewhere.
        QImage blank(normal.size(), normal.format());
        blank.fill(normal.pixel(0, 0));
        QVERIFY(normal != blank);
    }
};

QTEST_MAIN(DateBarTest)
#include "date_bar_test.moc"
