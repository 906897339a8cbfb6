/*
 * Starts the program against in-memory or INI-file settings and checks what the first window shows
 * and what start-up stores, asks and reports. Each case builds a Start, which gives the
 * application a scripted prompter and a fixed clock and points its default data folder into the
 * current working folder. The case then calls InitInstance once and inspects the display settings,
 * the view, the frame and the prompts and writes the test doubles recorded. init makes a temporary
 * working folder current and gives each case a fresh data folder, so the per-user default folder
 * lies beneath the temporary one.
 */
#include "app/qt/CMainFrame.h"
#include "app/qt/CQuorvaneApp.h"
#include "app/qt/CSplashDlg.h"
#include "app/qt/QtSettingsStore.h"
#include "dayview/DayDisplay.h"
#include "dayview/qt/CQuorvaneView.h"
#include "settings/qt/Choosers.h"
#include "settings/qt/QtDisplayConversion.h"
#include "store/CQuorvaneDoc.h"
#include "store/DataFileAccess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTextOption>
#include <QToolBar>

#include <cerrno>
#include <memory>

using namespace qv;

namespace {

const CalendarDate kToday{2026, 12, 5};

// One start of the program against a given settings store, with scripted answers.
// The per-user data folder of a first start lies in the test's working folder.
struct Start {
    // prompter and clock are declared before app, so they exist before app takes them. The default
    // folder is set before any InitInstance call.
    explicit Start(SettingsStore& settings) : app(settings, prompter, clock) {
        app.SetDefaultDataDirectory(DefaultFolder());
    }
    // This reads the current path each time it is called, so it gives the right folder only after
    // init has made the working folder current.
    static std::string DefaultFolder() {
        return (QDir::currentPath() + QStringLiteral("/share/Quorvane/")).toStdString();
    }
    test::ScriptedPrompter prompter;
    test::FixedClock clock{kToday};
    CQuorvaneApp app;
};

// These are the tab positions of the view's text document, in the same units that ExpectedTabStops
// converts twips into.
QList<qreal> TabStops(const CQuorvaneView& view) {
    QList<qreal> stops;
    for (const QTextOption::Tab& tab : view.document()->defaultTextOption().tabs())
        stops << tab.position;
    return stops;
}

// Twips are converted at the view's logical horizontal DPI, so the comparison holds on any screen
// resolution.
QList<qreal> ExpectedTabStops(const CQuorvaneView& view, int firstTwips, int secondTwips) {
    const double dpi = view.logicalDpiX();
    return {CQuorvaneView::TwipsToPixels(firstTwips, dpi),
            CQuorvaneView::TwipsToPixels(secondTwips, dpi)};
}

// This looks at every top-level widget, not only the main window, for a visible splash dialog.
bool SplashShowing() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<CSplashDlg*>(widget) != nullptr && widget->isVisible())
            return true;
    return false;
}

// A folder chooser that gives its scripted answer (none: cancelled) and counts the questions.
struct FolderChooser final : Choosers {
    // An empty answer stands for a cancelled chooser.
    std::optional<QString> answer;
    int asked = 0;
    std::optional<QString> ChooseFolder(QWidget*, const QString&, const QString&) override {
        ++asked;
        return answer;
    }
    // The font and colour choosers always decline; these cases never reach them.
    std::optional<FontAndColour> ChooseFont(QWidget*, const FontAndColour&) override {
        return std::nullopt;
    }
    std::optional<QColor> ChooseColour(QWidget*, const QColor&, CustomColours&) override {
        return std::nullopt;
    }
};

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QDir::setCurrent(workDir_.path());
        dataDir_ = std::make_unique<test::TempDir>();
    }

    void firstRunTakesTheDefaults() {
        test::MemorySettings settings;
        Start start(settings);
        QVERIFY(start.app.InitInstance());

        // The per-user folder is made with its empty files, asking nothing, and stored.
        const std::string dataDir = Start::DefaultFolder();
        // A first run makes exactly one write, the per-user folder with its trailing separator.
        QCOMPARE(settings.writes, std::vector<std::string>{"Config/QuorvDir=" + dataDir});
        QVERIFY(start.prompter.questions.empty());
        QVERIFY(start.prompter.messages.empty());
        // Only the first and last month files and the reminder file are checked for.
        for (const char* file : {"january.qrv", "december.qrv", "remind.qrv"})
            QVERIFY2(QFileInfo::exists(QString::fromStdString(dataDir + file)), file);
        const DisplaySettings& display = start.app.Display();
        QVERIFY(display.confirmDelete);
        QCOMPARE(display.faceName, std::string("System"));
        QCOMPARE(display.fontSize, 110);
        QCOMPARE(display.fontColour, ColorRef{0});
        // The default background is whatever the platform palette uses for buttons, not a fixed
        // colour.
        QCOMPARE(ColourFromRef(display.backgroundColour),
                 QGuiApplication::palette().color(QPalette::Button));
        for (ColorRef colour : display.customColours)
            QCOMPARE(colour, ColorRef{0xFFFFFF});
        QVERIFY(!display.fontChanged);
        QCOMPARE(start.app.DisplayFont().family(), QGuiApplication::font().family());

        CMainFrame* frame = start.app.MainFrame();
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->windowTitle(), QStringLiteral("Quorvane - 12/05/26"));
        // Without stored window settings the frame is 600 by 600 at the origin.
        QCOMPARE(frame->frameGeometry(), QRect(0, 0, 600, 600));
        QVERIFY(!SplashShowing());

        // The almanac holds nothing yet: the day says how to add the first entry.
        CQuorvaneView* view = start.app.View();
        QCOMPARE(view->toPlainText(), QStringLiteral("No Date Information Saved for Today.\n") +
                                          QString::fromLatin1(kFirstEntryHint) +
                                          QStringLiteral("\n\n"));
        QVERIFY(view->isReadOnly());
        QVERIFY(!view->FormatPending());
        // The default tab stops are 440 and 1100 twips.
        QCOMPARE(TabStops(*view), ExpectedTabStops(*view, 440, 1100));
        QCOMPARE(view->font(), start.app.DisplayFont());
    }

    void dataDirectoryGetsItsTrailingSeparator_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<bool>("written");
        QTest::newRow("without separator") << "/srv/almanac"
                                           << "/srv/almanac/" << true;
        QTest::newRow("with separator") << "/srv/almanac/"
                                        << "/srv/almanac/" << false;
        // A null expected value is filled in at run time, because the per-user folder depends on
        // the current working folder.
        QTest::newRow("empty: the per-user folder") << "" << QString() << true;
    }
    void dataDirectoryGetsItsTrailingSeparator() {
        QFETCH(QString, stored);
        QFETCH(QString, checked);
        QFETCH(bool, written);
        if (checked.isNull())
            checked = QString::fromStdString(Start::DefaultFolder());
        test::MemorySettings settings;
        settings.Set("Config", "QuorvDir", stored.toStdString());
        Start start(settings);
        QVERIFY(start.app.InitInstance());
        QCOMPARE(settings.values["Config/QuorvDir"], checked.toStdString());
        QCOMPARE(start.app.Document().Directory().Path(), checked.toStdString());
        // Only the first write is looked at. For an empty value it is the per-user folder, and for
        // a value without a separator it is the corrected value.
        const bool wroteDirectory =
            !settings.writes.empty() && settings.writes.front().starts_with("Config/QuorvDir=");
        QCOMPARE(wroteDirectory, written);
    }

    void aDefaultFolderThatCannotBeMadeAsksForAnother() {
        // A plain file named taken stands where a folder is needed, so making taken/Quorvane fails
        // with ENOTDIR.
        data().Write("taken", "a file where the folder should be");
        const std::string chosen = data().Path() + "chosen/";
        QVERIFY(QDir().mkpath(QString::fromStdString(chosen)));
        // The same start runs twice: once with the chooser cancelled and once with a folder
        // chosen.
        for (const bool choose : {false, true}) {
            test::MemorySettings settings;
            Start start(settings);
            start.app.SetDefaultDataDirectory(data().File("taken/Quorvane/"));
            FolderChooser chooser;
            if (choose)
                chooser.answer = QString::fromStdString(chosen);
            start.app.SetChoosers(&chooser);
            // There are two "no" answers, enough for any missing-file question the chosen folder
            // may raise.
            start.prompter.answers = {false, false};
            QVERIFY(start.app.InitInstance());
            QCOMPARE(start.prompter.messages.front(),
                     "Quorvane could not make its data folder " + data().File("taken/Quorvane/") +
                         ": " + DescribeError(ENOTDIR) +
                         ".\nPlease choose the folder that is to hold your almanac.");
            QCOMPARE(chooser.asked, 1);
            // The failed attempt leaves nothing behind at the blocked path.
            QVERIFY(!QFileInfo::exists(QString::fromStdString(data().File("taken/Quorvane"))));
            if (choose) {
                // A folder the user chose keeps the usual question for a missing file.
                QCOMPARE(settings.values["Config/QuorvDir"], chosen);
                QCOMPARE(start.prompter.questions.front(),
                         MissingFileQuestion(chosen + "december.qrv"));
                QCOMPARE(start.prompter.questionIcons.front(), MessageIcon::Question);
            } else {
                // Nothing is stored, so the next start tries the default folder again.
                QVERIFY(settings.writes.empty()); // tried again at the next start
                // One message: the unusable folder is not read again to say the same.
                QCOMPARE(start.prompter.messages.size(), std::size_t{1});
                QVERIFY(start.prompter.questions.empty());
                QCOMPARE(start.app.View()->toPlainText(), QString::fromLatin1(kNoFileText));
            }
        }
    }

    void anEmptyFaceNameIsTheSystemFont() {
        test::MemorySettings settings;
        settings.Set("Config", "QuorvDir", data().Path());
        settings.Set("Settings", "lfFaceName", "");
        // These values come with an empty face name, and all of them are ignored. The font keeps
        // the system family and does not get the 40 from lfHeight, and the text stays black even
        // though fontColor is 255.
        settings.Set("Settings", "fontSize", "200");
        settings.Set("Settings", "lfHeight", "-40");
        settings.Set("Settings", "fontColor", "255");
        Start start(settings);
        QVERIFY(start.app.InitInstance());
        QCOMPARE(start.app.Display().faceName, std::string("System"));
        QCOMPARE(start.app.DisplayFont().family(), QGuiApplication::font().family());
        QVERIFY(start.app.DisplayFont().pixelSize() != 40);
        QCOMPARE(start.app.View()->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(TabStops(*start.app.View()), ExpectedTabStops(*start.app.View(), 440, 1100));
    }

    void aStoredFontAndColoursAreRestored() {
        data().Write("december.qrv", test::CrLfLines({"B12051950 Grandmother"}));
        data().Write("remind.qrv", "");
        const QString ini = QString::fromStdString(data().File("settings.conf"));
        {
            QtSettingsStore writer(ini);
            writer.WriteString("Config", "QuorvDir", data().Path());
            writer.WriteString("Settings", "lfFaceName", "DejaVu Serif");
            writer.WriteInt("Settings", "lfHeight", -20);
            writer.WriteInt("Settings", "lfWeight", 700);
            writer.WriteInt("Settings", "lfItalic", 1);
            writer.WriteInt("Settings", "lfUnderline", 1);
            writer.WriteInt("Settings", "fontSize", 150);
            writer.WriteInt("Settings", "fontColor", 0x000080); // dark red, which reads on green
            // A colour value keeps red in its low byte: 0x000080 becomes QColor(128, 0, 0) and
            // 0x00FF00 becomes pure green, as checked below.
            writer.WriteInt("Settings", "BGColor", 0x00FF00);
            writer.WriteInt("Settings", "CustomBGColor7", 0x123456);
            writer.WriteInt("Settings", "ConfirmDel", 0);
        }
        QtSettingsStore settings(ini);
        Start start(settings);
        QVERIFY(start.app.InitInstance());
        QVERIFY(start.prompter.questions.empty());

        const DisplaySettings& display = start.app.Display();
        QVERIFY(!display.confirmDelete);
        QCOMPARE(display.faceName, std::string("DejaVu Serif"));
        QCOMPARE(display.customColours[7], ColorRef{0x123456});
        CQuorvaneView* view = start.app.View();
        QCOMPARE(view->font().family(), QStringLiteral("DejaVu Serif"));
        // The negative lfHeight of -20 comes back as a pixel size of 20.
        QCOMPARE(view->font().pixelSize(), 20);
        QVERIFY(view->font().bold());
        QVERIFY(view->font().italic());
        QVERIFY(view->font().underline());
        QVERIFY(!view->font().strikeOut());
        QCOMPARE(view->palette().color(QPalette::Text), QColor(128, 0, 0));
        QCOMPARE(view->palette().color(QPalette::Base), QColor(0, 255, 0));
        // With these stored settings the tab stops move to 600 and 2250 twips, away from the
        // defaults.
        QCOMPARE(TabStops(*view), ExpectedTabStops(*view, 600, 2250));
        QVERIFY(view->toPlainText().startsWith(QStringLiteral("Events for December 05 2026:")));
        QVERIFY(view->isReadOnly());
    }

    void aMissingMonthFileIsOfferedForCreation_data() {
        QTest::addColumn<bool>("create");
        QTest::newRow("declined") << false;
        QTest::newRow("created") << true;
    }
    void aMissingMonthFileIsOfferedForCreation() {
        QFETCH(bool, create);
        test::MemorySettings settings;
        settings.Set("Config", "QuorvDir", data().Path());
        Start start(settings);
        // Two answers are scripted. When the user declines, only one question is asked, as checked
        // below.
        start.prompter.answers = {create, create};
        QVERIFY(start.app.InitInstance());

        CQuorvaneView* view = start.app.View();
        QCOMPARE(start.prompter.questions.front(),
                 MissingFileQuestion(data().File("december.qrv")));
        QCOMPARE(data().Exists("december.qrv"), create);
        if (create) {
            QCOMPARE(data().Read("december.qrv"), std::string());
            QCOMPARE(view->toPlainText(), QStringLiteral("No Date Information Saved for Today.\n") +
                                              QString::fromLatin1(kFirstEntryHint) +
                                              QStringLiteral("\n\n"));
            QVERIFY(view->isReadOnly());
        } else {
            QCOMPARE(start.prompter.questions.size(), std::size_t{1});
            QCOMPARE(view->toPlainText().toStdString(), std::string(kNoFileText));
            // When the file is declined, the view showing the no-file text is not read-only.
            QVERIFY(!view->isReadOnly());
        }
        QCOMPARE(start.app.MainFrame()->windowTitle(), QStringLiteral("Quorvane - 12/05/26"));
    }

    // Bad values of every kind are mixed in one INI file, with a data folder that is a plain file.
    // Each display value must fall back to its default, and only the unreadable data folder may be
    // reported.
    void garbageSettingsStartWithDefaults() {
        data().Write("not-a-folder", "text");
        const QString ini = QString::fromStdString(data().File("garbage.conf"));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Config]\n"
                   "QuorvDir=" +
                   QByteArray::fromStdString(data().File("not-a-folder")) +
                   "\n"
                   "WindowSizeX=-5\nWindowSizeY=1000000000\nWindowPlaceX=left\n"
                   "WindowPlaceY=@ByteArray(\\0\\x1)\n"
                   "[Settings]\n"
                   "ConfirmDel=a, b\n"
                   "lfFaceName=" +
                   QByteArray(500, 'q') +
                   "\n"
                   "fontSize=huge\nlfHeight=-2147483648\nlfWeight=99999999999\n"
                   "fontColor=-7\nBGColor=16777216\nCustomBGColor0=@Variant(garbage)\n"
                   "[QuorvBarState]\nLayout=bm90IGEgbGF5b3V0\n");
        file.close();

        QtSettingsStore settings(ini);
        Start start(settings);
        QVERIFY(start.app.InitInstance());

        const DisplaySettings& display = start.app.Display();
        // The 500-character face name is cut to 31 characters.
        QCOMPARE(display.faceName, std::string(31, 'q'));
        QCOMPARE(display.fontSize, 110);
        QCOMPARE(display.fontColour, ColorRef{0});
        QVERIFY(display.confirmDelete);
        QCOMPARE(ColourFromRef(display.backgroundColour),
                 QGuiApplication::palette().color(QPalette::Button));
        QCOMPARE(display.customColours[0], ColorRef{0xFFFFFF});
        const QFont font = start.app.DisplayFont();
        // Whether the font is sized in pixels or in points, it ends up with a positive size no
        // larger than 1000 pixels, despite an lfHeight of INT_MIN.
        QVERIFY(font.pixelSize() > 0 || font.pointSizeF() > 0);
        QVERIFY(font.pixelSize() <= 1000);

        CMainFrame* frame = start.app.MainFrame();
        QCOMPARE(frame->frameGeometry(), QRect(0, 0, 600, 600));
        // The toolbar layout that is not valid leaves the date bar shown.
        QVERIFY(!frame->DateBarHost()->isHidden());

        // A data directory that is a file: reading fails with a message, and the no-file text.
        const std::string monthFile = data().File("not-a-folder") + "/december.qrv";
        // There is exactly one message, for reading the month file through the path that is not a
        // folder. There is no question, because the file cannot be offered for creation there.
        QCOMPARE(start.prompter.messages.size(), std::size_t{1});
        QCOMPARE(start.prompter.messages.front(),
                 "Unable to read " + monthFile + ": " + DescribeError(ENOTDIR) + ".");
        QCOMPARE(start.app.View()->toPlainText().toStdString(), std::string(kNoFileText));
    }

    void theSplashPictureIsDrawn() {
        const QImage picture = CSplashDlg::Picture(64);
        int painted = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                painted += qAlpha(picture.pixel(x, y)) > 0 ? 1 : 0;
        // More than half of the pixels, by width times height, must have some opacity, so a blank
        // or mostly transparent picture fails.
        QVERIFY2(painted > picture.width() * picture.height() / 2, "the picture is not drawn");
        QVERIFY(CSplashDlg::CreditsText().contains(QStringLiteral("almanac")));
    }

private:
    QTemporaryDir workDir_;
    std::unique_ptr<test::TempDir> dataDir_;
    // data() gives the current case's data folder; it is valid only after init.
    const test::TempDir& data() const { return *dataDir_; }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
