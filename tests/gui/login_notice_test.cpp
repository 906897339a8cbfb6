// `quorvane --notify` end to end on a private session bus: a stand-in notification service in
// this test records the Notify call the program makes.

#include "app/qt/DesktopNotifier.h"
#include "dayview/DueNotice.h"
#include "tests/support/TempDir.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDate>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVariantMap>

#include <filesystem>
#include <fstream>

namespace {

// The part of org.freedesktop.Notifications the program uses; closes each notice at once.
class StandInNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // The connection is kept so the delayed signal goes out on the same private bus the service is
    // registered on.
    explicit StandInNotifications(QDBusConnection bus) : bus_(std::move(bus)) {}

    // These fields hold the arguments of the latest Notify call. The calls field lets a test check
    // that a later run sent no notice at all.
    QString summary;
    QString body;
    QStringList actions;
    int calls = 0;

public slots:
    // GetCapabilities is exported through ExportAllSlots and reports that actions and a body are
    // supported.
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
    // Records the summary, body and actions and returns an id of 40 plus the call count, so the
    // first call returns 41. Fifty milliseconds later it sends NotificationClosed for that id, so
    // a caller waiting for the notice to end gets its answer without anyone clicking.
    uint Notify(const QString& /*app*/, uint /*replaces*/, const QString& /*icon*/,
                const QString& newSummary, const QString& newBody, const QStringList& newActions,
                const QVariantMap& /*hints*/, int /*timeout*/) {
        ++calls;
        summary = newSummary;
        body = newBody;
        actions = newActions;
        const uint id = 40u + static_cast<uint>(calls);
        // The timer fires from this object's event loop, so the signal cannot go out before Notify
        // has returned its id to the caller.
        QTimer::singleShot(50, this, [this, id] {
            QDBusMessage closed =
                QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                           QStringLiteral("org.freedesktop.Notifications"),
                                           QStringLiteral("NotificationClosed"));
            // The signal carries the returned id followed by the fixed value 2u.
            closed << id << 2u;
            bus_.send(closed);
        });
        return id;
    }

private:
    QDBusConnection bus_;
};

// A service that answers every notice with its "Open" action, as a click on its button does.
// It runs on a thread of its own: the notifier waits for its answers on the test's thread.
class ClickingNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit ClickingNotifications(QDBusConnection bus) : bus_(std::move(bus)) {}

public slots:
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
    // Every notice gets id 77. Fifty milliseconds later ActionInvoked arrives with the key
    // "default" for that id, which the notifier must treat as the Open action.
    uint Notify(const QString& /*app*/, uint /*replaces*/, const QString& /*icon*/,
                const QString& /*summary*/, const QString& /*body*/, const QStringList& /*actions*/,
                const QVariantMap& /*hints*/, int /*timeout*/) {
        const uint id = 77u;
        QTimer::singleShot(50, this, [this, id] {
            QDBusMessage invoked = QDBusMessage::createSignal(
                QStringLiteral("/org/freedesktop/Notifications"),
                QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
            invoked << id << QStringLiteral("default");
            bus_.send(invoked);
        });
        return id;
    }

private:
    QDBusConnection bus_;
};

// Zero-pads to two digits: 3 gives "03" and 12 stays "12", matching the fixed-width dates in the
// data lines.
QString Two(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

class LoginNoticeTest : public QObject {
    Q_OBJECT

private:
    // A private dbus-daemon lives for the whole test case. Its address, read from its first output
    // line, is handed to every program started here.
    QProcess daemon_;
    QString address_;
    qv::test::TempDir home_;

    struct Run {
        // The status stays -1 when the program did not exit normally, including when it was killed
        // after the 30-second wait.
        int status = -1;
        QString err;
    };

    // Runs `quorvane --notify` against the private bus with the data folder `data`.
    Run RunNotify(const std::string& data) {
        // Writes a settings file whose QuorvDir points at `data`. HOME and XDG_CONFIG_HOME are
        // pointed at home_, so the program reads this file and not the user's.
        std::filesystem::create_directories(home_.File("config/Nevlan"));
        home_.Write("config/Nevlan/Quorvane.conf", "[Config]\nQuorvDir=" + data + "\n");
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(home_.Path()));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           QString::fromStdString(home_.File("config")));
        program.setProcessEnvironment(environment);
        QSignalSpy finished(&program, &QProcess::finished);
        program.start(QStringLiteral(QUORVANE_GUI_BINARY), {QStringLiteral("--notify")});
        // The event loop runs meanwhile, so that the stand-in service answers.
        if (!finished.wait(30000))
            program.kill();
        return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
                QString::fromUtf8(program.readAllStandardError())};
    }

private slots:
    void initTestCase() {
        // With --print-address the daemon writes its bus address as a line of output, which QTRY
        // waits up to 10 seconds to read.
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address")});
        QVERIFY(daemon_.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(daemon_.canReadLine(), 10000);
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        QVERIFY(!address_.isEmpty());
    }

    void cleanupTestCase() {
        // The daemon is asked to end first and is killed only if it is still running after 5
        // seconds.
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000))
            daemon_.kill();
    }

    // Listed first: the service is registered by the test after it.
    void withoutAServiceItSaysSoOnce() {
        qv::test::TempDir data;
        data.WriteEmptyAlmanac();
        data.Write("remind.qrv", "R00010031 Every day\r\n");
        const Run run = RunNotify(data.Path());
        // With no service on the bus the run fails with status 1. Exactly one "quorvane: " line of
        // error output must name the notification service.
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.count(QStringLiteral("quorvane: ")) == 1, qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("notification service")), qPrintable(run.err));
    }

    void sendsTodayAndTheBirthdaysAhead() {
        // A separately named connection to the private bus owns the service name, so the program
        // started afterwards finds it there.
        QDBusConnection bus = QDBusConnection::connectToBus(address_, QStringLiteral("standin"));
        QVERIFY(bus.isConnected());
        StandInNotifications service(bus);
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));

        const QDate today = QDate::currentDate();
        // The soon date is three days ahead and must appear among the birthdays ahead. The far
        // date is thirty days ahead and must not appear.
        const QDate soon = today.addDays(3);
        const QDate far = today.addDays(30);
        qv::test::TempDir data;
        data.WriteEmptyAlmanac();
        const auto write = [&](const QDate& date, const QString& lines) {
            // Lines go to the file named by the C-locale month name in lowercase, for example
            // "march.qrv". Appending keeps the empty almanac's content and lets two dates in the
            // same month share a file.
            const std::string name = QLocale::c().monthName(date.month()).toLower().toStdString();
            std::ofstream(data.File(name + ".qrv"), std::ios::app) << lines.toStdString();
        };
        // Example: on 7 March this writes "B03071950 Grandmother" and "S0307    0Town fair".
        write(today, QStringLiteral("B%1%2%3 Grandmother\r\nS%1%2    0Town fair\r\n")
                         .arg(Two(today.month()), Two(today.day()), QStringLiteral("1950")));
        write(soon, QStringLiteral("B%1%2%3 Cousin Jonas\r\n")
                        .arg(Two(soon.month()), Two(soon.day()), QStringLiteral("2000")));
        write(far, QStringLiteral("B%1%2%3 Too far ahead\r\n")
                       .arg(Two(far.month()), Two(far.day()), QStringLiteral("2000")));
        data.Write("remind.qrv", "R00010031 Water the plants\r\n");

        const Run run = RunNotify(data.Path());
        QCOMPARE(run.status, 0);
        QCOMPARE(service.calls, 1);
        QVERIFY(service.summary.startsWith(QStringLiteral("Quorvane: today")));
        const QString expected =
            QStringLiteral("Birthdays today:\nGrandmother (turns %1)\nToday:\nTown fair\n"
                           "Remember:\nWater the plants\nBirthdays ahead:\n")
                .arg(today.year() - 1950);
        QVERIFY2(service.body.startsWith(expected), qPrintable(service.body));
        QVERIFY(service.body.contains(
            QStringLiteral("Cousin Jonas (turns %1)").arg(soon.year() - 2000)));
        QVERIFY(!service.body.contains(QStringLiteral("Too far ahead")));
        // Actions come in key and label pairs: the key "default" with the label "Open".
        QCOMPARE(service.actions, (QStringList{QStringLiteral("default"), QStringLiteral("Open")}));

        // Nothing due: no notification, and success.
        qv::test::TempDir empty;
        empty.WriteEmptyAlmanac();
        const Run quiet = RunNotify(empty.Path());
        QCOMPARE(quiet.status, 0);
        // An almanac with nothing due leaves the call count at 1 and writes no error output, while
        // still exiting with status 0.
        QCOMPARE(service.calls, 1);
        QCOMPARE(quiet.err, QString());
        // Releasing the name lets the next test register its own service under it.
        bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    }

    // The notice's "Open" starts the program it was given (the desktop program in use).
    void theOpenActionStartsTheProgram() {
        // The notifier built below runs in this process, so the session bus address must name the
        // private daemon before anything connects to the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8()); // before the first session bus use
        QDBusConnection bus = QDBusConnection::connectToBus(address_, QStringLiteral("clicking"));
        QVERIFY(bus.isConnected());
        QThread serviceThread;
        // The service is created without a parent so it can move to its own thread. It is deleted
        // through deleteLater when that thread finishes.
        auto* service = new ClickingNotifications(bus);
        service->moveToThread(&serviceThread);
        QObject::connect(&serviceThread, &QThread::finished, service, &QObject::deleteLater);
        serviceThread.start();
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), service,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));

        qv::test::TempDir scratch;
        const std::string opened = scratch.File("opened");
        // The script only creates the file "opened", so that file's existence proves the Open
        // action started the given program. owner_all makes the script executable.
        scratch.Write("open.sh", "#!/bin/sh\ntouch '" + opened + "'\n");
        std::filesystem::permissions(scratch.File("open.sh"), std::filesystem::perms::owner_all);

        QString error;
        qv::DesktopNotifier notifier(QString::fromStdString(scratch.File("open.sh")));
        const bool shown = notifier.Show({"Quorvane: today", "Grandmother (turns 76)"}, error);
        // The name is released and the thread stopped before checking `shown`. A failed check
        // returns early, and a QThread destroyed while still running aborts the test.
        bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        serviceThread.quit();
        serviceThread.wait();
        QVERIFY2(shown, qPrintable(error));
        // The program is started apart from the notifier's answer, so the test polls up to 10
        // seconds for its file.
        QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(opened), 10000);
    }
};

QTEST_MAIN(LoginNoticeTest)
#include "login_notice_test.moc"
