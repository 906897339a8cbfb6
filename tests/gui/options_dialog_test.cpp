/*
 * Drives the options dialog, its font and colour choosers and the main window's Options and Help
 * commands through Qt Test. Each test checks what reaches the settings store, the display settings
 * and the day view. ScriptedChoosers takes the place of the folder, font and colour choosers: each
 * call records its arguments and pops a queued answer, so a test queues answers, clicks a button,
 * then inspects both the recorded calls and their effects. Fixture builds a dialog over in-memory
 * settings and clears the writes made while opening, so later checks see only what a button
 * caused. Tests that open modal dialogs register a handler with WhenModalOpens before the
 * triggering call.
 */
#include "app/qt/CMainFrame.h"
#include "app/qt/CQuorvaneApp.h"
#include "controls/qt/CAboutDlg.h"
#include "controls/qt/CLinkLabel.h"
#include "dayview/DayDisplay.h"
#include "dayview/qt/CQuorvaneView.h"
#include "navigation/qt/CQuorvBar.h"
#include "settings/DisplaySettings.h"
#include "settings/qt/COptionsDlg.h"
#include "settings/qt/Choosers.h"
#include "settings/qt/FontColourDialog.h"
#include "settings/qt/QtChoosers.h"
#include "settings/qt/QtDisplayConversion.h"
#include "store/CQuorvaneDoc.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"
#include "tests/support/qt/ModalWatch.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <deque>
#include <memory>

using namespace qv;

namespace {

// Choosers that answer from scripts and remember how they were asked.
class ScriptedChoosers final : public Choosers {
public:
    // Records the title and start folder so tests can check what the dialog passed, then answers
    // from the folder script.
    std::optional<QString> ChooseFolder(QWidget*, const QString& title,
                                        const QString& start) override {
        folderCalls.push_back({title, start});
        return Next(folders);
    }
    std::optional<FontAndColour> ChooseFont(QWidget*, const FontAndColour& initial) override {
        fontCalls.push_back(initial);
        return Next(fonts);
    }
    std::optional<QColor> ChooseColour(QWidget*, const QColor& initial,
                                       CustomColours& customColours) override {
        // The custom colours arrive by reference: a copy is kept as they were offered, then slot 3
        // is overwritten so tests can see whether the caller takes the edit back into its own
        // array.
        colourCalls.push_back(initial);
        offeredCustomColours = customColours;
        customColours[3] = 0x00FF00; // the user edits a custom slot
        return Next(colours);
    }

    // Answers are consumed front first, one per call. An empty optional in a script acts as a
    // cancelled chooser, and so does an exhausted script.
    std::deque<std::optional<QString>> folders;
    std::deque<std::optional<FontAndColour>> fonts;
    std::deque<std::optional<QColor>> colours;
    // Arguments of each call in order, the folder calls as title then starting folder.
    std::vector<std::pair<QString, QString>> folderCalls;
    std::vector<FontAndColour> fontCalls;
    std::vector<QColor> colourCalls;
    CustomColours offeredCustomColours{};

private:
    // Moves the front answer out by swapping it with an empty optional before popping it. When the
    // script is empty the result stays empty, so a test that queues nothing sees every chooser
    // cancelled, as cancellingTheChoosersChangesNothing relies on.
    template <typename T> static std::optional<T> Next(std::deque<std::optional<T>>& script) {
        std::optional<T> answer;
        if (!script.empty()) {
            answer.swap(script.front());
            script.pop_front();
        }
        return answer;
    }
};

using Writes = std::vector<std::string>;

// Presses a button of the options dialog once the main window has opened it; `seen` tells
// whether it came.
void PressInOptionsDialog(QDialogButtonBox::StandardButton which, bool& seen) {
    // The handler runs on the dialog the main window opens, so the tests set this up before
    // triggering the Options action. It clicks the real Change buttons, which use up one queued
    // folder and one queued colour from the main window's choosers, then presses the given button.
    test::WhenModalOpens<COptionsDlg>(
        [which](COptionsDlg& dialog) {
            // Choose a folder and a colour, and switch the delete question off.
            dialog.findChild<QPushButton*>("changeDirButton")->click();
            dialog.findChild<QPushButton*>("changeColorButton")->click();
            dialog.findChild<QCheckBox*>("confirmDeleteCheck")->setChecked(false);
            // Only this press differs between Ok and Cancel: the folder, colour and delete choice
            // made above are the same for both.
            dialog.findChild<QDialogButtonBox*>("buttons")->button(which)->click();
        },
        &seen);
}

// Renders the widget off screen and reads one pixel, so the tests check what is painted rather
// than palette values alone.
QColor PixelAt(QWidget* widget, QPoint point) {
    return widget->grab().toImage().pixelColor(point);
}

} // namespace

// Qt Test runs each private slot as a separate case; a slot with a _data twin runs once per row
// added there.
class OptionsDialogTest : public QObject {
    Q_OBJECT

private:
    // One options command: the settings, the program's display settings and the dialog.
    struct Fixture {
        // Seeds the directory and a delete question of 1. The display gets a background, a custom
        // colour 0 that the colour chooser can be seen to receive, and a font height of -15, which
        // the font chooser gets back as a 15 pixel size. The callback counts how often the dialog
        // reports a display change.
        Fixture() {
            settings.Set("Config", "QuorvDir", "/data/quorv/");
            settings.Set("Settings", "ConfirmDel", "1");
            display.backgroundColour = 0xEFEFEF;
            display.customColours[0] = 0x112233;
            display.font.faceName = "DejaVu Sans";
            display.font.height = -15;
            display.faceName = "DejaVu Sans";
            dialog = std::make_unique<COptionsDlg>(display, settings, choosers,
                                                   [this] { ++displayChanges; });
            // Set before show, because showing is what writes the directory and delete question
            // back to the settings.
            dialog->SetConfirmDelete(true);
            dialog->show();
            // Afterwards an empty writes list means a test's clicks stored nothing.
            settings.writes.clear(); // what opening wrote is checked on its own
        }
        // Looks the child up by object name and type; the result is null when no such child
        // exists.
        template <typename T> T* Child(const char* name) const {
            return dialog->findChild<T*>(QString::fromLatin1(name));
        }
        // Sends a real mouse click rather than calling click(), so the widget's own event handling
        // runs.
        void Click(const char* button) const {
            QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton);
        }
        // Presses one standard button of the dialog's button box, so Ok and Cancel take the same
        // path a user's click does.
        void Press(QDialogButtonBox::StandardButton which) const {
            QTest::mouseClick(Child<QDialogButtonBox>("buttons")->button(which), Qt::LeftButton);
        }

        // Settings, display and choosers are declared before the dialog, so they are built before
        // it is constructed from them and destroyed only after it.
        test::MemorySettings settings;
        DisplaySettings display;
        ScriptedChoosers choosers;
        // Incremented by the dialog's display-change callback; stays 0 when nothing changed the
        // display.
        int displayChanges = 0;
        std::unique_ptr<COptionsDlg> dialog;
    };

private slots:
    // Opening a dialog writes the directory and delete question back even when unchanged.
    // Constructing it writes nothing, and SetConfirmDelete before show decides the written value,
    // here 0.
    void openingWritesTheCurrentValuesBack() {
        test::MemorySettings settings;
        settings.Set("Config", "QuorvDir", "/data/quorv/");
        DisplaySettings display;
        ScriptedChoosers choosers;
        COptionsDlg dialog(display, settings, choosers, {});
        dialog.SetConfirmDelete(false);
        QVERIFY(settings.writes.empty()); // nothing before the dialog opens
        dialog.show();
        QCOMPARE(settings.writes,
                 (Writes{"Config/QuorvDir=/data/quorv/", "Settings/ConfirmDel=0"}));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
        QVERIFY(!dialog.findChild<QCheckBox*>("confirmDeleteCheck")->isChecked());
        QCOMPARE(dialog.findChild<QLabel*>("directoryLabel")->toolTip(),
                 QStringLiteral("/data/quorv/"));

        // An unset directory stays empty.
        test::MemorySettings empty;
        // With no directory stored, the dialog writes an empty one rather than inventing a path.
        COptionsDlg fresh(display, empty, choosers, {});
        fresh.SetConfirmDelete(true);
        fresh.show();
        QCOMPARE(empty.writes, (Writes{"Config/QuorvDir=", "Settings/ConfirmDel=1"}));
    }

    void cancelLeavesDirectoryAndDeleteQuestionAsTheyWere() {
        Fixture f;
        // The Change button below uses up this folder, and the dialog shows it with a separator
        // appended.
        f.choosers.folders.push_back(QStringLiteral("/elsewhere"));
        f.Click("changeDirButton");
        f.Child<QCheckBox>("confirmDeleteCheck")->click();
        QCOMPARE(f.dialog->DirectoryText(), std::string("/elsewhere/"));
        QVERIFY(f.settings.writes.empty()); // choosing a folder stores nothing yet
        // A copy taken before Cancel, to compare the display fields afterwards.
        const DisplaySettings before = f.display;

        // Cancel must store neither the new directory nor the unticked delete question, and must
        // leave the display untouched and unreported.
        f.Press(QDialogButtonBox::Cancel);
        QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
        QVERIFY(f.settings.writes.empty());
        QCOMPARE(f.settings.values["Config/QuorvDir"], std::string("/data/quorv/"));
        QCOMPARE(f.display.backgroundColour, before.backgroundColour);
        QVERIFY(f.display.font == before.font);
        QVERIFY(!f.display.fontChanged);
        QCOMPARE(f.displayChanges, 0);
    }

    void okWritesTheNewDirectoryAndDeleteQuestion() {
        Fixture f;
        f.choosers.folders.push_back(QStringLiteral("/srv/almanac"));
        f.Click("changeDirButton");
        // Exactly one chooser call, with this title and starting at the stored directory.
        QCOMPARE(f.choosers.folderCalls.size(), size_t(1));
        QCOMPARE(f.choosers.folderCalls[0].first, QStringLiteral("Choose Your Quorv Directory:"));
        QCOMPARE(f.choosers.folderCalls[0].second, QStringLiteral("/data/quorv/"));
        QCOMPARE(f.Child<QLabel>("directoryLabel")->toolTip(), QStringLiteral("/srv/almanac/"));

        f.Child<QCheckBox>("confirmDeleteCheck")->click();
        // Ok hides the dialog and stores both values, directory first and then the delete
        // question. ConfirmDelete reads back false because the click above unticked the box.
        f.Press(QDialogButtonBox::Ok);
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QVERIFY(!f.dialog->isVisible());
        QVERIFY(!f.dialog->ConfirmDelete());
        QCOMPARE(f.settings.writes,
                 (Writes{"Config/QuorvDir=/srv/almanac/", "Settings/ConfirmDel=0"}));
    }

    // Each row gives the stored text for the two day fields and the values the spin boxes must
    // show. Empty, non-numeric or out-of-range text falls back to 14 and 7. Upcoming days run from
    // 1 to 366 and days ahead from 0 to 365, so 366 and 365 are kept while 367 and 366 fall back,
    // and 0 days ahead is kept while 0 upcoming days is not.
    void theDayFieldsReadTheirSettingsAndOkWritesChanges_data() {
        QTest::addColumn<QString>("storedDays"); // empty: not stored
        QTest::addColumn<QString>("storedAhead");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("ahead");
        QTest::newRow("unset") << ""
                               << "" << 14 << 7;
        QTest::newRow("chosen") << "30"
                                << "0" << 30 << 0;
        QTest::newRow("largest") << "366"
                                 << "365" << 366 << 365;
        QTest::newRow("words") << "abc"
                               << "7 days" << 14 << 7;
        QTest::newRow("too small") << "0"
                                   << "-1" << 14 << 7;
        QTest::newRow("too large") << "367"
                                   << "366" << 14 << 7;
    }

    void theDayFieldsReadTheirSettingsAndOkWritesChanges() {
        QFETCH(QString, storedDays);
        QFETCH(QString, storedAhead);
        QFETCH(int, days);
        QFETCH(int, ahead);
        test::MemorySettings settings;
        if (!storedDays.isEmpty())
            settings.Set("Settings", "UpcomingDays", storedDays.toStdString());
        if (!storedAhead.isEmpty())
            settings.Set("Settings", "NoticeDaysAhead", storedAhead.toStdString());
        DisplaySettings display;
        ScriptedChoosers choosers;
        COptionsDlg dialog(display, settings, choosers, {});
        dialog.show();
        auto* daysBox = dialog.findChild<QSpinBox*>("upcomingDaysSpin");
        auto* aheadBox = dialog.findChild<QSpinBox*>("noticeDaysAheadSpin");
        QCOMPARE(daysBox->value(), days);
        QCOMPARE(aheadBox->value(), ahead);
        // Zero days ahead shows the special text instead of a number. The comparison holds both
        // ways, so a nonzero value must not read "none".
        QCOMPARE(aheadBox->text() == QStringLiteral("none"), ahead == 0);
        QCOMPARE(daysBox->minimum(), 1);
        QCOMPARE(daysBox->maximum(), 366);

        // Unchanged values are not written; typed ones are, and out-of-range typing is held in.
        const std::size_t opened = settings.writes.size();
        // Ok with the values as opened adds only two writes, the directory and the delete
        // question, so fields read from the store are not written again.
        dialog.findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(settings.writes.size(), opened + 2); // the directory and the delete question

        // A second dialog over the same store reads back the values just written.
        COptionsDlg again(display, settings, choosers, {});
        again.show();
        auto* typedDays = again.findChild<QSpinBox*>("upcomingDaysSpin");
        // Selecting all first makes the typed digits replace the whole text instead of being
        // appended to it.
        typedDays->selectAll();
        QTest::keyClicks(typedDays, QStringLiteral("21"));
        auto* typedAhead = again.findChild<QSpinBox*>("noticeDaysAheadSpin");
        typedAhead->selectAll();
        // The typed value always differs from the shown one, so the write below comes from a
        // change; with the rows above it is always 3.
        QTest::keyClicks(typedAhead, ahead == 3 ? QStringLiteral("4") : QStringLiteral("3"));
        const std::size_t before = settings.writes.size();
        again.findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Ok)->click();
        // Skips the two writes that Ok makes first, directory and delete question, leaving only
        // the day fields in order.
        const Writes written(settings.writes.begin() + static_cast<std::ptrdiff_t>(before) + 2,
                             settings.writes.end());
        QCOMPARE(written,
                 (Writes{"Settings/UpcomingDays=21", ahead == 3 ? "Settings/NoticeDaysAhead=4"
                                                                : "Settings/NoticeDaysAhead=3"}));
    }

    void anAutostartEntryThatCannotBeWrittenUnticksTheBoxWithAMessage() {
        test::TempDir dir;
        // A plain file named config sits where the configuration folder should be, so the
        // autostart folder beneath it cannot be created.
        dir.Write("config", "a file where the configuration folder belongs");
        const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
        // The old value is saved first. A null value means the variable was unset, and it is
        // restored by unsetting rather than by setting it empty.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir.File("config")));
        Fixture f;
        auto* box = f.Child<QCheckBox>("autostartCheck");
        QVERIFY(!box->isChecked());
        box->setChecked(true);
        QString shown;
        bool seen = false;
        test::WhenModalOpens<QMessageBox>(
            [&](QMessageBox& message) {
                shown = message.text();
                message.accept();
            },
            &seen);
        f.Press(QDialogButtonBox::Ok);
        // The environment is restored before any check, because a failing QVERIFY returns from the
        // slot at once and would leave later tests pointed at the temporary folder.
        if (configHome.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", configHome);
        QVERIFY(seen);
        // The message must name the folder that could not be written; if it does not, the shown
        // text is printed.
        QVERIFY2(shown.contains(QString::fromStdString(dir.File("config/autostart"))),
                 qPrintable(shown));
        // After the failure the box is unticked again and no entry file exists.
        QVERIFY(!box->isChecked());
        QVERIFY(!dir.Exists("config/autostart/quorvane-notify.desktop"));
    }

    // A separator is added only when missing: "/home/ann/almanac" gains one, while "/home/ann/"
    // and "/" stay as they are. An empty answer or a cancelled chooser keeps the stored
    // /data/quorv/.
    void aChosenFolderEndsInTheSeparator_data() {
        QTest::addColumn<std::optional<QString>>("chosen");
        QTest::addColumn<QString>("directory");
        QTest::newRow("folder") << std::optional<QString>("/home/ann/almanac")
                                << QStringLiteral("/home/ann/almanac/");
        QTest::newRow("folder with separator")
            << std::optional<QString>("/home/ann/") << QStringLiteral("/home/ann/");
        QTest::newRow("root stays") << std::optional<QString>("/") << QStringLiteral("/");
        QTest::newRow("no file-system path")
            << std::optional<QString>("") << QStringLiteral("/data/quorv/");
        QTest::newRow("cancelled") << std::optional<QString>() << QStringLiteral("/data/quorv/");
    }
    void aChosenFolderEndsInTheSeparator() {
        QFETCH(std::optional<QString>, chosen);
        QFETCH(QString, directory);
        Fixture f;
        f.choosers.folders.push_back(chosen);
        f.Click("changeDirButton");
        // Ok stores what the dialog shows, so the text, the tooltip and the stored value must
        // agree.
        f.Press(QDialogButtonBox::Ok);
        QCOMPARE(QString::fromStdString(f.dialog->DirectoryText()), directory);
        QCOMPARE(f.Child<QLabel>("directoryLabel")->toolTip(), directory);
        QCOMPARE(QString::fromStdString(f.settings.values["Config/QuorvDir"]), directory);
    }

    void aChosenFontStaysAfterCancelAndIsSavedAtClose() {
        Fixture f;
        QFont chosen(QStringLiteral("DejaVu Serif"));
        chosen.setPointSize(14);
        chosen.setBold(true);
        chosen.setItalic(true);
        // The chooser answers red. It is stored as 0x0000FF and written at close as 255, because
        // red sits in the lowest byte.
        f.choosers.fonts.push_back(Choosers::FontAndColour{chosen, QColor(255, 0, 0)});
        f.Click("changeFontButton");

        // The chooser starts from the display font and its colour.
        QCOMPARE(f.choosers.fontCalls.size(), size_t(1));
        QCOMPARE(f.choosers.fontCalls[0].font.family(), QStringLiteral("DejaVu Sans"));
        // The Fixture's height of -15 reaches the chooser as a 15 pixel size.
        QCOMPARE(f.choosers.fontCalls[0].font.pixelSize(), 15);
        QCOMPARE(f.choosers.fontCalls[0].colour, QColor(Qt::black));

        // At once: the settings, the sample and the view.
        QVERIFY(f.display.fontChanged);
        QCOMPARE(f.display.faceName, std::string("DejaVu Serif"));
        // The 14 point font is kept as 140, tenths of a point; bold becomes weight 700 and italic
        // becomes 1.
        QCOMPARE(f.display.fontSize, 140);
        QCOMPARE(f.display.fontColour, ColorRef{0x0000FF});
        QCOMPARE(f.display.font.weight, 700);
        QCOMPARE(int(f.display.font.italic), 1);
        // One change is reported at once, before any button of the dialog is pressed.
        QCOMPARE(f.displayChanges, 1);
        auto* sample = f.Child<QLabel>("fontSample");
        QCOMPARE(sample->text(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(sample->font().family(), QStringLiteral("DejaVu Serif"));
        QVERIFY(sample->font().bold());

        // Cancel does not undo the font: it is already applied and stays marked as changed.
        f.Press(QDialogButtonBox::Cancel);
        QVERIFY(f.display.fontChanged);
        QCOMPARE(f.display.faceName, std::string("DejaVu Serif"));

        // The changed font is written only by WriteAtClose. A separate store keeps the dialog's
        // own writes out of the check.
        test::MemorySettings closing;
        f.display.WriteAtClose(closing);
        QCOMPARE(closing.values["Settings/lfFaceName"], std::string("DejaVu Serif"));
        QCOMPARE(closing.values["Settings/fontSize"], std::string("140"));
        QCOMPARE(closing.values["Settings/fontColor"], std::string("255"));
        QCOMPARE(closing.values["Settings/lfWeight"], std::string("700"));
        QCOMPARE(closing.values["Settings/lfItalic"], std::string("1"));
    }

    // No answers are queued, so both choosers are asked once and return nothing, leaving the
    // display unchanged and unreported.
    void cancellingTheChoosersChangesNothing() {
        Fixture f;
        const DisplaySettings before = f.display;
        f.Click("changeFontButton");
        f.Click("changeColorButton");
        QCOMPARE(f.choosers.fontCalls.size(), size_t(1));
        QCOMPARE(f.choosers.colourCalls.size(), size_t(1));
        QVERIFY(!f.display.fontChanged);
        QVERIFY(f.display.font == before.font);
        QCOMPARE(f.display.backgroundColour, before.backgroundColour);
        QCOMPARE(f.displayChanges, 0);
    }

    void aChosenColourRepaintsTheViewAndTheSwatch() {
        // The real day view, refreshed the way the main window does it.
        test::TempDir directory;
        test::MemorySettings settings;
        test::ScriptedPrompter prompter;
        test::FixedClock clock({2026, 12, 5});
        CQuorvaneDoc document(prompter, clock);
        document.SetDirectory(DataDirectory(directory.Path()));
        DisplaySettings display;
        display.backgroundColour = 0xEFEFEF;
        display.customColours[0] = 0x112233;
        QFont font = FontFromDescription(display.font, display.fontSize);
        // The real view over a document in an empty temporary folder, as the main window builds
        // it.
        CQuorvaneView view(document, display, font);
        document.AttachView(&view);
        view.resize(300, 200);
        view.show();
        // Fills the view with the clock's day, which has no entries here.
        ShowCurrentDay(document);

        ScriptedChoosers choosers;
        choosers.colours.push_back(QColor(0x20, 0x40, 0x80));
        // The callback repeats the main window's refresh: rebuild the font from its description,
        // reapply the display format and redraw the day.
        COptionsDlg dialog(display, settings, choosers, [&] {
            font = FontFromDescription(display.font, display.fontSize);
            view.ApplyDisplayFormat();
            ShowCurrentDay(document);
        });
        dialog.show();
        // None chosen yet: the swatch and the chooser start from the desktop's background, on
        // which the day shows.
        const QColor desktop = QApplication::palette().color(QPalette::Base);
        // The display holds 0xEFEFEF, but backgroundChosen is false, so neither the swatch nor the
        // view uses it.
        QCOMPARE(PixelAt(dialog.findChild<QLabel*>("colourSwatch"), {40, 10}), desktop);
        QCOMPARE(view.palette().color(QPalette::Base), desktop);

        QVERIFY(!display.backgroundChosen);
        QTest::mouseClick(dialog.findChild<QPushButton*>("changeColorButton"), Qt::LeftButton);
        QCOMPARE(choosers.colourCalls.at(0), desktop);
        // QColor(0x20, 0x40, 0x80) becomes 0x804020, with red 0x20 in the lowest byte and blue
        // 0x80 in the third.
        QCOMPARE(display.backgroundColour, ColorRef{0x804020});
        QVERIFY(display.backgroundChosen); // stored when the window closes
        const QColor chosen(0x20, 0x40, 0x80);
        auto* swatch = dialog.findChild<QLabel*>("colourSwatch");
        // The centre of the swatch is filled with the chosen colour, inside a black frame whose
        // corner is checked next.
        QCOMPARE(PixelAt(swatch, {swatch->width() / 2, swatch->height() / 2}), chosen);
        QCOMPARE(PixelAt(swatch, {0, 0}), QColor(Qt::black)); // the frame around it
        QCOMPARE(view.palette().color(QPalette::Base), chosen);
        // A pixel near the bottom right of the viewport, past any text, checks the painted
        // background and not only the palette.
        QCOMPARE(
            PixelAt(view.viewport(), {view.viewport()->width() - 5, view.viewport()->height() - 5}),
            chosen);
        QVERIFY(
            view.toPlainText().startsWith(QStringLiteral("No Date Information Saved for Today.")));

        // The custom colours were offered and took back the user's edit in place.
        QCOMPARE(choosers.offeredCustomColours[0], ColorRef{0x112233});
        // The chooser's in-place edit of slot 3 reaches the display's array, while slot 0 keeps
        // its value.
        QCOMPARE(display.customColours[3], ColorRef{0x00FF00});
        QCOMPARE(display.customColours[0], ColorRef{0x112233});

        // Kept when the dialog is then cancelled.
        dialog.reject();
        QCOMPARE(display.backgroundColour, ColorRef{0x804020});
    }

    // A negative x counts from the right edge. For an 80 pixel wide label, -1 gives x 79, the
    // rightmost pixel, so no action, and -2 gives 78, so an action. Each row expects the double
    // click to open only the chooser belonging to that control, or none.
    void doubleClickActsOnlyStrictlyInside_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("acts");
        for (const char* control : {"colourSwatch", "directoryLabel", "fontSample"}) {
            const QString name = QString::fromLatin1(control);
            QTest::addRow("%s left border", control) << name << 0 << false;
            QTest::addRow("%s one pixel inside", control) << name << 1 << true;
            QTest::addRow("%s right border", control) << name << -1 << false;
            QTest::addRow("%s one pixel inside right", control) << name << -2 << true;
        }
    }
    void doubleClickActsOnlyStrictlyInside() {
        QFETCH(QString, control);
        QFETCH(int, x);
        QFETCH(bool, acts);
        Fixture f;
        auto* widget = f.dialog->findChild<QLabel*>(control);
        QVERIFY(widget != nullptr);
        // The click lands halfway down, so only the left and right borders are under test.
        const QPoint at(x >= 0 ? x : widget->width() + x, widget->height() / 2);
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);

        const size_t colour = f.choosers.colourCalls.size();
        const size_t folder = f.choosers.folderCalls.size();
        const size_t font = f.choosers.fontCalls.size();
        // A bool converts to 1 or 0, so each chooser must be asked once for its own control and
        // never for the others.
        QCOMPARE(colour, size_t(acts && control == "colourSwatch"));
        QCOMPARE(folder, size_t(acts && control == "directoryLabel"));
        QCOMPARE(font, size_t(acts && control == "fontSample"));
    }

    // Rows 0 and height-1 are the top and bottom borders and do nothing, and neither does a
    // right-button double click inside. Row 1 is inside and opens the colour chooser once.
    void doubleClickOnTheTopOrBottomBorderDoesNothing() {
        Fixture f;
        auto* swatch = f.Child<QLabel>("colourSwatch");
        QTest::mouseDClick(swatch, Qt::LeftButton, {}, QPoint(40, 0));
        QTest::mouseDClick(swatch, Qt::LeftButton, {}, QPoint(40, swatch->height() - 1));
        QTest::mouseDClick(swatch, Qt::RightButton, {}, QPoint(40, 10));
        QVERIFY(f.choosers.colourCalls.empty());
        QTest::mouseDClick(swatch, Qt::LeftButton, {}, QPoint(40, 1));
        QCOMPARE(f.choosers.colourCalls.size(), size_t(1));
    }

    void theFontChooserStartsFromTheFontAndOffersTheColourAmongTheEffects() {
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPointSize(13);
        // Built without exec, so the selection can be read as it starts.
        FontColourDialog chooser(font, QColor(0, 128, 0));
        QCOMPARE(chooser.SelectedFont().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(chooser.SelectedFont().pointSize(), 13);
        // OK without a change gives the same face back: upright, normal weight and width.
        QVERIFY(!chooser.SelectedFont().italic());
        QVERIFY(!chooser.SelectedFont().bold());
        // If the check fails, the style name is printed.
        QVERIFY2(!chooser.SelectedFont().styleName().contains(QStringLiteral("Condensed")),
                 qPrintable(chooser.SelectedFont().styleName()));
        QFont bold = font;
        bold.setBold(true);
        // A bold starting font stays bold.
        QVERIFY(FontColourDialog(bold, Qt::black).SelectedFont().bold());
        QCOMPARE(chooser.SelectedColour(), QColor(0, 128, 0));
        // The colour button sits inside the group box titled Effects.
        auto* effects = qobject_cast<QGroupBox*>(chooser.ColourButton()->parentWidget());
        QVERIFY(effects != nullptr);
        QCOMPARE(effects->title(), QStringLiteral("Effects"));
        chooser.SetColour(QColor(200, 0, 0));
        QCOMPARE(chooser.SelectedColour(), QColor(200, 0, 0));
        chooser.SetColour(QColor()); // an invalid colour is no choice
        QCOMPARE(chooser.SelectedColour(), QColor(200, 0, 0));
    }

    void theMainWindowTakesOverTheOptionsAfterOk() {
        test::TempDir first;
        test::TempDir second;
        // The two folders hold different December entries, so the view shows which directory is
        // loaded.
        first.Write("december.qrv", test::CrLfLines({"B12051950 Grandmother"}));
        second.Write("december.qrv", test::CrLfLines({"B12061960 Uncle Bob"}));
        first.Write("remind.qrv", "");
        second.Write("remind.qrv", "");
        test::MemorySettings settings;
        settings.Set("Config", "QuorvDir", first.Path());
        test::ScriptedPrompter prompter;
        test::FixedClock clock({2026, 12, 5});
        CQuorvaneApp app(settings, prompter, clock);
        QVERIFY(app.InitInstance());
        CMainFrame& frame = *app.MainFrame();
        ScriptedChoosers choosers;
        // The frame's choosers are replaced, so the Options command gets the scripted answers.
        frame.SetChoosers(&choosers);
        CQuorvaneView& view = *app.View();
        QVERIFY(view.toPlainText().contains(QStringLiteral("Grandmother")));
        // The date bar's fields hold another date than the one loaded: that one is loaded after
        // OK.
        frame.QuorvBar()->ShowDate({2026, 12, 6});

        // Cancel: the colour shows already, the rest is not taken over.
        choosers.folders.push_back(QString::fromStdString(second.Path()));
        // One folder and one colour are queued for each opening of the dialog, and the handler's
        // clicks use them up.
        choosers.colours.push_back(QColor(0x20, 0x40, 0x80));
        QAction* options = frame.findChild<QAction*>("actionOptions");
        QVERIFY(options->isEnabled());
        bool seen = false;
        // Registered before the trigger, which opens the dialog.
        PressInOptionsDialog(QDialogButtonBox::Cancel, seen);
        options->trigger();
        QVERIFY(seen);
        // Cancel keeps the colour, which was applied at once, but the delete question stays on and
        // the first directory stays loaded.
        QCOMPARE(app.Display().backgroundColour, ColorRef{0x804020});
        QCOMPARE(view.palette().color(QPalette::Base), QColor(0x20, 0x40, 0x80));
        QVERIFY(view.toPlainText().contains(QStringLiteral("Grandmother")));
        QVERIFY(app.Display().confirmDelete);
        QCOMPARE(app.Document().Directory().Path(), first.Path());

        // OK: the delete question, the directory and the day from it.
        choosers.folders.push_back(QString::fromStdString(second.Path()));
        choosers.colours.push_back(QColor(0x20, 0x40, 0x80));
        seen = false;
        PressInOptionsDialog(QDialogButtonBox::Ok, seen);
        options->trigger();
        QVERIFY(seen);
        QVERIFY(!app.Display().confirmDelete);
        QCOMPARE(settings.values["Config/QuorvDir"], second.Path());
        QCOMPARE(settings.values["Settings/ConfirmDel"], std::string("0"));
        // After Ok the document switches to the second folder and loads the date bar's 6 December
        // rather than the 5th shown before, without putting any question to the user.
        QCOMPARE(app.Document().Directory().Path(), second.Path());
        QVERIFY(view.toPlainText().contains(QStringLiteral("Uncle Bob")));
        QVERIFY(!view.toPlainText().contains(QStringLiteral("Grandmother")));
        QCOMPARE(app.Document().CurrentDate(), (CalendarDate{2026, 12, 6}));
        QVERIFY(prompter.questions.empty());

        // The chosen background is stored when the window closes (0x804020 as 0x00BBGGRR).
        QVERIFY(settings.values.find("Settings/BGColor") == settings.values.end());
        // Closing the frame is what stores the background, written as the decimal text of
        // 0x804020.
        QVERIFY(frame.close());
        QCOMPARE(settings.values["Settings/BGColor"], std::to_string(0x804020));
    }

    void theHelpMenuOpensTheAboutBoxAndTheHelpPage() {
        test::TempDir data;
        data.Write("december.qrv", "");
        data.Write("remind.qrv", "");
        test::MemorySettings settings;
        settings.Set("Config", "QuorvDir", data.Path());
        test::ScriptedPrompter prompter;
        test::FixedClock clock({2026, 12, 5});
        CQuorvaneApp app(settings, prompter, clock);
        QVERIFY(app.InitInstance());
        QString target;
        bool seen = false;
        test::WhenModalOpens<CAboutDlg>(
            [&target](CAboutDlg& about) {
                target = about.LocalHelpLink()->Target();
                about.accept();
            },
            &seen);
        QAction* about = app.MainFrame()->findChild<QAction*>("actionAbout");
        QVERIFY(about->isEnabled());
        about->trigger();
        QVERIFY(seen);
        // The About box links to the same page the app reports as its help page, and that file
        // must exist.
        QCOMPARE(target, app.HelpPage());
        // The page ships with the program: the build tree holds it as an installation does.
        QVERIFY2(QFileInfo(target).isFile(), qPrintable(target));

        std::vector<QUrl> opened;
        // The opener records each URL and reports success, so no browser starts.
        app.SetHelpOpener([&opened](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        // Help Topics opens the page as a local file URL.
        app.MainFrame()->findChild<QAction*>("actionHelpTopics")->trigger();
        QCOMPARE(opened, (std::vector<QUrl>{QUrl::fromLocalFile(target)}));

        // With a page that does not exist the opener is not called again; instead the user gets a
        // message ending with the missing target.
        app.SetHelpPage(QString::fromStdString(data.File("no-such-help.html")));
        app.MainFrame()->findChild<QAction*>("actionHelpTopics")->trigger();
        QCOMPARE(opened.size(), std::size_t(1));
        QCOMPARE(prompter.messages.back(),
                 "Can't open default browser or file not found.\nTarget page was: " +
                     data.File("no-such-help.html"));
    }

    // Custom colours are passed as 0x00BBGGRR: slot 0, holding 0x0000FF, is offered to the Qt
    // dialog as red (255, 0, 0). The loop runs the accept case and then the reject case over the
    // same array. In both cases the dialog's edit of slot 5 is taken back, so blue (0, 0, 255)
    // becomes 0xFF0000, but only accepting returns the current colour.
    void qtColourChooserTakesBackTheCustomColoursInPlace() {
        QtChoosers choosers;
        Choosers::CustomColours custom;
        custom.fill(0xFFFFFF);
        custom[0] = 0x0000FF;
        for (const bool confirm : {true, false}) {
            QColor offered;
            bool seen = false;
            test::WhenModalOpens<QColorDialog>(
                [&offered, confirm](QColorDialog& dialog) {
                    offered = QColorDialog::customColor(0);
                    dialog.setCurrentColor(QColor(1, 2, 3));
                    QColorDialog::setCustomColor(5,
                                                 confirm ? QColor(0, 255, 0) : QColor(0, 0, 255));
                    confirm ? dialog.accept() : dialog.reject();
                },
                &seen);
            const std::optional<QColor> chosen =
                choosers.ChooseColour(nullptr, QColor(Qt::white), custom);
            QVERIFY(seen);
            QCOMPARE(offered, QColor(255, 0, 0));
            QCOMPARE(chosen, confirm ? std::optional<QColor>(QColor(1, 2, 3)) : std::nullopt);
            // Slot 0 was not edited in the dialog and keeps its value.
            QCOMPARE(custom[0], ColorRef{0x0000FF});
            QCOMPARE(custom[5], confirm ? ColorRef{0x00FF00} : ColorRef{0xFF0000});
        }
    }

    void qtFontChooserReturnsTheFontWithItsColour() {
        QtChoosers choosers;
        QFont start(QStringLiteral("DejaVu Sans"));
        start.setPointSize(11);
        bool seen = false;
        test::WhenModalOpens<FontColourDialog>(
            [](FontColourDialog& dialog) {
                dialog.SetColour(QColor(0, 0, 128));
                dialog.accept();
            },
            &seen);
        // Accepting without touching the font returns it as given, together with the colour set in
        // the dialog.
        const auto chosen = choosers.ChooseFont(nullptr, {start, QColor(Qt::black)});
        QVERIFY(seen);
        QVERIFY(chosen.has_value());
        QCOMPARE(chosen->font.family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(chosen->font.pointSize(), 11);
        QCOMPARE(chosen->colour, QColor(0, 0, 128));

        // Whatever modal widget opens is closed without accepting, which the chooser reports as no
        // choice.
        test::WhenModalOpens<QWidget>([](QWidget& dialog) { dialog.close(); });
        QVERIFY(!choosers.ChooseFont(nullptr, {start, QColor(Qt::black)}).has_value());
    }
};

// QTEST_MAIN creates the application and runs every test slot; the .moc include supplies the
// meta-object code that Q_OBJECT needs for a class defined in a .cpp file.
QTEST_MAIN(OptionsDialogTest)
#include "options_dialog_test.moc"
