// Data that looks like markup, and files the program finds at start: paths and entry texts are
// shown as they are, a stale scratch file goes, and a pipe in place of the settings file does not
// hold the program.
#include "app/qt/CQuorvaneApp.h"
#include "controls/qt/MessageBoxPrompter.h"
#include "settings/DisplaySettings.h"
#include "settings/qt/COptionsDlg.h"
#include "settings/qt/Choosers.h"
#include "store/DataFileAccess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"
#include "tests/support/qt/ModalWatch.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTextDocument>

#include <filesystem>
#include <sys/stat.h>

using namespace qv;

namespace {

// Every chooser returns nullopt, as if the user cancelled each folder, font and colour dialog, so
// the options dialog can be built and shown without one ever opening.
class NoChoosers final : public Choosers {
public:
    std::optional<QString> ChooseFolder(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<FontAndColour> ChooseFont(QWidget*, const FontAndColour&) override {
        return std::nullopt;
    }
    std::optional<QColor> ChooseColour(QWidget*, const QColor&, CustomColours&) override {
        return std::nullopt;
    }
};

// Holds what a message box showed: the box's own text and format, and the text and format of its
// inner label. The label fields keep AutoText and an empty string when no label is found, so the
// PlainText comparisons then fail.
struct ShownBox {
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    QString labelText;
    Qt::TextFormat labelFormat = Qt::AutoText;
};

// Records the message box the prompter is about to show and closes it.
void RecordAndCloseNextBox(ShownBox& shown) {
    // The hook must be armed before the prompter call, because the box is modal and that call does
    // not return until the box closes.
    test::WhenModalOpens<QMessageBox>([&shown](QMessageBox& box) {
        shown.format = box.textFormat();
        shown.text = box.text();
        // The label named qt_msgbox_label is the widget that draws the text, so its format is
        // checked as well as the box's.
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            shown.labelText = label->text();
            shown.labelFormat = label->textFormat();
        }
        // Closing with No is why AskYesNo returns false in the check below.
        box.done(QMessageBox::No);
    });
}

// A folder path full of tags: shown as rich text, the tags would be rendered rather than shown,
// and part of the name would vanish from view.
const char* const kTaggedFolder = "/tmp/qvh/<b>BOLD <i>it/";

} // namespace

class HostileDataTest : public QObject {
    Q_OBJECT
private slots:
    void messagesShowPathsAndEntryTextsAsTheyAre() {
        MessageBoxPrompter prompter;
        // The question carries the tagged path, and a line break that the label must keep as it
        // stands.
        const std::string question = MissingFileQuestion(std::string(kTaggedFolder) + "march.qrv");
        ShownBox asked;
        RecordAndCloseNextBox(asked);
        QVERIFY(!prompter.AskYesNo(question, MessageIcon::Stop));
        QCOMPARE(asked.format, Qt::PlainText);
        QCOMPARE(asked.labelFormat, Qt::PlainText);
        QCOMPARE(asked.labelText, QString::fromStdString(question)); // the line break kept too

        // An image tag pointing at a local file and a bold tag; as rich text the image would be
        // loaded and the tags hidden.
        const std::string message =
            "Unable to save entry <img src=\"/etc/hostname\"> <b>loud</b>: permission denied.";
        ShownBox told;
        RecordAndCloseNextBox(told);
        prompter.ShowMessage(message, MessageIcon::Stop);
        QCOMPARE(told.format, Qt::PlainText);
        QCOMPARE(told.labelFormat, Qt::PlainText);
        QCOMPARE(told.labelText, QString::fromStdString(message));
    }

    void theOptionsShowATaggedFolderAsItIs() {
        test::MemorySettings settings;
        settings.Set("Config", "QuorvDir", kTaggedFolder);
        DisplaySettings display;
        // A tagged face name checks that the font sample label is plain text too.
        display.faceName = "<b>Face</b>";
        NoChoosers choosers;
        COptionsDlg dialog(display, settings, choosers, {});
        dialog.show();
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("directoryLabel"));
        QVERIFY(label != nullptr);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("fontSample"))->textFormat(),
                 Qt::PlainText);
        // The tool tip is markup that says exactly the folder's name.
        QTextDocument tip;
        // The tool tip is HTML, so parsing it and reading back the plain text shows that the
        // folder name's tags were escaped, not interpreted.
        tip.setHtml(label->toolTip());
        QCOMPARE(tip.toPlainText(), QString::fromLatin1(kTaggedFolder));
    }

    void aStaleScratchFileGoesAtStart() {
        test::TempDir data;
        data.WriteEmptyAlmanac();
        // A 4096-byte scratch file left in the data folder; after start it is gone while
        // december.qrv remains.
        data.Write("Temp.fil", std::string(4096, 'x'));
        test::MemorySettings settings;
        settings.Set("Config", "QuorvDir", data.Path());
        test::ScriptedPrompter prompter;
        test::FixedClock clock({2026, 12, 5});
        CQuorvaneApp app(settings, prompter, clock);
        QVERIFY(app.InitInstance());
        QVERIFY(!data.Exists("Temp.fil"));
        QVERIFY(data.Exists("december.qrv"));
    }

    void aPipeInPlaceOfTheSettingsFileDoesNotHoldTheProgram() {
        test::TempDir home;
        std::filesystem::create_directories(home.File("config/Nevlan"));
        // A named pipe where the settings file belongs; opening a pipe for reading blocks until a
        // writer appears, so a program that read it as a file would hang.
        QVERIFY(::mkfifo(home.File("config/Nevlan/Quorvane.conf").c_str(), 0600) == 0);
        QProcess program;
        // HOME and XDG_CONFIG_HOME point at the temporary folder so the program looks for
        // config/Nevlan/Quorvane.conf there; the offscreen platform needs no display.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.Path()));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           QString::fromStdString(home.File("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(QString::fromStdString(home.Path()));
        program.setReadChannel(QProcess::StandardError);
        program.start(QStringLiteral(QUORVANE_GUI_BINARY), {});
        QVERIFY(program.waitForStarted());
        QByteArray said;
        // At most 100 waits of 200 ms, about 20 seconds, collecting standard error until the
        // warning appears.
        for (int i = 0; i < 100 && !said.contains("is not used"); ++i) {
            program.waitForReadyRead(200);
            said += program.readAllStandardError();
        }
        QVERIFY2(said.contains("Quorvane.conf is not used: it is not a regular file"),
                 said.constData());
        program.terminate(); // SIGTERM ends it while it asks
        QVERIFY(program.waitForFinished(10000));
        // The pipe is still a pipe: the program neither removed nor replaced it.
        QVERIFY(std::filesystem::is_fifo(home.File("config/Nevlan/Quorvane.conf")));
    }
};

QTEST_MAIN(HostileDataTest)
#include "hostile_data_test.moc"
