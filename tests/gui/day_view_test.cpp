/*
 * Drives a CQuorvaneView built on a temporary data folder, a fixed clock and a scripted prompter,
 * and checks the day text once it is shown. It covers the display format that the first
 * ShowDayText applies, readable colours under a dark desktop palette, plain unwrapped text and the
 * editable no-file message. It also covers mixed UTF-8 and Windows-1252 lines, today's day on the
 * first update, whole-word find, line-counted scrolling and CR LF converted to LF and back. Each
 * test builds its own ViewFixture, so the only state shared between tests is the application
 * palette, which the dark-desktop test puts back with a scope guard.
 */
#include "dayview/DayDisplay.h"
#include "dayview/DayTextComposer.h"
#include "dayview/qt/CQuorvaneView.h"
#include "dayview/qt/ViewText.h"
#include "settings/DisplaySettings.h"
#include "settings/TextContrast.h"
#include "settings/qt/QtDisplayConversion.h"
#include "store/CQuorvaneDoc.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <QApplication>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextOption>

#include <memory>
#include <optional>
#include <utility>

using namespace qv;

namespace {

// A view on a document of its own, with its own display settings.
struct ViewFixture {
    // The document needs prompter and clock, and the view needs document, display and font, so
    // both are built here in that order. Because view is declared last it is destroyed first,
    // before the document and settings it refers to.
    ViewFixture() {
        document = std::make_unique<CQuorvaneDoc>(prompter, clock);
        document->SetDirectory(DataDirectory(dir.Path()));
        font.setFamily(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(14);
        view = std::make_unique<CQuorvaneView>(*document, display, font);
        // At 300 by 200 pixels, the 400-character line overflows horizontally and the 200 lines
        // overflow vertically.
        view->resize(300, 200);
    }
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    // Every test sees 5 December 2026 as today, so an age is 2026 minus the year, for example 76
    // for 1950.
    test::FixedClock clock{{2026, 12, 5}};
    std::unique_ptr<CQuorvaneDoc> document;
    DisplaySettings display;
    QFont font;
    std::unique_ptr<CQuorvaneView> view;
};

} // namespace

class DayViewTest : public QObject {
    Q_OBJECT
private slots:
    // fontSize is in tenths of a point, as the row names show (110 for 11 point). firstTwips and
    // secondTwips are the expected positions of the two tab stops, in twips, for that size.
    void theDisplayFormatIsAppliedOnce_data() {
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<int>("firstTwips");
        QTest::addColumn<int>("secondTwips");
        QTest::newRow("11 point") << 110 << 440 << 1100;
        QTest::newRow("12 point") << 120 << 480 << 1200;
        QTest::newRow("14 point") << 140 << 560 << 2100;
    }
    void theDisplayFormatIsAppliedOnce() {
        QFETCH(int, fontSize);
        QFETCH(int, firstTwips);
        QFETCH(int, secondTwips);
        ViewFixture f;
        f.display.fontSize = fontSize;
        // Colours are 0x00BBGGRR, so 0x000080 has red 0x80 and becomes QColor(128, 0, 0), and
        // 0xE0FFFF becomes (255, 255, 224).
        f.display.fontColour = 0x000080;       // dark red
        f.display.backgroundColour = 0xE0FFFF; // light yellow
        f.display.fontColourChosen = true;
        f.display.backgroundChosen = true;
        // Before any day text the format is still owed and the view is editable. The first
        // ShowDayText applies the format and makes the view read-only.
        QVERIFY(f.view->FormatPending());
        QVERIFY(!f.view->isReadOnly());

        f.view->ShowDayText("Title:\r\n\tA\tB\r\n");
        QVERIFY(!f.view->FormatPending());
        QVERIFY(f.view->isReadOnly());
        // The view keeps the font passed to its constructor, whatever fontSize holds. The size
        // shows only through the tab stops.
        QCOMPARE(f.view->font(), f.font);
        // Stops are compared in pixels at the view's own logical DPI, so the check holds on any
        // screen density.
        const double dpi = f.view->logicalDpiX();
        const QList<QTextOption::Tab> tabs = f.view->document()->defaultTextOption().tabs();
        QCOMPARE(tabs.size(), 2);
        QCOMPARE(tabs[0].position, CQuorvaneView::TwipsToPixels(firstTwips, dpi));
        QCOMPARE(tabs[1].position, CQuorvaneView::TwipsToPixels(secondTwips, dpi));
        QCOMPARE(f.view->palette().color(QPalette::Text), QColor(128, 0, 0));
        QCOMPARE(f.view->palette().color(QPalette::Base), QColor(255, 255, 224));

        // The tab stops are where the text lands.
        f.view->show();
        // Waiting for exposure gets the text laid out, so cursorRect reports real positions.
        QVERIFY(QTest::qWaitForWindowExposed(f.view.get()));
        // Block 1 is "\tA\tB", and one character past its start lies just after the first tab.
        // Subtracting the x of the document's first position removes the margin, which leaves the
        // tab's distance from the line start, compared with the stop rounded to whole pixels.
        QTextCursor cursor(f.view->document()->findBlockByNumber(1));
        cursor.setPosition(cursor.block().position() + 1); // after the first tab
        const int origin = f.view->cursorRect(QTextCursor(f.view->document())).left();
        QCOMPARE(f.view->cursorRect(cursor).left() - origin,
                 qRound(CQuorvaneView::TwipsToPixels(firstTwips, dpi)));

        // Later changes of the settings wait for the next explicit format.
        f.display.fontColour = 0;
        // fontColour 0 with its flag still set means black. ShowDayText alone keeps the earlier
        // red, and only ApplyDisplayFormat rereads the settings.
        f.view->ShowDayText("Again\r\n");
        QCOMPARE(f.view->palette().color(QPalette::Text), QColor(128, 0, 0));
        f.view->ApplyDisplayFormat();
        QCOMPARE(f.view->palette().color(QPalette::Text), QColor(Qt::black));
    }

    // After the desktop switched to a dark theme the day still reads: with no colour chosen it
    // is the desktop's own text on its own base, and it follows the next switch; a chosen colour
    // that would not read on its background is made readable.
    void theDayReadsOnADarkDesktop() {
        // The palette in force before the test. The guard below puts it back on every exit,
        // including a failing check, so later tests don't run dark.
        const QPalette light = QApplication::palette();
        QPalette dark;
        for (const auto& [role, colour] : {std::pair{QPalette::Window, QColor(53, 53, 53)},
                                           {QPalette::WindowText, Qt::white},
                                           {QPalette::Base, QColor(35, 35, 35)},
                                           {QPalette::Text, Qt::white},
                                           {QPalette::Button, QColor(53, 53, 53)},
                                           {QPalette::ButtonText, Qt::white}})
            dark.setColor(role, colour);
        QApplication::setPalette(dark);
        const auto restore = qScopeGuard([&] { QApplication::setPalette(light); });
        // Contrast of the view's current text colour against its current base, both first turned
        // into ColorRef. Every case demands at least 4.5.
        const auto ratio = [](const CQuorvaneView& view) {
            return TextContrast::Ratio(RefFromColour(view.palette().color(QPalette::Text)),
                                       RefFromColour(view.palette().color(QPalette::Base)));
        };
        // The view inside a window, as in the program: the desktop's palette reaches it there.
        const auto inWindow = [](ViewFixture& f) {
            // The window is shared with the guard's lambda, so it lives exactly as long as the
            // returned guard.
            auto window = std::make_shared<QWidget>();
            f.view->setParent(window.get());
            // The view is taken out before the window dies, because a Qt widget deletes its
            // children and the fixture's unique_ptr owns the view.
            return qScopeGuard([&f, window] { f.view->setParent(nullptr); });
        };
        {
            ViewFixture f; // as read at a first start on this desktop: nothing chosen
            // Declared after f, this guard is destroyed first, so the view leaves the window while
            // the fixture still owns it.
            const auto window = inWindow(f);
            // Empty settings read with the desktop defaults leave both colours unchosen, as at a
            // first start.
            f.display = DisplaySettings::Read(test::MemorySettings(), DesktopDisplayDefaults());
            f.view->ShowDayText("Title:\r\n");
            QCOMPARE(f.view->palette().color(QPalette::Text), QColor(Qt::white));
            QCOMPARE(f.view->palette().color(QPalette::Base), QColor(35, 35, 35));
            f.view->window()->show();
            QVERIFY(QTest::qWaitForWindowExposed(f.view->window()));
            const QImage shown = f.view->viewport()->grab().toImage();
            // A pixel three in from the bottom right corner carries no text, so it shows the
            // painted base: the dark base is drawn, not only set in the palette.
            QCOMPARE(shown.pixelColor(shown.width() - 3, shown.height() - 3), QColor(35, 35, 35));
            // No ShowDayText or ApplyDisplayFormat follows, so the view must follow the
            // application palette by itself, both ways.
            QApplication::setPalette(light); // the desktop switches back
            QCOMPARE(f.view->palette().color(QPalette::Text), light.color(QPalette::Text));
            QCOMPARE(f.view->palette().color(QPalette::Base), light.color(QPalette::Base));
            QApplication::setPalette(dark);
            QCOMPARE(f.view->palette().color(QPalette::Text), QColor(Qt::white));
        }
        // An empty optional means the colour is not chosen. shown is checked only where the chosen
        // text already reads on its base and must stay unchanged.
        const struct {
            const char* name;
            std::optional<ColorRef> background, text; // chosen ones; colours are 0x00BBGGRR
            std::optional<QColor> shown;              // where the chosen text reads as it is
        } cases[] = {
            {"light grey chosen, the desktop's white text", 0xD3D3D3, {}, {}},
            {"black chosen on the desktop's dark base", {}, 0x000000, {}},
            {"black chosen on dark grey chosen", 0x353535, 0x000000, {}},
            {"dark red chosen on light yellow chosen", 0xE0FFFF, 0x000080, QColor(128, 0, 0)},
            {"yellow chosen on the desktop's dark base", {}, 0x00FFFF, QColor(255, 255, 0)},
        };
        for (const auto& c : cases) {
            ViewFixture f;
            const auto window = inWindow(f);
            // value_or(0) fills unchosen colours, so the flag, not the value, must decide. 0 is
            // also the real black chosen in the second and third cases.
            f.display.backgroundChosen = c.background.has_value();
            f.display.backgroundColour = c.background.value_or(0);
            f.display.fontColourChosen = c.text.has_value();
            f.display.fontColour = c.text.value_or(0);
            f.view->ShowDayText("Title:\r\n");
            const QColor base = f.view->palette().color(QPalette::Base);
            // A chosen background is kept exactly, so 0x353535 gives (53, 53, 53). Without one the
            // base is the dark desktop's (35, 35, 35).
            QCOMPARE(base, c.background ? ColourFromRef(*c.background) : QColor(35, 35, 35));
            QVERIFY2(
                ratio(*f.view) >= 4.5,
                qPrintable(QStringLiteral("%1: %2 on %3")
                               .arg(QString::fromLatin1(c.name),
                                    f.view->palette().color(QPalette::Text).name(), base.name())));
            // Dark red on light yellow and yellow on the dark base already read, so they stay as
            // chosen. The other cases only need a readable result.
            if (c.shown)
                QCOMPARE(f.view->palette().color(QPalette::Text), *c.shown);
            // The desktop switches to light: the text is made again for its base.
            QApplication::setPalette(light);
            QVERIFY2(ratio(*f.view) >= 4.5, c.name);
            QApplication::setPalette(dark);
            QVERIFY2(ratio(*f.view) >= 4.5, c.name);
        }
    }

    void theTextIsPlainAndUnwrapped() {
        ViewFixture f;
        // Markup must come through as literal characters: no bold, no decoded entity, no link.
        const std::string markup = "<b>bold</b> &amp; <a href=\"x\">link</a>";
        const std::string longLine(400, 'w');
        f.view->ShowDayText("Title:\r\n" + markup + "\r\n" + longLine + "\r\nlone\rreturn\r\n");
        // Six blocks: the title, the markup, the long line, "lone" and "return" split by the lone
        // CR, and the empty block after the final CR LF.
        QCOMPARE(f.view->document()->blockCount(), 6);
        QCOMPARE(f.view->document()->findBlockByNumber(1).text().toStdString(), markup);
        QCOMPARE(f.view->document()->findBlockByNumber(2).text().toStdString(), longLine);
        // No fragment of any block may carry an anchor format, so nothing became a link.
        for (QTextBlock block = f.view->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                QVERIFY(!it.fragment().charFormat().isAnchor());
        f.view->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.view.get()));
        // Once laid out, the 400-character line stays one visual line and gives the horizontal
        // scroll bar room to move.
        QCOMPARE(f.view->document()->findBlockByNumber(2).layout()->lineCount(), 1);
        QVERIFY(f.view->horizontalScrollBar()->maximum() > 0);
        QCOMPARE(f.view->lineWrapMode(), QPlainTextEdit::NoWrap);
    }

    void theNoFileTextKeepsTheViewEditable() {
        ViewFixture f;
        // In the 0x00BBGGRR layout 0x0000FF is red, so the base becomes (255, 0, 0). The no-file
        // text also applies the format and clears FormatPending, but it leaves the view editable.
        f.display.backgroundColour = 0x0000FF;
        f.display.backgroundChosen = true;
        f.view->ShowNoFileText(kNoFileText);
        QVERIFY(!f.view->FormatPending());
        QVERIFY(!f.view->isReadOnly());
        QCOMPARE(f.view->palette().color(QPalette::Base), QColor(255, 0, 0));
        QCOMPARE(f.view->toPlainText(),
                 QStringLiteral("No Quorv File Found.  Please use the Options dialog box\n"
                                "found under the View menu item to set up your Quorvane "
                                "directory"));
    }

    void utf8AndLegacyLinesShowSideBySide() {
        // A migrated file: "Zoë" typed here in UTF-8, "Renée" and "Café" from the original
        // platform in Windows-1252.
        ViewFixture f;
        // The first line is UTF-8, and the next two carry single Windows-1252 bytes that the test
        // expects to read as é. The literals are split after \xE9 and \x80 because a hex escape
        // would otherwise swallow the following e or 5.
        f.dir.Write("december.qrv", test::CrLfLines({"B12051950 Zo\xC3\xAB",
                                                     "B12051976 Ren\xE9"
                                                     "e",
                                                     "B12051976CCaf\xE9 owner"}));
        f.dir.Write("remind.qrv", test::CrLfLines({"R1205     Pay \x80"
                                                   "5"}));
        QVERIFY(ShowDay(*f.document, {2026, 12, 5}));
        const QStringList lines = f.view->toPlainText().split(QLatin1Char('\n'));
        // The ages follow from the fixed clock: 2026 minus 1950 is 76, and 2026 minus 1976 is 50.
        const int zoe = static_cast<int>(lines.indexOf(QStringLiteral("In 1950:\t[76]  Zo\u00EB")));
        QVERIFY(zoe > 0);
        QCOMPARE(lines.value(zoe + 2), QStringLiteral("In 1976:\t[50]  Ren\u00E9e"));
        // The second 1976 entry follows Renée on a continuation line opened by two tabs.
        QCOMPARE(lines.value(zoe + 3), QStringLiteral("\t\tCaf\u00E9 owner"));
        QVERIFY(lines.contains(QStringLiteral("Pay \u20AC5")));
        // No byte that failed to decode may have become U+FFFD anywhere in the view.
        QVERIFY(!f.view->toPlainText().contains(QChar::ReplacementCharacter));
    }

    void theFirstDisplayLoadsToday() {
        ViewFixture f;
        f.dir.Write("december.qrv", test::CrLfLines({"B12051950 Grandmother"}));
        f.dir.Write("remind.qrv", test::CrLfLines({"R12050000 Pay the tax"}));
        // OnInitialUpdate must take the clock's date itself and show it without asking anything,
        // which the empty questions list confirms.
        f.view->OnInitialUpdate();
        QCOMPARE(f.document->CurrentDate(), (CalendarDate{2026, 12, 5}));
        const QStringList lines = f.view->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.front(), QStringLiteral("Events for December 05 2026:"));
        QVERIFY(lines.contains(QStringLiteral("In 1950:\t[76]  Grandmother")));
        QVERIFY(lines.contains(QStringLiteral("Pay the tax")));
        QCOMPARE(f.view->windowTitle(), QStringLiteral("Quorvane - 12/05/26"));
        QVERIFY(f.prompter.questions.empty());
    }

    void findSelectsTheFirstWholeWordMatch_data() {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("selected");
        QTest::newRow("whole word after a longer one") << "Snow" << true << 2 << "Snow";
        QTest::newRow("case matters") << "snow" << false << -1 << "";
        QTest::newRow("part of a word") << "now" << false << -1 << "";
        // The search text uses the day text's CR LF although the document holds LF, and a match
        // may span a line break.
        QTest::newRow("two lines") << "Grandmother\r\n\t\tand her sister" << true << 3
                                   << "Grandmother\r\n\t\tand her sister";
        QTest::newRow("punctuation inside")
            << "[76]  Grandmother" << true << 3 << "[76]  Grandmother";
        // An empty search finds nothing and selects nothing.
        QTest::newRow("empty") << "" << false << -1 << "";
    }
    void findSelectsTheFirstWholeWordMatch() {
        QFETCH(QString, wanted);
        QFETCH(bool, found);
        QFETCH(int, line);
        QFETCH(QString, selected);
        ViewFixture f;
        f.view->ShowDayText("Title:\r\nSnowfall\r\n\tSnow in town\r\nIn 1950:\t[76]  "
                            "Grandmother\r\n\t\tand her sister\r\n");
        QCOMPARE(f.view->FindAndSelect(wanted.toStdString()), found);
        QCOMPARE(QString::fromStdString(f.view->SelectedText()), selected);
        // The cursor sits at the selection's end, so a match spanning a line break ends one block
        // further down.
        if (found)
            QCOMPARE(f.view->textCursor().block().blockNumber(),
                     line + (wanted.contains(QLatin1Char('\n')) ? 1 : 0));
    }

    void scrollingCountsLines() {
        ViewFixture f;
        std::string text;
        for (int i = 0; i < 200; ++i)
            text += "Line " + std::to_string(i) + "\r\n";
        f.view->ShowDayText(text);
        f.view->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.view.get()));
        QCOMPARE(f.view->FirstVisibleLine(), 0);
        f.view->ScrollDown(10);
        QCOMPARE(f.view->FirstVisibleLine(), 10);
        f.view->ScrollDown(0);
        QCOMPARE(f.view->FirstVisibleLine(), 10);
        // An overlarge count stops at the scroll bar's maximum, which for 200 lines in a
        // 200-pixel-high view lies above 150.
        f.view->ScrollDown(1000000);
        QCOMPARE(f.view->FirstVisibleLine(), f.view->verticalScrollBar()->maximum());
        QVERIFY(f.view->FirstVisibleLine() > 150);
    }

    // The document takes LF where the day text has CR LF; a lone CR still breaks the line.
    void theDayTextReachesTheDocumentWithLineFeeds_data() {
        QTest::addColumn<QByteArray>("dayText");
        QTest::addColumn<QString>("documentText");
        QTest::addColumn<int>("blocks");
        QTest::newRow("CR LF") << QByteArray("Title:\r\n\tA\tB\r\n")
                               << QStringLiteral("Title:\n\tA\tB\n") << 3;
        QTest::newRow("lone CR") << QByteArray("lone\rreturn\r\n")
                                 << QStringLiteral("lone\rreturn\n") << 3;
        // Only the CR LF pair becomes LF; the CR before it stays, and the document counts two
        // blocks.
        QTest::newRow("CR before CR LF") << QByteArray("a\r\r\nb") << QStringLiteral("a\r\nb") << 2;
        QTest::newRow("CR at the end") << QByteArray("a\r\n\r") << QStringLiteral("a\n\r") << 3;
        QTest::newRow("LF alone") << QByteArray("a\nb") << QStringLiteral("a\nb") << 2;
        QTest::newRow("day without entries")
            << (QByteArray(kNoEntriesText) + "\r\n\r\n")
            << (QLatin1String(kNoEntriesText) + QStringLiteral("\n\n")) << 3;
        // Empty text still gives one block, since a QTextDocument always holds at least one.
        QTest::newRow("nothing") << QByteArray() << QString() << 1;
        // UTF-8 decodes to the same characters, and the euro sign after the last CR LF forms a
        // second block with no line end.
        QTest::newRow("UTF-8") << QByteArray("Zo\xC3\xAB\r\n\xE2\x82\xAC")
                               << QString::fromUtf8("Zo\xC3\xAB\n\xE2\x82\xAC") << 2;
    }
    void theDayTextReachesTheDocumentWithLineFeeds() {
        QFETCH(QByteArray, dayText);
        QFETCH(QString, documentText);
        QFETCH(int, blocks);
        const std::string text = dayText.toStdString();
        // ViewTextOf is checked on its own first, then the same text is shown so the blocks can be
        // counted.
        QCOMPARE(ViewTextOf(text), documentText);
        ViewFixture f;
        f.view->ShowDayText(text);
        QCOMPARE(f.view->document()->blockCount(), blocks);
    }

    // Selected lines come back with the day text's CR LF, whatever separator the document used.
    void theSelectionComesBackWithCrLf() {
        ViewFixture f;
        f.view->ShowDayText("Title:\r\n\tA\r\nZo\xC3\xAB\r\n");
        f.view->selectAll();
        // Selecting everything gives the day text back byte for byte, UTF-8 included, with each LF
        // turned back into CR LF.
        QCOMPARE(f.view->SelectedText(), std::string("Title:\r\n\tA\r\nZo\xC3\xAB\r\n"));
        // A selection taken from a QTextDocument can hold U+2028 and U+2029 as separators, and
        // both must also come back as CR LF.
        QCOMPARE(DayTextOf(QStringLiteral("a") + QChar(QChar::LineSeparator) + QStringLiteral("b") +
                           QChar(QChar::ParagraphSeparator)),
                 std::string("a\r\nb\r\n"));
        QCOMPARE(DayTextOf(QString::fromUtf8("\xE2\x82\xAC")), std::string("\xE2\x82\xAC"));
    }
};

QTEST_MAIN(DayViewTest)
#include "day_view_test.moc"
