// Start-up with a settings file that holds garbage: every integer key, one at a time, with text,
// numbers out of range and values the INI format turns into other types; a data directory that
// does not exist or is not a folder. The program must start and look exactly as if the unusable
// value were absent, and say what it could not use where the user has to act.
#include "app/qt/CMainFrame.h"
#include "app/qt/CQuorvaneApp.h"
#include "app/qt/QtSettingsStore.h"
#include "dayview/DayDisplay.h"
#include "dayview/qt/CQuorvaneView.h"
#include "store/CQuorvaneDoc.h"
#include "store/DataFileAccess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace qv;

namespace {

// The fixed day falls in December, so december.qrv is the month file that start-up reads. The
// Grandmother entry below is dated on it (B1205...).
const CalendarDate kToday{2026, 12, 5};

struct Start {
    // prompter and clock are declared before app, so they are built before app takes references to
    // them and are destroyed after it.
    explicit Start(SettingsStore& settings) : app(settings, prompter, clock) {}
    test::ScriptedPrompter prompter;
    test::FixedClock clock{kToday};
    CQuorvaneApp app;
};

// What the user gets from the settings: everything start-up builds from them.
struct Look {
    // The font as start-up resolved it, from app.DisplayFont().
    QFont font;
    QColor text, background;
    std::array<ColorRef, DisplaySettings::kCustomColourCount> customColours{};
    bool confirmDelete = false;
    QRect frame;
    bool onScreen = false;

    // This captures the state after InitInstance. Colours come from the view's palette and frame
    // is the window's geometry including its frame.
    static Look Of(const CQuorvaneApp& app) {
        Look look;
        look.font = app.DisplayFont();
        const QPalette palette = app.View()->palette();
        look.text = palette.color(QPalette::Text);
        look.background = palette.color(QPalette::Base);
        look.customColours = app.Display().customColours;
        look.confirmDelete = app.Display().confirmDelete;
        look.frame = app.MainFrame()->frameGeometry();
        // onScreen becomes true if the frame overlaps the available area of at least one screen;
        // with no screens it stays false.
        for (const QScreen* screen : QGuiApplication::screens())
            look.onScreen = look.onScreen || screen->availableGeometry().intersects(look.frame);
        return look;
    }
    // Two starts count as the same look only if every field matches, custom colours and the
    // on-screen flag included.
    bool operator==(const Look& other) const {
        return font == other.font && text == other.text && background == other.background &&
               customColours == other.customColours && confirmDelete == other.confirmDelete &&
               frame == other.frame && onScreen == other.onScreen;
    }
    // The first arg call fills %1 to %3. Each later call fills the lowest placeholder still
    // unfilled, so %9 gets an empty string or the off-screen note. Custom colours are not
    // described, so two looks that differ only there print alike.
    QString Describe() const {
        return QStringLiteral("font %1, text %2, background %3, confirm %4, frame %5,%6 %7x%8%9")
            .arg(font.toString(), text.name(), background.name())
            .arg(confirmDelete)
            .arg(frame.x())
            .arg(frame.y())
            .arg(frame.width())
            .arg(frame.height())
            .arg(onScreen ? "" : " (off every screen)");
    }
};

// The integer keys and values that no setting can use.
struct Garbage {
    QByteArray section;
    QByteArray key;
    std::vector<QByteArray> values;
};

std::vector<Garbage> EveryIntegerKey() {
    // Each integer key is given this list. It holds text, hex and decimal forms that an integer
    // read does not take, a list and a variant form that the INI reader turns into other types,
    // and two numbers beyond the 32-bit range.
    const std::vector<QByteArray> text = {"abc",  "12abc",       "0x10",        "1.5",
                                          "a, b", "@Variant(x)", "99999999999", "-99999999999"};
    // with puts the shared list in front of the key's own values. For example, WindowSizeX gets
    // the 8 shared values followed by 0, -600, 100000 and 2147483647, 12 in all.
    const auto with = [&](std::vector<QByteArray> extra) {
        extra.insert(extra.begin(), text.begin(), text.end());
        return extra;
    };
    // The values each key adds are whole numbers that fall outside what that setting accepts.
    std::vector<Garbage> keys = {
        {"Config", "WindowSizeX", with({"0", "-600", "100000", "2147483647"})},
        {"Config", "WindowSizeY", with({"0", "-600", "100000", "2147483647"})},
        {"Config", "WindowPlaceX", with({"-100000", "100000", "30000", "-2147483648"})},
        {"Config", "WindowPlaceY", with({"-100000", "100000", "30000", "-2147483648"})},
        {"Settings", "ConfirmDel", text},
        {"Settings", "fontSize", with({"0", "-110", "5", "100000"})},
        {"Settings", "lfHeight", with({"2000000", "-2000000", "-2147483648"})},
        {"Settings", "lfWidth", with({"2147483647", "-2147483648"})},
        {"Settings", "lfWeight", with({"-2147483648"})},
        {"Settings", "lfEscapement", with({"2147483647", "-3600"})},
        {"Settings", "lfOrientation", with({"2147483647", "-3600"})},
        {"Settings", "fontColor", with({"-1", "16777216", "2147483647"})},
        {"Settings", "BGColor", with({"-1", "16777216", "2147483647"})},
    };
    // Each of these font fields takes a 256, -256 and 65536 value, each outside the 0 to 255 range
    // of a byte.
    for (const char* key : {"lfItalic", "lfUnderline", "lfStrikeOut", "lfCharSet", "lfOutPrecision",
                            "lfClipPrecision", "lfQuality", "lfPitchAndFamily"})
        keys.push_back({"Settings", key, with({"256", "-256", "65536"})});
    // There is one key per custom colour slot, named CustomBGColor0 upward, each given -1 and
    // 16777216, both outside 0 to 0xFFFFFF.
    for (int slot = 0; slot < DisplaySettings::kCustomColourCount; ++slot)
        keys.push_back(
            {"Settings", "CustomBGColor" + QByteArray::number(slot), with({"-1", "16777216"})});
    return keys;
}

} // namespace

class SettingsGarbageTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // init runs before every data row. The temporary working folder is made current again, and
        // the data folder is new for each row, so no row sees files an earlier row created.
        QDir::setCurrent(workDir_.path());
        data_ = std::make_unique<test::TempDir>();
        data_->Write("december.qrv", test::CrLfLines({"B12051950 Grandmother"}));
        // Both files exist, so a start with usable settings finds its data and asks nothing.
        data_->Write("remind.qrv", "");
    }

    void everyIntegerKeyLooksAsIfItWereAbsent_data() {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        for (const Garbage& garbage : EveryIntegerKey())
            for (const QByteArray& value : garbage.values)
                QTest::newRow(garbage.key + "=" + value) << garbage.section << garbage.key << value;
    }
    void everyIntegerKeyLooksAsIfItWereAbsent() {
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        // A face name is stored, so that the font keys are read at all.
        const QByteArray base = "[Config]\nQuorvDir=" + QByteArray::fromStdString(data_->Path()) +
                                "\n[Settings]\nlfFaceName=DejaVu Sans\n";
        // An empty line adds no section, so this start reads the base settings alone and serves as
        // the baseline.
        const Look absent = StartWith(base, {});
        const Look garbage = StartWith(base, section, key + "=" + value);
        QVERIFY2(garbage == absent, qPrintable(QStringLiteral("with the garbage: %1; without: %2")
                                                   .arg(garbage.Describe(), absent.Describe())));
        // The baseline itself must be on a screen; otherwise two windows that are both off every
        // screen would compare equal.
        QVERIFY(absent.onScreen);
    }

    void aMissingDataDirectoryIsOfferedAndCreatedOneLevelDeep_data() {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("message"); // after the question; empty for none
        QTest::newRow("declined") << "missing" << false << QString();
        QTest::newRow("created") << "missing" << true << QString();
        // %1 is filled with the month file's path when the row runs. ENOENT is expected because
        // only one missing folder level is created.
        QTest::newRow("two levels missing")
            << "missing/deeper" << true
            << QStringLiteral("Unable to create %1: ") +
                   QString::fromStdString(DescribeError(ENOENT)) + QStringLiteral(".");
    }
    void aMissingDataDirectoryIsOfferedAndCreatedOneLevelDeep() {
        QFETCH(QString, directory);
        QFETCH(bool, answer);
        QFETCH(QString, message);
        const std::string dir = data_->File(directory.toStdString());
        const std::string monthFile = dir + "/december.qrv";
        test::MemorySettings settings;
        settings.Set("Config", "QuorvDir", dir);
        Start start(settings);
        // There is one scripted answer, for the question about the missing month file.
        start.prompter.answers = {answer};
        QVERIFY(start.app.InitInstance());

        QVERIFY(start.app.MainFrame()->isVisible());
        // The stored value gains a trailing separator and is otherwise kept, whether or not the
        // folder was made.
        QCOMPARE(settings.values["Config/QuorvDir"], dir + "/"); // kept, with its separator
        QCOMPARE(start.prompter.questions.front(), MissingFileQuestion(monthFile));
        // The file exists only when the user agreed and no error was expected. In the two-levels
        // row the user agrees, but creating the file fails.
        const bool created = answer && message.isEmpty();
        QCOMPARE(QFile::exists(QString::fromStdString(monthFile)), created);
        if (!message.isEmpty()) {
            QCOMPARE(start.prompter.messages.size(), std::size_t{1});
            QCOMPARE(QString::fromStdString(start.prompter.messages.front()),
                     message.arg(QString::fromStdString(monthFile)));
        }
        // A created, empty month file shows the first-entry hint; a declined or failed one shows
        // the no-file text.
        const QString shown = start.app.View()->toPlainText();
        if (created)
            QCOMPARE(shown, QStringLiteral("No Date Information Saved for Today.\n") +
                                QString::fromLatin1(kFirstEntryHint) + QStringLiteral("\n\n"));
        else
            QCOMPARE(shown.toStdString(), std::string(kNoFileText));
    }

    // Every key gets the last of its bad values in one file, together with a 500-character face
    // name and a toolbar layout that is not valid.
    void everythingAtOnceStillStarts() {
        QByteArray ini = "[Config]\nQuorvDir=" + QByteArray::fromStdString(data_->Path()) + "\n";
        QByteArray settingsSection = "[Settings]\nlfFaceName=" + QByteArray(500, 'f') + "\n";
        for (const Garbage& garbage : EveryIntegerKey()) {
            // Config keys go into the section that already holds QuorvDir, and all others go into
            // Settings.
            QByteArray& section = garbage.section == "Config" ? ini : settingsSection;
            section += garbage.key + "=" + garbage.values.back() + "\n";
        }
        const QString path = QString::fromStdString(data_->File("garbage.conf"));
        WriteFile(path, ini + settingsSection + "[QuorvBarState]\nLayout=@ByteArray(\\xff)\n");
        QtSettingsStore settings(path);
        Start start(settings);
        QVERIFY(start.app.InitInstance());
        const Look look = Look::Of(start.app);
        QVERIFY2(look.onScreen, qPrintable(look.Describe()));
        // The overlong face name is cut to 31 characters instead of being refused.
        QCOMPARE(start.app.Display().faceName, std::string(31, 'f'));
        // Start-up says nothing: none of these values calls for the user to act.
        QVERIFY(start.prompter.messages.empty());
        QVERIFY(start.prompter.questions.empty());
        QVERIFY(start.app.View()->toPlainText().contains(QStringLiteral("Grandmother")));
    }

private:
    // A failed QVERIFY here returns only from this helper, so the test goes on and fails later on
    // a wrong look.
    static void WriteFile(const QString& path, const QByteArray& content) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // Starts the program on `base` with `line` added to `section`, and returns what it shows.
    Look StartWith(const QByteArray& base, const QByteArray& section, const QByteArray& line = {}) {
        QByteArray content = base;
        // Without a line no section is added, and an empty section name never reaches the file.
        if (!line.isEmpty())
            content += "[" + section + "]\n" + line + "\n";
        const QString path = QString::fromStdString(data_->File("settings.conf"));
        WriteFile(path, content);
        QtSettingsStore settings(path);
        Start start(settings);
        // A start that fails returns a default Look, whose onScreen is false, so it cannot equal a
        // baseline that started.
        if (!start.app.InitInstance())
            return {};
        const Look look = Look::Of(start.app);
        // A prompt only raises a warning here; the equality check in the caller decides the
        // result.
        if (!start.prompter.messages.empty() || !start.prompter.questions.empty())
            qWarning("start-up said something about %s", line.constData());
        return look;
    }

    // workDir_ lives as long as the test object, so each init only makes it current again.
    QTemporaryDir workDir_;
    std::unique_ptr<test::TempDir> data_;
};

QTEST_MAIN(SettingsGarbageTest)
#include "settings_garbage_test.moc"
