// The open window's side of the one-window rule, on a private session bus: what a later start
// may ask, and when a handed file is shown.

#include "app/qt/CMainFrame.h"
#include "app/qt/CQuorvaneApp.h"
#include "app/qt/OneWindow.h"
#include "dayview/qt/CQuorvaneView.h"
#include "store/CQuorvaneDoc.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDialog>
#include <QDir>
#include <QProcess>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace qv;

namespace {
const QString kInterface = QStringLiteral("org.freedesktop.Application");

QDBusMessage Call(const QString& method) {
    return QDBusMessage::createMethodCall(QString::fromLatin1(OneWindow::kServiceName),
                                          QString::fromLatin1(OneWindow::kObjectPath), kInterface,
                                          method);
}
} // namespace

class OneWindowTest : public QObject {
    Q_OBJECT

private:
    QProcess daemon_;
    QString address_;
    int connections_ = 0;

    QDBusConnection Connect() {
        return QDBusConnection::connectToBus(address_, QStringLiteral("c%1").arg(++connections_));
    }
    // Sends `call` from a connection of its own without blocking this thread, which serves the
    // window, and waits for the answer.
    QDBusMessage Send(const QDBusMessage& call) {
        QDBusConnection caller = Connect();
        QDBusPendingCallWatcher watcher(caller.asyncCall(call, OneWindow::kCallTimeoutMs));
        if (!QTest::qWaitFor([&] { return watcher.isFinished(); }, 10000))
            return {};
        return watcher.reply();
    }

private slots:
    void initTestCase() {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address")});
        QVERIFY(daemon_.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(daemon_.canReadLine(), 10000);
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        QVERIFY(!address_.isEmpty());
    }
    void cleanupTestCase() {
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000))
            daemon_.kill();
    }

    // The first start owns the name; a later one finds it taken, and gets it when the first ends.
    void theNamePassesToTheNextWhenTheFirstEnds() {
        auto first = std::make_unique<OneWindow>(Connect());
        QVERIFY(!first->AnotherIsRunning());
        OneWindow second(Connect());
        QVERIFY(second.AnotherIsRunning());
        first.reset();
        QDBusConnection observer = Connect();
        QTRY_VERIFY(observer.interface()->isServiceRegistered(
            QString::fromLatin1(OneWindow::kServiceName)));
        QVERIFY(OneWindow(Connect()).AnotherIsRunning()); // a third waits behind `second`
        QDBusMessage activate = Call(QStringLiteral("Activate"));
        activate << QVariantMap();
        QCOMPARE(Send(activate).type(), QDBusMessage::ReplyMessage); // `second` answers
    }

    // Only the methods served are taken, and Open only one absolute file URI on this machine
    // naming a plain path; the window stays on its almanac.
    void whatIsNotOnePlainFileIsRefused() {
        test::TempDir data;
        data.WriteEmptyAlmanac();
        test::MemorySettings settings;
        settings.Set("Config", "QuorvDir", data.Path());
        test::ScriptedPrompter prompter;
        test::FixedClock clock({2026, 12, 5});
        CQuorvaneApp app(settings, prompter, clock);
        QVERIFY(app.InitInstance());
        OneWindow service(Connect());
        int opened = 0;
        service.Serve(app.MainFrame(), [&](const std::string&) { ++opened; });

        const QString file =
            QUrl::fromLocalFile(QString::fromStdString(data.File("july.qrv"))).toString();
        const QList<QStringList> refused = {
            {},
            {file, file},
            {QStringLiteral("july.qrv")},
            {QStringLiteral("file:july.qrv")},
            {QStringLiteral("https://example.org/july.qrv")},
            {QStringLiteral("file://elsewhere.example.org/home/ann/july.qrv")},
            {QStringLiteral("file:///home/ann/%1B%5D0;owned%07.qrv")},
            {QStringLiteral("file:///home/ann/a%0Ab.qrv")},
            {QStringLiteral("file:///home/ann/july.qrv?x=1")},
        };
        for (const QStringList& uris : refused) {
            QDBusMessage open = Call(QStringLiteral("Open"));
            open << uris << QVariantMap();
            const QDBusMessage reply = Send(open);
            QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
            QCOMPARE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        }
        QDBusMessage action = Call(QStringLiteral("ActivateAction"));
        action << QStringLiteral("quit") << QVariantList() << QVariantMap();
        QCOMPARE(Send(action).type(), QDBusMessage::ErrorMessage);
        QCOMPARE(opened, 0);
        QCOMPARE(app.Document().Directory().Path(), data.Path());

        QDBusMessage open = Call(QStringLiteral("Open"));
        open << QStringList{file}
             << QVariantMap{{QStringLiteral("activation-token"), QStringLiteral("bad token\n")}};
        QCOMPARE(Send(open).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(opened, 1);
        QVERIFY(app.MainFrame()->close());
    }

    // A file handed over while the program starts waits for its window, and while a dialog is
    // open (an entry being edited, a question) it waits until the dialog closes: the almanac
    // must not change under it.
    void aHandedFileWaitsForTheWindowAndItsDialog() {
        test::TempDir data;
        data.WriteEmptyAlmanac();
        test::TempDir other;
        other.WriteEmptyAlmanac();
        other.Write("february.qrv", test::CrLfLines({"B02051970 Flo"}));
        test::MemorySettings settings;
        settings.Set("Config", "QuorvDir", data.Path());
        test::ScriptedPrompter prompter;
        test::FixedClock clock({2026, 12, 5});
        OneWindow service(Connect()); // on the bus before the window exists

        QDBusMessage open = Call(QStringLiteral("Open"));
        open << QStringList{QUrl::fromLocalFile(QString::fromStdString(other.File("february.qrv")))
                                .toString()}
             << QVariantMap();
        QCOMPARE(Send(open).type(), QDBusMessage::ReplyMessage);

        CQuorvaneApp app(settings, prompter, clock);
        QVERIFY(app.InitInstance());
        CMainFrame& frame = *app.MainFrame();
        QDialog dialog(&frame);
        dialog.setModal(true);
        dialog.show();
        QTRY_VERIFY(QApplication::activeModalWidget() == &dialog);
        service.Serve(&frame, [&frame](const std::string& path) { frame.OpenDataFile(path); });
        QTest::qWait(600);
        QCOMPARE(app.Document().Directory().Path(), data.Path());
        QCOMPARE(app.Document().CurrentDate(), (CalendarDate{2026, 12, 5}));

        dialog.close();
        QTRY_COMPARE(app.Document().Directory().Path(), other.Path());
        QCOMPARE(app.Document().CurrentDate(), (CalendarDate{2026, 2, 5}));
        QVERIFY(app.View()->toPlainText().contains(QStringLiteral("Flo")));
        QVERIFY(frame.windowTitle().endsWith(QStringLiteral(" - ") +
                                             QDir(QString::fromStdString(other.Path())).dirName() +
                                             QStringLiteral("/")));
        QCOMPARE(settings.values["Config/QuorvDir"], data.Path()); // for this run only
        QVERIFY(frame.close());
    }
};

QTEST_MAIN(OneWindowTest)
#include "one_window_test.moc"
