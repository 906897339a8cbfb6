/*
 * Qt Test checks that the date order, separator and first weekday, taken from the locale or from
 * the stored choice, reach the date bar, its calendar picker, the entry editor, the options dialog
 * and a screen reader's day name. WithLocale sets the toolkit's default locale and the program's
 * date style for one test. BarSetup builds a document with a fixed clock and shows a date bar in a
 * window of its own. Each test creates its WithLocale before its BarSetup, so the bar is built
 * under that locale. The tests then compare where widgets sit, their texts, the tab order and the
 * pixels drawn.
 */
#include "controls/qt/CBarBitmapButton.h"
#include "controls/qt/CDialogBitmapButton.h"
#include "controls/qt/CommandActions.h"
#include "dayview/qt/CQuorvaneView.h"
#include "editor/EntryEditorForm.h"
#include "editor/qt/CEntryEditorDlg.h"
#include "navigation/qt/CCalendarDlg.h"
#include "navigation/qt/CDayCell.h"
#include "navigation/qt/CQuorvBar.h"
#include "settings/DateOrderSetting.h"
#include "settings/DisplaySettings.h"
#include "settings/qt/COptionsDlg.h"
#include "settings/qt/DesktopDateStyle.h"
#include "settings/qt/QtChoosers.h"
#include "store/CQuorvaneDoc.h"
#include "store/DataDirectory.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace qv;

namespace {

// The toolkit's default locale and the program's date style for one test, put back after it.
class WithLocale {
public:
    // Records the current default locale in before_ before replacing it. The locale is set before
    // the choice is applied, because AsTheSystem takes its order from that locale: German alone
    // gives day first, while German with MonthFirst gives the classic style.
    explicit WithLocale(const QLocale& locale,
                        DateOrderChoice choice = DateOrderChoice::AsTheSystem)
        : before_(QLocale()) {
        QLocale::setDefault(locale);
        ApplyDateOrderChoice(choice);
    }
    // Puts back the saved locale but resets the style to the classic one rather than to the
    // earlier style, so every test ends on the classic style.
    ~WithLocale() {
        QLocale::setDefault(before_);
        SetDateStyle(kClassicDateStyle);
    }
    // Copying is barred so that one saved locale is restored only once.
    WithLocale(const WithLocale&) = delete;
    WithLocale& operator=(const WithLocale&) = delete;

private:
    QLocale before_;
};

// A date bar over an empty almanac on 5 December 2026, in a window of its own.
struct BarSetup {
    // The order of steps matters: the empty almanac is written before the document opens the
    // directory, and the view is attached before the bar is built over the document.
    explicit BarSetup(Qt::LayoutDirection direction = Qt::LeftToRight) {
        dir.WriteEmptyAlmanac();
        doc = std::make_unique<CQuorvaneDoc>(prompter, clock);
        doc->SetDirectory(DataDirectory(dir.Path()));
        doc->AttachView(&view);
        window = std::make_unique<QWidget>();
        window->setLayoutDirection(direction);
        auto* layout = new QVBoxLayout(window.get());
        bar = new CQuorvBar(*doc, actions);
        layout->addWidget(bar);
        // The window starts at the bar's preferred size, so later tests can compare widths across
        // bars and widen the window by a known amount.
        window->resize(window->sizeHint());
        window->show();
        // Waits until the window is on screen so that widget positions are final before any test
        // measures them.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // Searches by object name anywhere under the bar, so controls nested in inner layouts are
    // found too; a missing name yields a null pointer.
    template <typename T = QWidget> T* Child(const char* name) const {
        return bar->findChild<T*>(QString::fromLatin1(name));
    }
    // Where a control sits in the window, for comparing places across the bar.
    QRect Place(const char* name) const {
        QWidget* widget = Child(name);
        // Maps the control's top-left corner into window coordinates, so controls from different
        // nested layouts can be compared on one axis.
        return {widget->mapTo(window.get(), QPoint(0, 0)), widget->size()};
    }
    // Returns null when ShowCalendar reports failure, and each test checks for that before using
    // the picker.
    CCalendarDlg* Calendar() const { return bar->ShowCalendar() ? bar->Calendar() : nullptr; }

    test::TempDir dir;
    test::ScriptedPrompter prompter{false};
    // The fixed date gives the "05" and "12" that the German test expects in the day and month
    // fields.
    test::FixedClock clock{{2026, 12, 5}};
    test::RecordingView view;
    std::unique_ptr<CQuorvaneDoc> doc;
    CommandActions actions;
    // Members are destroyed in reverse order, so the window, which owns the bar through its
    // layout, goes before the actions and the document that the bar was given.
    std::unique_ptr<QWidget> window;
    CQuorvBar* bar = nullptr;
};

// The weekday heads are labels named weekdayHead0 to weekdayHead6, where column 0 is the first day
// of the displayed week.
QString HeadText(CCalendarDlg* calendar, int column) {
    return calendar->findChild<QLabel*>(QStringLiteral("weekdayHead%1").arg(column))->text();
}

// The pixels where two pictures of one size differ by more than the edge smoothing does.
int DifferingPixels(const QImage& a, const QImage& b) {
    // Pictures of different sizes count every pixel of a as differing, so any zero-or-below check
    // fails.
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            const int difference =
                std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                          std::abs(p.blue() - q.blue())});
            // A pixel counts only when one channel differs by more than 32. For example,
            // (200,100,50) against (180,130,50) gives a largest difference of 30 and is not
            // counted.
            count += difference > 32 ? 1 : 0;
        }
    return count;
}

// Returns the index of the first cell whose day number matches, or -1 if no cell matches.
int CellOfDay(CCalendarDlg* calendar, int day) {
    for (int index = 0; index < CalendarGrid::kCells; ++index)
        if (calendar->Cell(index)->Day() == day)
            return index;
    return -1;
}

} // namespace

class DateOrderTest : public QObject {
    Q_OBJECT
private slots:
    // firstWeekday is 1 for a week starting on Sunday (C, en_US, ja_JP) and 2 for one starting on
    // Monday. The separator can differ from the order: en_GB is day first with a slash.
    void localesGiveTheirOrderSeparatorAndFirstWeekday_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("order");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<int>("firstWeekday");
        QTest::newRow("C") << "C" << int(DateOrder::MonthFirst) << QChar(u'/') << 1;
        QTest::newRow("en_US") << "en_US" << int(DateOrder::MonthFirst) << QChar(u'/') << 1;
        QTest::newRow("de_DE") << "de_DE" << int(DateOrder::DayFirst) << QChar(u'.') << 2;
        QTest::newRow("en_GB") << "en_GB" << int(DateOrder::DayFirst) << QChar(u'/') << 2;
        QTest::newRow("fr_FR") << "fr_FR" << int(DateOrder::DayFirst) << QChar(u'/') << 2;
        QTest::newRow("ja_JP") << "ja_JP" << int(DateOrder::YearFirst) << QChar(u'/') << 1;
    }
    void localesGiveTheirOrderSeparatorAndFirstWeekday() {
        QFETCH(QString, locale);
        QFETCH(int, order);
        QFETCH(QChar, separator);
        QFETCH(int, firstWeekday);
        const DateStyle style = DateStyleOfLocale(QLocale(locale));
        QCOMPARE(int(style.order), order);
        // The style keeps its separator as a single Latin-1 character, so it is widened before
        // being compared with the data's QChar.
        QCOMPARE(QChar::fromLatin1(style.separator), separator);
        QCOMPARE(style.firstWeekday, firstWeekday);
    }

    void aGermanLocaleShowsDayBeforeMonthAndAWeekFromMonday() {
        WithLocale german(QLocale(QLocale::German, QLocale::Germany));
        BarSetup s;
        // Each control's right edge must lie left of the next control's left edge, which proves
        // the visual order without depending on exact positions.
        QVERIFY(s.Place("dayField").right() < s.Place("monthField").left());
        QVERIFY(s.Place("dayField").right() < s.Place("dateSeparator").left());
        QVERIFY(s.Place("dateSeparator").right() < s.Place("monthField").left());
        // The separator label carries a leading space before the mark.
        QCOMPARE(s.Child<QLabel>("dateSeparator")->text(), QStringLiteral(" ."));
        QCOMPARE(s.Child<QLineEdit>("dayField")->text(), QStringLiteral("05"));
        QCOMPARE(s.Child<QLineEdit>("monthField")->text(), QStringLiteral("12"));
        // Tab goes from the day to the month, as they are read.
        QWidget* next = s.Child("dayField")->nextInFocusChain();
        // Labels such as the separator are in the focus chain but take no tab focus, so they are
        // skipped to reach the next real tab stop.
        while (next != nullptr && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        QCOMPARE(next, s.Child("monthField"));

        CCalendarDlg* calendar = s.Calendar();
        QVERIFY(calendar != nullptr);
        QCOMPARE(HeadText(calendar, 0), QStringLiteral("M"));
        QCOMPARE(HeadText(calendar, 6), QStringLiteral("S"));
        // With a week starting on Monday, the grid's index 0 is Monday 30 November, so Tuesday the
        // 1st sits at index 1.
        QCOMPARE(CellOfDay(calendar, 1), 1); // 1 December 2026 is a Tuesday
    }

    void enUsAndMonthFirstKeepTheClassicBar_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("choice");
        QTest::newRow("en_US") << "en_US" << int(DateOrderChoice::AsTheSystem);
        QTest::newRow("C") << "C" << int(DateOrderChoice::AsTheSystem);
        // An explicit month-first choice overrides a day-first locale and must give exactly the
        // classic style.
        QTest::newRow("de_DE, month first") << "de_DE" << int(DateOrderChoice::MonthFirst);
    }
    void enUsAndMonthFirstKeepTheClassicBar() {
        QFETCH(QString, locale);
        QFETCH(int, choice);
        WithLocale chosen{QLocale(locale), static_cast<DateOrderChoice>(choice)};
        // The style is checked before the bar is built, so a later failure points at the bar
        // rather than at the style.
        QVERIFY(CurrentDateStyle() == kClassicDateStyle);
        BarSetup s;
        QVERIFY(s.Place("monthField").right() < s.Place("dateSeparator").left());
        QVERIFY(s.Place("dateSeparator").right() < s.Place("dayField").left());
        QCOMPARE(s.Child<QLabel>("dateSeparator")->text(), QStringLiteral(" /"));
        CCalendarDlg* calendar = s.Calendar();
        QVERIFY(calendar != nullptr);
        const char* heads[] = {"S", "M", "Tu", "W", "Th", "F", "S"};
        for (int column = 0; column < 7; ++column)
            QCOMPARE(HeadText(calendar, column), QString::fromLatin1(heads[column]));
        // With a week starting on Sunday, Tuesday 1 December falls at index 2.
        QCOMPARE(CellOfDay(calendar, 1), 2);
    }

    // A screen reader names the day in the same language as the window's dates.
    void theDaysSpokenNameFollowsTheDateLocale() {
        {
            // The inner block ends the German setting before the C one starts, so the restores
            // happen in the right order.
            WithLocale german(QLocale(QLocale::German, QLocale::Germany));
            QCOMPARE(CQuorvaneView::AccessibleNameFor({2026, 12, 13}),
                     QStringLiteral("Entries for Sonntag, 13. Dezember 2026"));
        }
        WithLocale c(QLocale::c());
        QCOMPARE(CQuorvaneView::AccessibleNameFor({2026, 12, 13}),
                 QStringLiteral("Entries for Sunday, 13 December 2026"));
    }

    // The bar and an open picker follow a new choice at once.
    void aNewStyleReordersTheBarAndThePicker() {
        // The picker is opened before the style changes, to show that an already open picker
        // follows the new style.
        WithLocale german(QLocale(QLocale::German, QLocale::Germany));
        BarSetup s;
        CCalendarDlg* calendar = s.Calendar();
        QVERIFY(calendar != nullptr);
        // The global choice changes first; the bar is then told to reapply it, and the picker is
        // checked only after GoToDate.
        ApplyDateOrderChoice(DateOrderChoice::MonthFirst);
        s.bar->ApplyDateStyle();
        s.bar->GoToDate();
        // Pending layout work must run before positions are read, or the old order would still be
        // measured.
        QCoreApplication::processEvents(); // the bar lays itself out anew
        QVERIFY(s.Place("monthField").right() < s.Place("dayField").left());
        QCOMPARE(s.Child<QLabel>("dateSeparator")->text(), QStringLiteral(" /"));
        QCOMPARE(HeadText(calendar, 0), QStringLiteral("S"));
        QCOMPARE(CellOfDay(calendar, 1), 2);
    }

    void theOptionsStoreTheDateOrderAndIgnoreGarbage_data() {
        QTest::addColumn<QString>("stored"); // empty: not stored
        QTest::addColumn<int>("shown");
        // An empty value leaves the key unset; text and out-of-range numbers must fall back to
        // AsTheSystem just as the unset case does.
        QTest::newRow("unset") << "" << int(DateOrderChoice::AsTheSystem);
        QTest::newRow("as the system") << "0" << int(DateOrderChoice::AsTheSystem);
        QTest::newRow("month first") << "1" << int(DateOrderChoice::MonthFirst);
        QTest::newRow("a word") << "dd/mm" << int(DateOrderChoice::AsTheSystem);
        QTest::newRow("out of range") << "7" << int(DateOrderChoice::AsTheSystem);
    }
    void theOptionsStoreTheDateOrderAndIgnoreGarbage() {
        QFETCH(QString, stored);
        QFETCH(int, shown);
        test::MemorySettings settings;
        settings.Set("Config", "QuorvDir", "/data/quorv/");
        if (!stored.isEmpty())
            settings.Set("Settings", "DateOrder", stored.toStdString());
        DisplaySettings display;
        QtChoosers choosers;
        COptionsDlg dialog(display, settings, choosers, {});
        dialog.show();
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("dateOrderCombo"));
        QVERIFY(combo != nullptr);
        QCOMPARE(int(dialog.DateOrder()), shown);
        QCOMPARE(combo->currentText(), shown == int(DateOrderChoice::MonthFirst)
                                           ? QStringLiteral("month first")
                                           : QStringLiteral("as the system"));
        // Earlier writes are cleared so that the search below finds only what pressing OK wrote.
        settings.writes.clear();
        // The user switches to the other choice and presses OK: it is stored.
        combo->setCurrentIndex(1 - combo->currentIndex());
        const DateOrderChoice chosen = dialog.DateOrder();
        QVERIFY(int(chosen) != shown);
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttons"))
                              ->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
        // The stored choice is read back through the same reader the program uses, which proves a
        // full round trip.
        QCOMPARE(int(ReadDateOrderChoice(settings)), int(chosen));
        // Writes are recorded as "Section/Key=value". Choosing month first must record
        // "Settings/DateOrder=1", matching the data row that stores "1".
        QVERIFY(std::find(settings.writes.begin(), settings.writes.end(),
                          "Settings/DateOrder=" + std::to_string(int(chosen))) !=
                settings.writes.end());
    }

    // The entry editor's date boxes stand in the same order as the bar's fields.
    void theEditorsDateBoxesFollowTheOrder_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("separator");
        // Each list holds the box enums as ints, from left to right. The reminder row has no year
        // box, so ja_JP still expects month before day there.
        QTest::addColumn<QList<int>>("birthday"); // the boxes from left to right
        QTest::addColumn<QList<int>>("reminder");
        using Box = EntryEditorForm::Box;
        QTest::newRow("en_US") << "en_US"
                               << "/"
                               << QList<int>{int(Box::BirthdayMonth), int(Box::BirthdayDay),
                                             int(Box::BirthdayYear)}
                               << QList<int>{int(Box::StartMonth), int(Box::StartDay)};
        QTest::newRow("de_DE") << "de_DE"
                               << "."
                               << QList<int>{int(Box::BirthdayDay), int(Box::BirthdayMonth),
                                             int(Box::BirthdayYear)}
                               << QList<int>{int(Box::StartDay), int(Box::StartMonth)};
        QTest::newRow("ja_JP") << "ja_JP"
                               << "/"
                               << QList<int>{int(Box::BirthdayYear), int(Box::BirthdayMonth),
                                             int(Box::BirthdayDay)}
                               << QList<int>{int(Box::StartMonth), int(Box::StartDay)};
    }
    void theEditorsDateBoxesFollowTheOrder() {
        QFETCH(QString, locale);
        QFETCH(QString, separator);
        QFETCH(QList<int>, birthday);
        QFETCH(QList<int>, reminder);
        WithLocale chosen{QLocale(locale)};
        test::TempDir dir;
        test::ScriptedPrompter prompter;
        test::FixedClock clock{{2026, 12, 12}};
        EntryEditorForm form{DataDirectory(dir.Path()), prompter, clock};
        CEntryEditorDlg dialog(form, prompter);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // For each neighbouring pair, the point just past the left box's right edge must lie left
        // of the right box's left edge.
        for (const QList<int>& row : {birthday, reminder}) {
            for (qsizetype i = 1; i < row.size(); ++i) {
                QLineEdit* before = dialog.BoxWidget(static_cast<EntryEditorForm::Box>(row[i - 1]));
                QLineEdit* after = dialog.BoxWidget(static_cast<EntryEditorForm::Box>(row[i]));
                QVERIFY(before->mapTo(&dialog, QPoint(before->width(), 0)).x() <
                        after->mapTo(&dialog, QPoint(0, 0)).x());
            }
        }
        // The row's label names its first box; the marks between the boxes name none.
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
        bool dateLabelFound = false;
        for (QLabel* label : labels) {
            if (label->objectName() == QStringLiteral("dateSeparator")) {
                QCOMPARE(label->text(), separator);
                QCOMPARE(label->buddy(), nullptr);
            } else if (label->text() == QStringLiteral("Date:") &&
                       label->buddy() ==
                           dialog.BoxWidget(static_cast<EntryEditorForm::Box>(birthday[0]))) {
                dateLabelFound = true;
            }
        }
        QVERIFY(dateLabelFound);
    }

    // A wide window leaves its room at the end of the bar: the fields stay together.
    void theFieldsStayTogetherInAWideBar() {
        // Each pass builds a fresh bar in its own window, which is destroyed at the end of that
        // pass.
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            BarSetup s(direction);
            const QRect before = s.Place("dateSeparator");
            s.window->resize(s.window->width() + 400, s.window->height());
            QCoreApplication::processEvents();
            // The separator keeps its width when the window grows by 400 pixels, so the extra room
            // did not go to it.
            QCOMPARE(s.Place("dateSeparator").width(), before.width());
            const QRect month = s.Place("monthField"), day = s.Place("dayField");
            // The field centres may be apart by no more than one month field, the separator and 20
            // pixels of slack, so the extra room did not open up between the fields.
            QVERIFY(std::abs(day.center().x() - month.center().x()) <
                    month.width() + before.width() + 20);
        }
    }

    // Right to left, the bar is mirrored: the first control at the right edge, every control
    // clear of the others.
    void rightToLeftMirrorsTheBarWithoutOverlaps() {
        // Both bars use the US locale, so they differ only in direction and their sizes can be
        // compared.
        WithLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
        BarSetup ltr;
        BarSetup rtl(Qt::RightToLeft);
        const char* names[] = {"monthField", "dateSeparator", "dayField", "goDate",
                               "todaysDate", "previousDate",  "nextDate", "newOrEdit",
                               "sendToFile", "print",         "calendar"};
        const int width = rtl.window->width();
        QCOMPARE(width, ltr.window->width());
        for (std::size_t i = 0; i < std::size(names); ++i) {
            const QRect place = rtl.Place(names[i]);
            QVERIFY2(place.isValid() && !place.isEmpty(), names[i]);
            // The mirror image of its left-to-right place.
            const QRect mirrored = ltr.Place(names[i]);
            // A mirrored control's right edge must sit where the left-to-right left edge sits,
            // counted from the other side, within one pixel. For example, with a width of 600 and
            // a left edge of 10, the right edge must be 589.
            QVERIFY2(std::abs(place.right() - (width - 1 - mirrored.left())) <= 1, names[i]);
            for (std::size_t j = i + 1; j < std::size(names); ++j)
                QVERIFY2(!place.intersects(rtl.Place(names[j])),
                         qPrintable(QStringLiteral("%1 overlaps %2")
                                        .arg(QLatin1String(names[i]), QLatin1String(names[j]))));
        }
        QVERIFY(rtl.Place("previousDate").left() > rtl.Place("nextDate").right());
        // The arrows turn with the row: the previous-date arrow drawn right to left is the
        // next-date arrow of the left-to-right bar.
        const QImage previousRtl = rtl.Child("previousDate")->grab().toImage();
        const QImage previousLtr = ltr.Child("previousDate")->grab().toImage();
        // A horizontally flipped left-to-right arrow must match the right-to-left arrow pixel for
        // pixel.
        QCOMPARE(DifferingPixels(previousRtl, previousLtr.mirrored(true, false)), 0);
        // At least 40 pixels must differ from the unflipped arrow, so the arrow is not symmetric
        // and the check above means something.
        QVERIFY(DifferingPixels(previousRtl, previousLtr) > 40);
    }
};

// QTEST_MAIN supplies the application object and runs each private slot; the moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(DateOrderTest)
#include "date_order_test.moc"
