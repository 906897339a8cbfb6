/*
 * Qt Test cases that start the program's main window through its application object, with
 * in-memory settings, a scripted prompter and a clock fixed on one day, and check its menus, bar
 * buttons, popup, caption and the settings written on close. Each case builds one or more `Run`s
 * over the member `settings_`, which `init` resets before every case. Because a close's writes
 * stay in `settings_`, a later `Run` in the same case reads them back as a fresh start would.
 * Write checks record `settings_.writes.size()` before an action and compare only the entries
 * added after it, in order.
 */
#include "app/qt/CMainFrame.h"
#include "app/qt/CQuorvaneApp.h"
#include "app/qt/DayCommands.h"
#include "controls/qt/ButtonAction.h"
#include "dayview/qt/CQuorvaneView.h"
#include "navigation/qt/CQuorvBar.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include <memory>

using namespace qv;

namespace {

using Writes = std::vector<std::string>;

// One run of the program on shared settings (kept between runs like the settings file).
struct Run {
    // Members are built in declaration order, so `prompter` and `clock` already exist when `app`
    // receives them. A failed QVERIFY here only returns from the constructor, but the test is
    // still marked failed.
    explicit Run(test::MemorySettings& settings) : app(settings, prompter, clock) {
        QVERIFY(app.InitInstance());
    }
    CMainFrame& Frame() { return *app.MainFrame(); }
    test::ScriptedPrompter prompter;
    // A fixed day keeps captions such as "12/05/26" and the shown date the same on every run.
    test::FixedClock clock{{2026, 12, 5}};
    CQuorvaneApp app;
};

// Returns the writes from index `first` to the end, e.g. `first` 10 of 16 writes gives the last 6;
// `first` must not exceed the count.
Writes WritesFrom(const test::MemorySettings& settings, std::size_t first) {
    return Writes(settings.writes.begin() + static_cast<std::ptrdiff_t>(first),
                  settings.writes.end());
}

// Builds the 16 writes CustomBGColor0 to CustomBGColor15, all with the same decimal value;
// 0xFFFFFF gives "=16777215".
Writes CustomColourWrites(ColorRef colour) {
    Writes writes;
    for (int slot = 0; slot < 16; ++slot)
        writes.push_back("Settings/CustomBGColor" + std::to_string(slot) + "=" +
                         std::to_string(colour));
    return writes;
}

// The writes of a close without the bar layout's value (which is Qt's own record).
Writes WithoutLayoutValue(Writes writes) {
    // Only the first entry is looked at. Its value is cut off, leaving the key, so comparisons do
    // not depend on the bytes of Qt's saved toolbar state.
    if (!writes.empty() && writes.front().starts_with("QuorvBarState/Layout="))
        writes.front() = "QuorvBarState/Layout";
    return writes;
}

} // namespace

// Every private slot is one test case; `init` runs before each, and the data slot feeds its rows
// to the case of the same name.
class MainFrameTest : public QObject {
    Q_OBJECT
private slots:
    // A new temp folder with a December file and an empty reminder file, plus empty settings
    // pointing QuorvDir at it, so no case sees another's data or writes.
    void init() {
        data_ = std::make_unique<test::TempDir>();
        data_->Write("december.qrv", test::CrLfLines({"B12051950 Grandmother"}));
        data_->Write("remind.qrv", "");
        settings_ = test::MemorySettings();
        settings_.Set("Config", "QuorvDir", data_->Path());
    }

    // One row per command: the top-level menu title it must sit in, its object name, its exact
    // text, whether it is checkable, and whether it is enabled right after start.
    void theMenuHasItsCommands_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<bool>("enabled"); // at start, with nothing selected
        QTest::newRow("new") << "&Date"
                             << "actionNewItem"
                             << "&New Item" << false << true;
        QTest::newRow("edit") << "&Date"
                              << "actionEditItem"
                              << "&Edit Item" << false << false;
        QTest::newRow("delete") << "&Date"
                                << "actionDeleteItem"
                                << "&Delete Item" << false << false;
        QTest::newRow("print") << "&Date"
                               << "actionPrint"
                               << "&Print...\tCtrl+P" << false << true;
        QTest::newRow("send") << "&Date"
                              << "actionSendToFile"
                              << "Send to &File\tCtrl+S" << false << true;
        QTest::newRow("import") << "&Date"
                                << "actionImportBirthdays"
                                << "&Import Birthdays from Contacts..." << false << true;
        QTest::newRow("import calendar") << "&Date"
                                         << "actionImportCalendar"
                                         << "Import from &Calendar..." << false << true;
        QTest::newRow("export") << "&Date"
                                << "actionExportCalendar"
                                << "E&xport to Calendar..." << false << true;
        QTest::newRow("previous") << "&Date"
                                  << "actionPreviousDate"
                                  << "Previous Date" << false << true;
        QTest::newRow("next") << "&Date"
                              << "actionNextDate"
                              << "Next Date " << false << true;
        QTest::newRow("copy") << "Ed&it"
                              << "actionCopy"
                              << "&Copy\tCtrl+C" << false << false;
        QTest::newRow("find") << "Ed&it"
                              << "actionFind"
                              << "&Find..." << false << true;
        QTest::newRow("find next") << "Ed&it"
                                   << "actionFindNext"
                                   << "Find &Next" << false << true;
        QTest::newRow("find previous") << "Ed&it"
                                       << "actionFindPrevious"
                                       << "Find Pre&vious" << false << true;
        QTest::newRow("find in almanac") << "&Date"
                                         << "actionFindInAlmanac"
                                         << "Find in &Almanac..." << false << true;
        QTest::newRow("quit") << "&Date"
                              << "actionQuit"
                              << "&Quit" << false << true;
        QTest::newRow("calendar") << "&View"
                                  << "actionCalendar"
                                  << "&Calendar" << true << true;
        QTest::newRow("bar") << "&View"
                             << "actionQuorvBar"
                             << "&QuorvBar" << true << true;
        QTest::newRow("options") << "&View"
                                 << "actionOptions"
                                 << "&Options..." << false << true;
    }
    // Exactly one action may carry the object name, and its text, checkability and start state
    // must match the row. The loop then accepts it if any top-level menu with the row's title
    // contains it.
    void theMenuHasItsCommands() {
        QFETCH(QString, menu);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, checkable);
        QFETCH(bool, enabled);
        Run run(settings_);
        const QList<QAction*> named = run.Frame().findChildren<QAction*>(name);
        QCOMPARE(named.size(), 1); // one action per command
        QAction* action = named.front();
        QCOMPARE(action->text(), text);
        QCOMPARE(action->isCheckable(), checkable);
        QCOMPARE(action->isEnabled(), enabled);
        bool found = false;
        for (QAction* top : run.Frame().menuBar()->actions())
            if (top->menu() != nullptr && top->text() == menu)
                found = found || top->menu()->actions().contains(action);
        QVERIFY2(found, "the command is not in its menu");
    }

    // Each bar button must be bound to its menu action, share its tooltip and start enabled; the
    // "calendar" button is bound to actionShowCalendar, not to the View menu's actionCalendar.
    void theBarButtonsAndThePopupShowTheMenuActions() {
        Run run(settings_);
        CMainFrame& frame = run.Frame();
        // findChild returns nullptr when no child has that name, which the QVERIFY2 checks below
        // report by name.
        const auto action = [&](const char* name) {
            return frame.findChild<QAction*>(QString::fromLatin1(name));
        };
        const std::pair<const char*, const char*> buttons[] = {
            {"previousDate", "actionPreviousDate"},
            {"nextDate", "actionNextDate"},
            {"newOrEdit", "actionNewItem"},
            {"sendToFile", "actionSendToFile"},
            {"print", "actionPrint"},
            {"calendar", "actionShowCalendar"},
            {"todaysDate", "actionTodaysDate"},
        };
        for (const auto& [button, name] : buttons) {
            auto* widget = frame.QuorvBar()->findChild<QAbstractButton*>(button);
            QVERIFY2(widget != nullptr, button);
            QVERIFY2(action(name) != nullptr, name);
            QCOMPARE(ButtonAction::Of(*widget), action(name));
            QCOMPARE(widget->toolTip(), action(name)->toolTip());
            QVERIFY2(widget->isEnabled(), button);
        }
        // The go-to-date button is the one bar button with no action bound.
        QVERIFY(ButtonAction::Of(*frame.QuorvBar()->findChild<QAbstractButton*>("goDate")) ==
                nullptr);

        // A command switched off is off everywhere it shows.
        QAction* print = action("actionPrint");
        // Toggling the action, and nothing on the button, must change the button's state both
        // ways, which shows the button follows its action.
        print->setEnabled(false);
        QVERIFY(!frame.QuorvBar()->findChild<QAbstractButton*>("print")->isEnabled());
        print->setEnabled(true);
        QVERIFY(frame.QuorvBar()->findChild<QAbstractButton*>("print")->isEnabled());

        // The context popup reuses the menu's actions: Copy, a separator, Edit Item, Delete Item,
        // in that order.
        QMenu* popup = frame.Commands()->PopupMenu();
        const QList<QAction*> items = popup->actions();
        QCOMPARE(items.size(), 4);
        QCOMPARE(items[0], action("actionCopy"));
        QVERIFY(items[1]->isSeparator());
        QCOMPARE(items[2], action("actionEditItem"));
        QCOMPARE(items[3], action("actionDeleteItem"));
    }

    // The menu bar has exactly four titles with Help last; Help Topics opens it, is bound to F1,
    // and About closes it.
    void theMenuBarEndsWithHelp() {
        Run run(settings_);
        QStringList titles;
        for (QAction* top : run.Frame().menuBar()->actions())
            titles << top->text();
        QCOMPARE(titles, (QStringList{"&Date", "Ed&it", "&View", "&Help"}));
        QMenu* help = run.Frame().menuBar()->actions().last()->menu();
        QVERIFY(help != nullptr);
        QAction* topics = run.Frame().findChild<QAction*>("actionHelpTopics");
        QAction* about = run.Frame().findChild<QAction*>("actionAbout");
        QCOMPARE(help->actions().first(), topics);
        QCOMPARE(help->actions().last(), about);
        QCOMPARE(topics->text(), QStringLiteral("&Help Topics"));
        QCOMPARE(topics->shortcut(), QKeySequence(Qt::Key_F1));
        QVERIFY(topics->isEnabled() && about->isEnabled());

        // Separators in Date: after "Delete Item", after "Send to File" and after "Publish to
        // Calendar Server"; in View before Options.
        QStringList date;
        // Separators become "-" so the whole Date menu order, including separator positions, is
        // checked in one comparison.
        for (QAction* action : run.Frame().findChild<QMenu*>("menuDate")->actions())
            date << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        QCOMPARE(
            date,
            (QStringList{"actionNewItem", "actionEditItem", "actionDeleteItem", "-", "actionPrint",
                         "actionSendToFile", "-", "actionImportBirthdays", "actionImportCalendar",
                         "actionExportCalendar", "actionPublishCalendar", "-", "actionPreviousDate",
                         "actionNextDate", "-", "actionFindInAlmanac", "-", "actionQuit"}));
        QStringList view;
        for (QAction* action : run.Frame().findChild<QMenu*>("menuView")->actions())
            view << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        QCOMPARE(view, (QStringList{"actionCalendar", "actionQuorvBar", "actionUpcomingDays", "-",
                                    "actionOptions"}));
        // Send to File is bound to Ctrl+S, while Print's shortcut must be empty even though its
        // text in the data rows ends with a Ctrl+P label.
        QCOMPARE(run.Frame().findChild<QAction*>("actionSendToFile")->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_S));
        QVERIFY(run.Frame().findChild<QAction*>("actionPrint")->shortcut().isEmpty());
        QCOMPARE(run.Frame().findChild<QAction*>("actionCalendar")->statusTip(),
                 QStringLiteral("Shows the Calendar"));
    }

    // Copy is enabled only while the view has a selection: selecting "Grandmother" turns it on,
    // triggering it puts exactly that text on the cleared clipboard, and moving the cursor without
    // an anchor drops the selection and turns it off again.
    void copyFollowsTheSelection() {
        Run run(settings_);
        QAction* copy = run.Frame().findChild<QAction*>("actionCopy");
        QVERIFY(!copy->isEnabled());
        CQuorvaneView* view = run.app.View();
        QVERIFY(view->FindAndSelect("Grandmother"));
        QVERIFY(copy->isEnabled());
        QApplication::clipboard()->clear();
        copy->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Grandmother"));
        view->moveCursor(QTextCursor::Start);
        QVERIFY(!copy->isEnabled());
    }

    // The date bar lives in the toolbar named "QuorvBar", may dock only top or bottom, and starts
    // shown at the top with its toggle checked.
    void theBarIsSwitchedFromTheViewMenu() {
        Run run(settings_);
        CMainFrame& frame = run.Frame();
        QToolBar* bar = frame.DateBarHost();
        QAction* toggle = frame.findChild<QAction*>("actionQuorvBar");
        QCOMPARE(bar->objectName(), QStringLiteral("QuorvBar"));
        QCOMPARE(bar->allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);
        QCOMPARE(frame.toolBarArea(bar), Qt::TopToolBarArea);
        QVERIFY(bar->isVisible());
        QVERIFY(toggle->isChecked());

        // addToolBar on a toolbar the window already holds moves it, standing in for the user
        // dragging it to the bottom.
        frame.addToolBar(Qt::BottomToolBarArea, bar); // the user docked it at the bottom
        toggle->trigger();
        QVERIFY(bar->isHidden());
        QVERIFY(!toggle->isChecked());
        toggle->trigger();
        QVERIFY(bar->isVisible());
        QVERIFY(toggle->isChecked());
        // Hiding and showing again from the View menu puts the bar back at the top, not where it
        // was last docked.
        QCOMPARE(frame.toolBarArea(bar), Qt::TopToolBarArea);
    }

    // A plain close must write, in order, the layout, the outer size (Y then X), the position (Y
    // then X), the maximised flag as 0, then the 16 custom colours as white, and ask and tell the
    // user nothing.
    void closingWritesLayoutPlacementAndColours() {
        Run run(settings_);
        CMainFrame& frame = run.Frame();
        frame.move(30, 40);
        // frameGeometry includes the window frame, so the stored size is the outer one, read
        // before the close.
        const QSize outer = frame.frameGeometry().size();
        const std::size_t before = settings_.writes.size();
        const std::size_t questions = run.prompter.questions.size();
        QVERIFY(frame.close());

        // No background colour was chosen: the desktop's is not stored.
        Writes expected{"QuorvBarState/Layout",
                        "Config/WindowSizeY=" + std::to_string(outer.height()),
                        "Config/WindowSizeX=" + std::to_string(outer.width()),
                        "Config/WindowPlaceY=40",
                        "Config/WindowPlaceX=30",
                        "Config/WindowMaximized=0"};
        for (const std::string& write : CustomColourWrites(0xFFFFFF))
            expected.push_back(write);
        QCOMPARE(WithoutLayoutValue(WritesFrom(settings_, before)), expected);
        QCOMPARE(run.prompter.questions.size(), questions); // nothing asked
        QVERIFY(run.prompter.messages.empty());
    }

    // Quit, from the menu or with Ctrl+Q, closes the window as its close button does: the same
    // settings are written and nothing is asked.
    void quitClosesAsTheCloseButtonDoes() {
        // First a plain close records the reference writes; then, for the menu action and for
        // Ctrl+Q, a fresh start placed at the same spot must write the same list.
        Writes byClose;
        {
            Run run(settings_);
            run.Frame().move(30, 40);
            const std::size_t before = settings_.writes.size();
            QVERIFY(run.Frame().close());
            byClose = WithoutLayoutValue(WritesFrom(settings_, before));
        }
        for (const bool byKey : {false, true}) {
            Run run(settings_);
            CMainFrame& frame = run.Frame();
            frame.move(30, 40);
            QAction* quit = frame.findChild<QAction*>("actionQuit");
            QCOMPARE(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
            // The window is shown, activated and awaited so the key click reaches a focused window
            // and its shortcut fires; QTRY_COMPARE waits until the window system has applied the
            // move.
            frame.show();
            frame.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&frame));
            QTRY_COMPARE(frame.pos(), QPoint(30, 40));
            const std::size_t before = settings_.writes.size();
            const std::size_t questions = run.prompter.questions.size();
            if (byKey)
                QTest::keyClick(frame.View(), Qt::Key_Q, Qt::ControlModifier);
            else
                quit->trigger();
            // QTRY_VERIFY allows the quit to hide the window after the event loop runs, not only
            // synchronously.
            QTRY_VERIFY(!frame.isVisible());
            QCOMPARE(WithoutLayoutValue(WritesFrom(settings_, before)), byClose);
            QCOMPARE(run.prompter.questions.size(), questions);
            QVERIFY(run.prompter.messages.empty());
        }
    }

    // The caption always names the day shown, and says when the almanac is the demo or a
    // data file's own folder rather than the configured one.
    void theCaptionNamesTheDayShown() {
        // Opening a file from another folder must name that folder in the caption with a trailing
        // "/". Path() ends in a separator, so pop_back drops it before the last component is
        // taken, e.g. "/tmp/abc/" gives "abc".
        test::TempDir other;
        other.Write("march.qrv", test::CrLfLines({"B03051960 Otto"}));
        other.Write("remind.qrv", "");
        std::string folder = other.Path();
        folder.pop_back();
        const QString name = QString::fromStdString(folder.substr(folder.find_last_of('/') + 1));
        {
            test::ScriptedPrompter prompter;
            test::FixedClock clock({2026, 12, 5});
            CQuorvaneApp app(settings_, prompter, clock);
            app.SetFileToOpen(other.File("march.qrv"));
            QVERIFY(app.InitInstance());
            QCOMPARE(app.MainFrame()->windowTitle(),
                     QStringLiteral("Quorvane - 03/05/26 - ") + name + QStringLiteral("/"));
            // Moving to the next day changes the date part, 03/05/26 to 03/06/26, and keeps the
            // folder part.
            app.MainFrame()->findChild<QAction*>("actionNextDate")->trigger();
            QCOMPARE(app.MainFrame()->windowTitle(),
                     QStringLiteral("Quorvane - 03/06/26 - ") + name + QStringLiteral("/"));
        }
        {
            Run run(settings_);
            // Demo switched on after start leaves the caption with no suffix; only a start in demo
            // mode (below) adds " - demo".
            run.app.SetDemo(true);
            QCOMPARE(run.Frame().windowTitle(), QStringLiteral("Quorvane - 12/05/26"));
            run.Frame().findChild<QAction*>("actionNextDate")->trigger();
            QCOMPARE(run.Frame().windowTitle(), QStringLiteral("Quorvane - 12/06/26"));
            // A month whose file is missing, its question answered No: still that day.
            QVERIFY(!run.Frame().QuorvBar()->Model().PickDate({2026, 1, 7}));
            QCOMPARE(run.prompter.questions.size(), std::size_t{1});
            QCOMPARE(run.Frame().windowTitle(), QStringLiteral("Quorvane - 01/07/26"));
        }
        test::ScriptedPrompter prompter;
        test::FixedClock clock({2026, 12, 5});
        // SetDemo before InitInstance, unlike the Run above, gives the " - demo" suffix.
        CQuorvaneApp demo(settings_, prompter, clock);
        demo.SetDemo(true);
        QVERIFY(demo.InitInstance());
        QCOMPARE(demo.MainFrame()->windowTitle(), QStringLiteral("Quorvane - 12/05/26 - demo"));
    }

    // A chosen font, text colour, background and custom colours set before close must be written,
    // and the next start must show them.
    void closingWritesAChosenFontAndNoBlackCustomColours() {
        Run run(settings_);
        QFont chosen(QStringLiteral("DejaVu Sans Mono"));
        chosen.setPixelSize(18);
        chosen.setItalic(true);
        run.app.ChooseDisplayFont(chosen, QColor(0, 0, 128));
        // Colours are stored with red in the low byte, so 0x00FFFF is red 255, green 255, blue 0:
        // the yellow checked as the Base colour after restart.
        run.app.Display().backgroundColour = 0x00FFFF; // as the Options dialog chooses it
        run.app.Display().backgroundChosen = true;
        run.app.Display().customColours[0] = 0;
        run.app.Display().customColours[1] = 0x0000FF;
        const std::size_t before = settings_.writes.size();
        QVERIFY(run.Frame().close());

        Writes written = WritesFrom(settings_, before);
        // Six layout and placement writes, 16 font writes and one background write; with slot 0
        // black, no CustomBGColor write appears at all.
        QCOMPARE(written.size(), std::size_t{6 + 16 + 1});
        const Writes fontWrites(written.begin() + 6, written.begin() + 22);
        // Pixel size 18 is stored as a height of -18, and a non-bold font as weight 400.
        QCOMPARE(fontWrites.front(), std::string("Settings/lfHeight=-18"));
        QCOMPARE(fontWrites[2], std::string("Settings/lfWeight=400"));
        QCOMPARE(fontWrites[5], std::string("Settings/lfItalic=1"));
        QCOMPARE(fontWrites[13], std::string("Settings/lfFaceName=DejaVu Sans Mono"));
        // QColor(0, 0, 128) puts blue in the third byte: 128 * 65536 = 8388608.
        QCOMPARE(fontWrites[14], std::string("Settings/fontColor=8388608"));
        QVERIFY(fontWrites[15].starts_with("Settings/fontSize="));
        QCOMPARE(written.back(), std::string("Settings/BGColor=65535"));

        // The next start shows the chosen font.
        Run next(settings_);
        QCOMPARE(next.app.View()->font().family(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(next.app.View()->font().pixelSize(), 18);
        QVERIFY(next.app.View()->font().italic());
        QCOMPARE(next.app.View()->palette().color(QPalette::Text), QColor(0, 0, 128));
        QCOMPARE(next.app.View()->palette().color(QPalette::Base), QColor(255, 255, 0));
        // Font read back from settings at start does not count as a change.
        QVERIFY(!next.app.Display().fontChanged);
    }

    // Size, position and a hidden bar survive a close and restart, and showing the bar again docks
    // it at the top.
    void theNextStartRestoresPlacementAndTheHiddenBar() {
        QSize outer;
        {
            Run run(settings_);
            run.Frame().resize(520, 410);
            run.Frame().move(25, 35);
            // The outer frame size is read after resize, since the saved and restored rectangle
            // includes the frame.
            outer = run.Frame().frameGeometry().size();
            run.Frame().findChild<QAction*>("actionQuorvBar")->trigger();
            QVERIFY(run.Frame().close());
        }
        Run next(settings_);
        CMainFrame& frame = next.Frame();
        QCOMPARE(frame.frameGeometry(), QRect(QPoint(25, 35), outer));
        QVERIFY(frame.DateBarHost()->isHidden());
        QAction* toggle = frame.findChild<QAction*>("actionQuorvBar");
        QVERIFY(!toggle->isChecked());
        toggle->trigger();
        QVERIFY(frame.DateBarHost()->isVisible());
        QCOMPARE(frame.toolBarArea(frame.DateBarHost()), Qt::TopToolBarArea);
    }

    // Closed maximised, started again (maximised) and restored, the window has exactly its
    // normal rectangle, however often the user does it.
    void aMaximisedWindowComesBackMaximisedOverItsNormalPlace() {
        QRect normal;
        {
            Run run(settings_);
            CMainFrame& frame = run.Frame();
            frame.resize(400, 300);
            frame.move(30, 40);
            // Window-system moves and state changes arrive later, so each one is awaited with QTRY
            // before its result is read.
            QTRY_COMPARE(frame.pos(), QPoint(30, 40));
            normal = frame.frameGeometry();
            frame.showMaximized();
            QTRY_VERIFY(frame.isMaximized());
            // Waiting for the size to change makes sure the maximise took effect before close
            // stores the state.
            QTRY_VERIFY(frame.size() != QSize(400, 300));
            QVERIFY(frame.close());
        }
        for (int cycle = 1; cycle <= 3; ++cycle) {
            const QString at = QStringLiteral("cycle %1").arg(cycle);
            // `values` holds the latest value per key, so these checks read what the previous
            // close left.
            QVERIFY2(settings_.values["Config/WindowMaximized"] == "1", qPrintable(at));
            QVERIFY2(settings_.values["Config/WindowSizeX"] == std::to_string(normal.width()),
                     qPrintable(at));
            QVERIFY2(settings_.values["Config/WindowSizeY"] == std::to_string(normal.height()),
                     qPrintable(at));
            QVERIFY2(settings_.values["Config/WindowPlaceX"] == "30", qPrintable(at));
            QVERIFY2(settings_.values["Config/WindowPlaceY"] == "40", qPrintable(at));

            Run next(settings_);
            CMainFrame& frame = next.Frame();
            QTRY_VERIFY(frame.isMaximized());
            frame.showNormal();
            QTRY_VERIFY(!frame.isMaximized());
            QTRY_COMPARE(frame.frameGeometry(), normal);
            frame.showMaximized();
            QTRY_VERIFY(frame.isMaximized());
            QVERIFY(frame.close());
        }
        // Closed in its normal state, it starts normal.
        {
            // Restored to normal and closed, the window must write WindowMaximized=0 and the next
            // start must show it normal at the same rectangle.
            Run run(settings_);
            QTRY_VERIFY(run.Frame().isMaximized());
            run.Frame().showNormal();
            QTRY_COMPARE(run.Frame().frameGeometry(), normal);
            QVERIFY(run.Frame().close());
        }
        QCOMPARE(settings_.values["Config/WindowMaximized"], std::string("0"));
        Run last(settings_);
        QVERIFY(!last.Frame().isMaximized());
        QTRY_COMPARE(last.Frame().frameGeometry(), normal);
    }

    // A saved rectangle larger than the screen or hanging off it comes back inside the
    // screen's available area.
    void aSavedPlacementIsFittedIntoTheScreen() {
        // Cases are built from the primary screen's available area: 300 px too wide and 200 px too
        // tall, and a left edge 100 px short of the right edge, e.g. right 1919 gives 1819, so a
        // 400-wide window would reach 2219.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const std::string wide = std::to_string(area.width() + 300);
        const std::string tall = std::to_string(area.height() + 200);
        const std::string off = std::to_string(area.right() - 100);
        const struct {
            const char* name;
            std::string width, height, left, top;
        } cases[] = {
            {"larger than the screen", wide, tall, "0", "0"},
            {"hanging off the right", "400", "300", off, "20"},
            {"larger and off", wide, tall, off, off},
        };
        // `settings_` is not reset between cases, so each case overwrites all four placement keys
        // before its start.
        for (const auto& c : cases) {
            settings_.Set("Config", "WindowSizeX", c.width);
            settings_.Set("Config", "WindowSizeY", c.height);
            settings_.Set("Config", "WindowPlaceX", c.left);
            settings_.Set("Config", "WindowPlaceY", c.top);
            Run run(settings_);
            // `shown` is only for the failure message; the check itself re-reads the geometry on
            // each retry.
            const QRect shown = run.Frame().frameGeometry();
            QTRY_VERIFY2(area.contains(run.Frame().frameGeometry()),
                         qPrintable(QStringLiteral("%1: %2,%3 %4x%5 in %6x%7")
                                        .arg(QString::fromLatin1(c.name))
                                        .arg(shown.x())
                                        .arg(shown.y())
                                        .arg(shown.width())
                                        .arg(shown.height())
                                        .arg(area.width())
                                        .arg(area.height())));
        }
    }

private:
    // Held by pointer so `init` can replace the folder for each case, removing the previous one.
    std::unique_ptr<test::TempDir> data_;
    // Shared by every Run in a case, playing the settings file kept between starts.
    test::MemorySettings settings_;
};

// QTEST_MAIN creates the application object and runs the slots; the moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(MainFrameTest)
#include "main_frame_test.moc"
