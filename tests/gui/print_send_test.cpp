#include "app/qt/CMainFrame.h"
#include "app/qt/CQuorvaneApp.h"
#include "app/qt/DayCommands.h"
#include "controls/qt/CBarBitmapButton.h"
#include "dayview/DayDisplay.h"
#include "dayview/DayTextComposer.h"
#include "dayview/qt/CQuorvaneView.h"
#include "dayview/qt/DayPrinter.h"
#include "dayview/qt/PrintModule.h"
#include "navigation/qt/CQuorvBar.h"
#include "ports/SaveFileChooser.h"
#include "settings/SharedFiles.h"
#include "store/CQuorvaneDoc.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"
#include "tests/support/qt/ModalWatch.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <filesystem>
#include <memory>

using namespace qv;

namespace {

class ScriptedChooser final : public SaveFileChooser {
public:
    std::optional<std::string> ChooseSaveFile() override {
        ++asked;
        return answer;
    }
    std::optional<std::string> answer;
    int asked = 0;
};

// The output of a poppler tool run on a file.
QString Poppler(const QString& tool, QStringList arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(tool);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class PrintSendTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        data_ = std::make_unique<test::TempDir>();
        std::string september = test::CrLfLines({
            "B09011950 Grandmother",
            "B09011950Cand her sister",
            "S09011990 Snow in town",
        });
        // Enough birthdays for several pages.
        for (int i = 0; i < 120; ++i)
            september +=
                "B0901" + std::to_string(1900 + i) + " Guest " + std::to_string(i) + "\r\n";
        data_->Write("september.qrv", september);
        data_->Write("remind.qrv", test::CrLfLines({"R00010031 Water the plants"}));
        settings_ = std::make_unique<test::MemorySettings>();
        settings_->Set("Config", "QuorvDir", data_->Path());
        app_ = std::make_unique<CQuorvaneApp>(*settings_, prompter_, clock_);
        QVERIFY(app_->InitInstance());
        Commands().SetSaveFileChooser(&chooser_);
        Commands().SetPrintModule(QUORVANE_PRINT_MODULE);
        Commands().SetPrintDialog([this](QPrinter& printer) {
            ++printDialogs_;
            if (!printAccepted_)
                return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(data_->File("day.pdf")));
            return true;
        });
    }
    void cleanup() {
        app_.reset();
        data_.reset();
        printDialogs_ = 0;
        printAccepted_ = true;
    }

    void ctrlSAndTheBarButtonSendTheDayToAFile() {
        Frame().show();
        QVERIFY(QTest::qWaitForWindowActive(&Frame()));
        chooser_.answer = data_->File("day.txt");
        QTest::keyClick(app_->View(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(chooser_.asked, 1);
        std::string expected;
        for (const char c : ComposeDayText(app_->Document().CurrentDay(), LineBreaks::Export))
            expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
        QCOMPARE(data_->Read("day.txt"), expected);
        QVERIFY(expected.find("In 1950:\t[75]  Grandmother\r\n\t\tand her sister\r\n") !=
                std::string::npos);

        ::unlink(data_->File("day.txt").c_str());
        QTest::mouseClick(Frame().QuorvBar()->findChild<CBarBitmapButton*>("sendToFile"),
                          Qt::LeftButton);
        QCOMPARE(chooser_.asked, 2);
        QCOMPARE(data_->Read("day.txt"), expected);

        // A file that cannot be written is reported.
        chooser_.answer = data_->File("missing/day.txt");
        Frame().findChild<QAction*>("actionSendToFile")->trigger();
        QCOMPARE(prompter_.messages.size(), 1u);
        QVERIFY(prompter_.messages[0].starts_with("Unable to write "));
    }

    // Without a scripted answer the save dialog itself is asked: it proposes the day shown,
    // named after its date, as a text file in the documents folder, or at home without one.
    void sendToFileProposesTheDayInTheDocumentsFolder() {
        test::TempDir home;
        // The user's folders come back however the case ends.
        struct Restore {
            QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
            ~Restore() {
                qputenv("HOME", home);
                if (config.isNull())
                    qunsetenv("XDG_CONFIG_HOME");
                else
                    qputenv("XDG_CONFIG_HOME", config);
            }
        } restore;
        qputenv("HOME", QByteArray::fromStdString(home.Path()));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home.File(".config")));
        Commands().SetSaveFileChooser(nullptr);
        prompter_.messages.clear();
        const QString name = QStringLiteral("Quorvane 2025-09-01.txt");

        struct Proposal {
            QString folder, file, filter;
        };
        // Sends the day; the dialog saves (under `typed`, when given) or is cancelled.
        const auto send = [&](bool save, const QString& typed = QString()) {
            Proposal shown;
            bool seen = false;
            test::WhenModalOpens<QFileDialog>(
                [&](QFileDialog& dialog) {
                    shown = {dialog.directory().absolutePath(), dialog.selectedFiles().value(0),
                             dialog.selectedNameFilter()};
                    if (!typed.isEmpty()) { // typed over the proposed name, as a user does
                        auto* nameEdit = dialog.findChild<QLineEdit*>("fileNameEdit");
                        QVERIFY(nameEdit != nullptr);
                        nameEdit->selectAll();
                        QTest::keyClicks(nameEdit, typed);
                    }
                    if (save) // as the Save button does
                        static_cast<QDialog&>(dialog).accept();
                    else
                        dialog.reject();
                },
                &seen);
            Frame().findChild<QAction*>("actionSendToFile")->trigger();
            return seen ? shown : Proposal{};
        };

        // No documents folder: the home folder; the proposed name is saved as it is.
        const QString homeFolder = QDir::cleanPath(QString::fromStdString(home.Path()));
        Proposal shown = send(true);
        QCOMPARE(shown.folder, homeFolder);
        QCOMPARE(shown.file, homeFolder + QLatin1Char('/') + name);
        QCOMPARE(shown.filter, QStringLiteral("Text files (*.txt)"));
        QVERIFY(home.Read(name.toStdString()).find("Grandmother\r\n") != std::string::npos);

        // With one, the documents folder.
        std::filesystem::create_directories(home.File("Documents"));
        shown = send(false);
        QCOMPARE(shown.folder, homeFolder + QStringLiteral("/Documents"));
        QCOMPARE(shown.file, homeFolder + QStringLiteral("/Documents/") + name);
        QVERIFY(!home.Exists("Documents/" + name.toStdString()));
        // A name typed without an extension gets ".txt".
        send(true, QStringLiteral("notes"));
        QVERIFY(home.Exists("Documents/notes.txt"));
        QVERIFY(!home.Exists("Documents/notes"));
        QVERIFY(prompter_.messages.empty());
    }

    void printsTheDayInsideHalfInchMargins() {
        QTest::keyClick(app_->View(), Qt::Key_P);
        QCOMPARE(printDialogs_, 1);
        const QString pdf = QString::fromStdString(data_->File("day.pdf"));
        // The day is the document's title.
        QVERIFY(Poppler("pdfinfo", {pdf})
                    .contains(QRegularExpression(QStringLiteral("^Title: +Quorvane 2025-09-01$"),
                                                 QRegularExpression::MultilineOption)));
        const QString text = Poppler("pdftotext", {"-layout", pdf, "-"});
        for (const char* wanted : {"Events for September 01 2025:", "Happy Birthday To...",
                                   "Grandmother", "and her sister", "Snow in town",
                                   "And Remember...", "Water the plants", "Guest 0", "Guest 119"})
            QVERIFY2(text.contains(QLatin1String(wanted)), wanted);
        // Every line of the view is on paper once, inside half-inch (36 point) margins, and
        // nothing else is: no page numbers, no header. A line pushed to the next page may leave
        // a clipped, invisible sliver at the bottom edge of the page before; it does not count.
        const QString boxes = Poppler("pdftotext", {"-bbox", pdf, "-"});
        const QRegularExpression page(
            QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
        const QRegularExpression word(
            QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                           "yMax=\"([0-9.]+)\">([^<]*)<"));
        int pages = 0, printedLines = 0, ageColumns = 0;
        double height = 0, lastLine = -1;
        bool firstWord = true;
        for (const QString& row : boxes.split(QLatin1Char('\n'))) {
            if (const auto m = page.match(row); m.hasMatch()) {
                ++pages;
                height = m.captured(2).toDouble();
                lastLine = -1;
                continue;
            }
            const auto m = word.match(row);
            if (!m.hasMatch())
                continue;
            const double xMin = m.captured(1).toDouble(), yMin = m.captured(2).toDouble();
            const double yMax = m.captured(4).toDouble();
            const double bottom = height - 36.0;
            QVERIFY2(xMin >= 35.9 && yMin >= 35.9, qPrintable(row));
            if (firstWord) { // the text begins at the corner of the margins
                QVERIFY2(qAbs(xMin - 36.0) < 0.5 && yMin < 40.0, qPrintable(row));
                firstWord = false;
            }
            if (yMax > bottom + 0.5) {
                // Below the bottom margin: only the clipped top of a line that begins the next
                // page (a page number would stand wholly below the margin).
                QVERIFY2(yMin > bottom - 1.0 && yMin < bottom, qPrintable(row));
                continue;
            }
            if (yMin != lastLine) {
                ++printedLines;
                lastLine = yMin;
            }
            if (m.captured(5) == QLatin1String("[75]")) { // at the view's second tab stop
                const double tab = 36.0 + app_->Display().SecondTabStopTwips() / 20.0;
                QVERIFY2(qAbs(xMin - tab) < 1.0, qPrintable(row));
                ++ageColumns;
            }
        }
        QVERIFY(pages > 1);
        QCOMPARE(ageColumns, 2); // Grandmother and Guest 50
        int viewLines = 0;
        for (const QString& line : app_->View()->toPlainText().split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                ++viewLines;
        QCOMPARE(printedLines, viewLines);
    }

    void printsInTheViewsFontAndColour() {
        app_->ChooseDisplayFont(QFont(QStringLiteral("DejaVu Sans Mono"), 12), QColor(200, 0, 0));
        app_->View()->ApplyDisplayFormat();
        ShowCurrentDay(app_->Document());
        Frame().findChild<QAction*>("actionPrint")->trigger();
        const QString pdf = QString::fromStdString(data_->File("day.pdf"));
        QVERIFY(Poppler("pdffonts", {pdf}).contains(QLatin1String("DejaVuSansMono")));

        const QString png = QString::fromStdString(data_->File("page"));
        Poppler("pdftoppm", {"-png", "-r", "40", "-f", "1", "-l", "1", "-singlefile", pdf, png});
        const QImage page(png + ".png");
        QVERIFY(!page.isNull());
        bool red = false;
        for (int y = 0; y < page.height() && !red; ++y)
            for (int x = 0; x < page.width() && !red; ++x) {
                const QColor pixel = page.pixelColor(x, y);
                red = pixel.red() > 150 && pixel.green() < 90 && pixel.blue() < 90;
            }
        QVERIFY(red);
    }

    void theBarButtonAndTheKeysPrintACancelNothing() {
        printAccepted_ = false;
        QTest::mouseClick(Frame().QuorvBar()->findChild<CBarBitmapButton*>("print"),
                          Qt::LeftButton);
        QTest::keyClick(app_->View(), Qt::Key_P, Qt::ShiftModifier);
        QTest::keyClick(app_->View(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(printDialogs_, 3);
        QVERIFY(!data_->Exists("day.pdf"));
    }

    // The desktop program finds its printing module where the build put it.
    void theProgramsPrintingModuleIsInPlace() {
        const std::string module = ModuleFolderOf(QUORVANE_GUI_BINARY) + kPrintModuleName;
        QCOMPARE(module, std::string(QUORVANE_PRINT_MODULE));
        QVERIFY(PrintModule(module).Printer() != nullptr);
    }

    // Printing is a module loaded on the first print; without it, the print command says so and
    // the rest of the program works on.
    void aMissingPrintModuleIsToldAndNothingPrints() {
        const std::string missing = data_->File("lib/quorvane/modules/quorvane-print.so");
        Commands().SetPrintModule(missing);
        prompter_.messages.clear();
        QTest::keyClick(app_->View(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(printDialogs_, 0);
        QCOMPARE(prompter_.messages.size(), std::size_t{1});
        QVERIFY2(prompter_.messages[0].starts_with("Printing is not available: " + missing),
                 prompter_.messages[0].c_str());
        QVERIFY(!data_->Exists("day.pdf"));

        chooser_.answer = data_->File("day.txt");
        QTest::keyClick(app_->View(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(data_->Read("day.txt").find("Grandmother") != std::string::npos);
    }

    // A module left behind by another version of the program is refused by its interface name,
    // and the message says so; a file that is no module at all is refused too.
    void aModuleOfAnotherVersionOrNoModuleIsRefused() {
        PrintModule stale(QUORVANE_STALE_PRINT_MODULE);
        QVERIFY(stale.Printer() == nullptr);
        QVERIFY2(stale.Problem().find("belongs to another version of the program "
                                      "(org.quorvane.DayPrinter/0.9.0") != std::string::npos,
                 stale.Problem().c_str());

        data_->Write("not-a-module.so", "text");
        PrintModule text(data_->File("not-a-module.so"));
        QVERIFY(text.Printer() == nullptr);
        QVERIFY2(text.Problem().find("is not a printing module") != std::string::npos,
                 text.Problem().c_str());
    }

private:
    CMainFrame& Frame() { return *app_->MainFrame(); }
    DayCommands& Commands() { return *Frame().Commands(); }

    test::FixedClock clock_{{2025, 9, 1}};
    test::ScriptedPrompter prompter_;
    std::unique_ptr<test::TempDir> data_;
    std::unique_ptr<test::MemorySettings> settings_;
    std::unique_ptr<CQuorvaneApp> app_;
    ScriptedChooser chooser_;
    int printDialogs_ = 0;
    bool printAccepted_ = true;
};

QTEST_MAIN(PrintSendTest)
#include "print_send_test.moc"
