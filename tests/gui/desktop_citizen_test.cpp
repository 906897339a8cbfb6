/*
 * Checks the program as a Linux desktop program, partly by running the built binary as a child
 * process and partly by driving CQuorvaneApp in-process with memory settings, a scripted prompter
 * and a fixed clock. The child runs cover help, version and command-line errors with no display,
 * and SIGTERM and SIGHUP ending the program after the settings are written. The in-process tests
 * cover opening a data file from the command line or by a drop, which switches folder and month
 * but leaves the stored folder alone, and the standard Copy and Save shortcuts.
 */
#include "app/qt/CMainFrame.h"
#include "app/qt/CQuorvaneApp.h"
#include "dayview/qt/CQuorvaneView.h"
#include "navigation/qt/CQuorvBar.h"
#include "store/CQuorvaneDoc.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QUrl>

#include <csignal>
#include <filesystem>

using namespace qv;

// The desktop program as a citizen of the Linux desktop: its command line, dropped data files,
// the standard shortcuts.
class DesktopCitizenTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init before every test function, so each test starts with a new folder and
    // settings whose QuorvDir points at it.
    void init() {
        data_ = std::make_unique<test::TempDir>();
        data_->Write("december.qrv", test::CrLfLines({"B12051950 Grandmother"}));
        data_->Write("november.qrv", "");
        data_->Write("remind.qrv", "");
        settings_ = test::MemorySettings();
        settings_.Set("Config", "QuorvDir", data_->Path());
    }

    // Help and version exit with 0 and usage errors with 2. The output is matched as a substring
    // of stdout and stderr together.
    void helpAndVersionNeedNoDisplay_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        QTest::newRow("help") << QStringList{"--help"} << 0
                              << "Usage: quorvane [--demo] [--new-window] [FILE]";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "Quorvane 1.0";
        QTest::newRow("unknown") << QStringList{"--frobnicate"} << 2
                                 << "unknown option '--frobnicate'\n\nUsage: quorvane";
        // The toolkit option -style fusion is let through, so only the option after it is
        // reported.
        QTest::newRow("unknown after a toolkit option")
            << QStringList{"-style", "fusion", "--frobnicate"} << 2
            << "unknown option '--frobnicate'";
        QTest::newRow("two files")
            << QStringList{"a.qrv", "b.qrv"} << 2 << "only one file can be opened";
        QTest::newRow("notify with a file")
            << QStringList{"--notify", "a.qrv"} << 2 << "--notify opens no file";
        QTest::newRow("notify in a new window")
            << QStringList{"--new-window", "--notify"} << 2 << "--notify opens no window";
    }
    void helpAndVersionNeedNoDisplay() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, output);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With every display variable removed these runs must finish without any display.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM")); // no display of any kind
        // HOME points into the data folder, so the last check can see whether a config file was
        // written there.
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(data_->Path()));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUORVANE_GUI_BINARY), args);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitCode(), status);
        const QString printed =
            QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
        QVERIFY2(printed.contains(output), qPrintable(printed));
        // No config file under HOME means the program wrote no settings.
        QVERIFY(!data_->Exists(".config/Nevlan/Quorvane.conf")); // nothing was started
    }

    // Logging out (SIGTERM) or losing the terminal (SIGHUP) closes the window as its close
    // button does: the layout and the settings are saved and the program ends normally.
    void theSessionEndingSavesTheSettings_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void theSessionEndingSavesTheSettings() {
        QFETCH(int, signal);
        test::TempDir home;
        // A config file naming the data folder is written under the new home first, and
        // XDG_CONFIG_HOME points at its .config. The offscreen platform lets the window open
        // without a display.
        std::filesystem::create_directories(home.File(".config/Nevlan"));
        home.Write(".config/Nevlan/Quorvane.conf", "[Config]\nQuorvDir=" + data_->Path() + "\n");
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.Path()));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           QString::fromStdString(home.File(".config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUORVANE_GUI_BINARY), {});
        QVERIFY(program.waitForStarted(20000));
        // The fixed wait gives the window time to come up, so the signal reaches a running event
        // loop.
        QTest::qWait(2500); // until the main window is up and the event loop runs
        QCOMPARE(program.state(), QProcess::Running);
        // kill returns 0 once the signal has been sent.
        QCOMPARE(::kill(static_cast<pid_t>(program.processId()), signal), 0);
        QVERIFY(program.waitForFinished(20000));
        // A normal exit with code 0, plus a saved window size and bar state, shows the signal
        // closed the window as its close button would.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const std::string saved = home.Read(".config/Nevlan/Quorvane.conf");
        QVERIFY2(saved.find("WindowSizeX=") != std::string::npos, saved.c_str());
        QVERIFY2(saved.find("QuorvBarState") != std::string::npos, saved.c_str());
    }

    // A data file opened from the command line (or the file manager) or dropped on the window
    // shows the almanac of its own folder at its month; the setting keeps the configured folder.
    void anOpenedDataFileShowsItsFoldersMonth() {
        test::TempDir other;
        // Only this folder holds november and february files with Otto and Flo, so those names can
        // come only from it.
        other.Write("november.qrv", test::CrLfLines({"B11051960 Otto"}));
        other.Write("february.qrv", test::CrLfLines({"B02051970 Flo"}));
        other.Write("remind.qrv", "");
        test::ScriptedPrompter prompter;
        test::FixedClock clock({2026, 12, 5});
        {
            CQuorvaneApp app(settings_, prompter, clock);
            // The file is set before InitInstance. The month comes from the file's name, November,
            // while day 5 and year 2026 stay the clock's.
            app.SetFileToOpen(other.File("november.qrv"));
            QVERIFY(app.InitInstance());
            QCOMPARE(app.Document().CurrentDate(), (CalendarDate{2026, 11, 5}));
            QCOMPARE(app.Document().Directory().Path(), other.Path());
            QVERIFY(app.View()->toPlainText().contains(QStringLiteral("Otto")));
            QCOMPARE(app.MainFrame()->QuorvBar()->Model().Month(), 11);
            QVERIFY(app.MainFrame()->close());
        }
        // The first app is closed and destroyed at the end of the block, and the stored folder is
        // still the configured one.
        QCOMPARE(settings_.values["Config/QuorvDir"], data_->Path());

        CQuorvaneApp app(settings_, prompter, clock);
        QVERIFY(app.InitInstance());
        CMainFrame& frame = *app.MainFrame();
        QVERIFY(frame.acceptDrops());
        QVERIFY(app.View()->toPlainText().contains(QStringLiteral("Grandmother")));

        QMimeData refusedData;
        // A .txt file is refused as early as the drag enter.
        refusedData.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt"))});
        QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &refusedData, Qt::LeftButton,
                                Qt::NoModifier);
        QCoreApplication::sendEvent(&frame, &refused);
        QVERIFY(!refused.isAccepted());

        QMimeData dropped;
        dropped.setUrls({QUrl::fromLocalFile(QString::fromStdString(other.File("february.qrv")))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&frame, &enter);
        QVERIFY(enter.isAccepted());
        // The drop moves to the other folder at February, again keeping day and year, and again
        // leaves QuorvDir unchanged.
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&frame, &drop);
        QCOMPARE(app.Document().CurrentDate(), (CalendarDate{2026, 2, 5}));
        QVERIFY(app.View()->toPlainText().contains(QStringLiteral("Flo")));
        QCOMPARE(app.Document().Directory().Path(), other.Path());
        QCOMPARE(settings_.values["Config/QuorvDir"], data_->Path());
    }

    void commandsUseTheStandardShortcuts() {
        test::ScriptedPrompter prompter;
        test::FixedClock clock({2026, 12, 5});
        CQuorvaneApp app(settings_, prompter, clock);
        QVERIFY(app.InitInstance());
        const auto action = [&](const char* name) {
            return app.MainFrame()->findChild<QAction*>(QString::fromLatin1(name));
        };
        // Actions are found by object name. Copy may have several key bindings on a platform, so
        // the whole list is compared; QKeySequence(Save) holds only the first binding, so Save is
        // compared with that one.
        QVERIFY(action("actionCopy") != nullptr && action("actionSendToFile") != nullptr);
        QCOMPARE(action("actionCopy")->shortcuts(), QKeySequence::keyBindings(QKeySequence::Copy));
        QCOMPARE(action("actionSendToFile")->shortcut(), QKeySequence(QKeySequence::Save));
    }

private:
    // Replaced by init before each test, so every test gets a folder of its own.
    std::unique_ptr<test::TempDir> data_;
    test::MemorySettings settings_;
};

QTEST_MAIN(DesktopCitizenTest)
#include "desktop_citizen_test.moc"
