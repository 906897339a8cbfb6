#include "app/qt/CMainFrame.h"
#include "app/qt/CQuorvaneApp.h"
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

using namespace qv;

// The desktop program as a citizen of the Linux desktop: its command line, dropped data files,
// the standard shortcuts.
class DesktopCitizenTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        data_ = std::make_unique<test::TempDir>();
        data_->Write("december.qrv", test::CrLfLines({"B12051950 Grandmother"}));
        data_->Write("november.qrv", "");
        data_->Write("remind.qrv", "");
        settings_ = test::MemorySettings();
        settings_.Set("Config", "QuorvDir", data_->Path());
    }

    void helpAndVersionNeedNoDisplay_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: quorvane [--demo] [FILE]";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "Quorvane 1.0";
        QTest::newRow("unknown") << QStringList{"-platform", "offscreen", "--frobnicate"} << 2
                                 << "unknown option '--frobnicate'";
    }
    void helpAndVersionNeedNoDisplay() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, output);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(data_->Path()));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUORVANE_GUI_BINARY), args);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitCode(), status);
        const QString printed =
            QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
        QVERIFY2(printed.contains(output), qPrintable(printed));
        QVERIFY(!data_->Exists(".config/Nevlan/Quorvane.conf")); // nothing was started
    }

    void aDroppedDataFileShowsTheCurrentDateAgain() {
        test::ScriptedPrompter prompter;
        test::FixedClock clock({2026, 12, 5});
        CQuorvaneApp app(settings_, prompter, clock);
        QVERIFY(app.InitInstance());
        CMainFrame& frame = *app.MainFrame();
        QVERIFY(frame.acceptDrops());
        QVERIFY(frame.QuorvBar()->OnPreviousDate()); // now showing 4 December
        QVERIFY(frame.QuorvBar()->OnPreviousDate());
        QCOMPARE(app.Document().CurrentDate(), (CalendarDate{2026, 12, 3}));

        QMimeData other;
        other.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt"))});
        QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton,
                                Qt::NoModifier);
        QCoreApplication::sendEvent(&frame, &refused);
        QVERIFY(!refused.isAccepted());

        QMimeData dropped;
        dropped.setUrls({QUrl::fromLocalFile(QString::fromStdString(data_->File("november.qrv")))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&frame, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&frame, &drop);
        QCOMPARE(app.Document().CurrentDate(), (CalendarDate{2026, 12, 5}));
    }

    void commandsUseTheStandardShortcuts() {
        test::ScriptedPrompter prompter;
        test::FixedClock clock({2026, 12, 5});
        CQuorvaneApp app(settings_, prompter, clock);
        QVERIFY(app.InitInstance());
        const auto action = [&](const char* name) {
            return app.MainFrame()->findChild<QAction*>(QString::fromLatin1(name));
        };
        QVERIFY(action("actionCopy") != nullptr && action("actionSendToFile") != nullptr);
        QCOMPARE(action("actionCopy")->shortcuts(), QKeySequence::keyBindings(QKeySequence::Copy));
        QCOMPARE(action("actionSendToFile")->shortcut(), QKeySequence(QKeySequence::Save));
    }

private:
    std::unique_ptr<test::TempDir> data_;
    test::MemorySettings settings_;
};

QTEST_MAIN(DesktopCitizenTest)
#include "desktop_citizen_test.moc"
