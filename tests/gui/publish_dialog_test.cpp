/*
 * Drives the publish dialog and its commands against a local calendar server that initTestCase
 * starts once for the whole case and cleanupTestCase stops. The server is a Python script given a
 * user and a calendar name, and its first output line is taken as the base address that every
 * later address is built on. The one test case takes a single PublishCommands object through a
 * connection test, a manual publish, a publish triggered by a changed month file and a refused
 * publish. The steps must run in this order, because each relies on what the step before stored in
 * the settings.
 */
#include "ports/SettingsStore.h"
#include "publish/PublishSettings.h"
#include "publish/qt/PublishCommands.h"
#include "publish/qt/PublishDialog.h"
#include "settings/SettingsKeys.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>
#include <cstdlib>

using namespace qv;
using namespace qv::test;

// The dialog and the background publishing against a real Radicale server on 127.0.0.1.
class PublishDialogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // No session bus: the keyring cannot keep the password, which the dialog must say.
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        server_.setProgram(QStringLiteral("/usr/bin/python3"));
        server_.setArguments({QStringLiteral(QUORVANE_TEST_DATA "/../publish/radicale_server.py"),
                              QStringLiteral("anna"), QStringLiteral("phone")});
        server_.start();
        QVERIFY(server_.waitForStarted(10000));
        // waitForReadyRead can return with only part of a line, so the loop goes on until a whole
        // line is buffered. If the server prints nothing for a minute, the case fails with the
        // server's error output as its message.
        while (!server_.canReadLine())
            QVERIFY2(server_.waitForReadyRead(60000), qPrintable(server_.readAllStandardError()));
        // trimmed drops the newline. The calendar address below appends anna/phone/ directly, so
        // this address must already end with a separator.
        url_ = QString::fromUtf8(server_.readLine()).trimmed();
        QVERIFY(url_.startsWith(QStringLiteral("http://127.0.0.1:")));
    }

    void cleanupTestCase() {
        // The wait keeps the server from outliving the test run, or from holding its port into the
        // next run.
        server_.terminate();
        server_.waitForFinished(10000);
    }

    void FindsTheCalendarPublishesAndFollowsChanges() {
        TempDir data;
        // The almanac holds only the one March birthday written next, so the first publish finds
        // exactly one new event.
        data.WriteEmptyAlmanac();
        data.Write("march.qrv", CrLfLines({"B03041999 Nadia Okafor"}));
        MemorySettings settings;
        QWidget window;
        PublishCommands commands(
            settings, [&] { return data.Path(); }, &window);
        QCOMPARE(commands.Action()->text(), QStringLiteral("P&ublish to Calendar Server..."));
        PublishDialog* dialog = commands.OpenDialog();
        QVERIFY(dialog->isVisible());

        // Test Connection finds the user's calendar from the server's address alone.
        dialog->ServerEdit()->setText(url_);
        dialog->UserEdit()->setText(QStringLiteral("anna"));
        dialog->PasswordEdit()->setText(QStringLiteral("secret"));
        QSignalSpy found(&commands, &PublishCommands::calendarsFound);
        QTest::mouseClick(dialog->TestButton(), Qt::LeftButton);
        // This is checked right after the click, before any event loop has run. So it shows the
        // button is disabled while the search is still going on, before calendarsFound arrives.
        QVERIFY(!dialog->TestButton()->isEnabled()); // the window goes on while it connects
        // QSignalSpy::wait runs the event loop for up to 30 s, which lets the background
        // connection finish.
        QVERIFY(found.wait(30000));
        const QString calendar = url_ + QStringLiteral("anna/phone/");
        QCOMPARE(dialog->CalendarChooser()->currentData().toString(), calendar);
        QCOMPARE(dialog->ResultLabel()->text(), QStringLiteral("Connected: 1 calendar found."));

        // Publish Now: the password goes nowhere near the settings.
        QSignalSpy published(&commands, &PublishCommands::published);
        QTest::mouseClick(dialog->PublishButton(), Qt::LeftButton);
        // The field is already empty right after the click, before the publish has finished.
        QVERIFY(dialog->PasswordEdit()->text().isEmpty());
        QVERIFY(published.wait(30000));
        // The first argument of published is the success flag: true here, and false for the
        // refused publish at the end.
        QCOMPARE(published.first().at(0).toBool(), true);
        QVERIFY2(dialog->ResultLabel()->text().contains(
                     QStringLiteral("published 1 new event, removed 0, 0 left as they were.")),
                 qPrintable(dialog->ResultLabel()->text()));
        QCOMPARE(settings.GetString(settings::kSettings, settings::kPublishUrl, ""),
                 calendar.toStdString());
        QCOMPARE(settings.GetString(settings::kSettings, settings::kPublishUser, ""), "anna");
        // Every stored value is scanned, not only the publish keys, so the password may not appear
        // under any key.
        for (const auto& [key, value] : settings.values)
            QVERIFY2(value.find("secret") == std::string::npos, key.c_str());

        // After every change: a new entry is published in the background, on its own.
        published.clear();
        dialog->AfterEveryChange()->setChecked(true);
        // Ticking the box writes the setting at once; no Save or OK step is needed.
        QCOMPARE(settings.GetInt(settings::kSettings, settings::kPublishAfterChange, 0), 1);
        const std::string next = data.File("Temp.fil");
        data.Write("Temp.fil", CrLfLines({"B03041999 Nadia Okafor", "B03051980 Ines Duarte"}));
        // The new contents are written under another name and then renamed over march.qrv, so the
        // month file is replaced in one step. It then holds Nadia, who is unchanged, and Ines, who
        // is new: 1 new event and 1 left as it was.
        QVERIFY(std::rename(next.c_str(), data.File("march.qrv").c_str()) == 0);
        QVERIFY(published.wait(30000));
        QCOMPARE(published.first().at(0).toBool(), true);
        QVERIFY2(commands.LastResult().contains(
                     QStringLiteral("published 1 new event, removed 0, 1 left as they were.")),
                 qPrintable(commands.LastResult()));

        // Another calendar: the password kept for the first one is not sent to it, and the
        // refusal shows as the last result.
        published.clear();
        // PublishNow takes the calendar address from the settings, so writing it here is enough to
        // point the next publish elsewhere without the dialog.
        settings.WriteString(settings::kSettings, settings::kPublishUrl,
                             (url_ + QStringLiteral("anna/missing/")).toStdString());
        commands.PublishNow();
        QVERIFY(published.wait(30000));
        QCOMPARE(published.first().at(0).toBool(), false);
        QVERIFY2(commands.LastResult().contains(QStringLiteral("refused the login (HTTP 401)")),
                 qPrintable(commands.LastResult()));
    }

private:
    QProcess server_;
    QString url_;
};

QTEST_MAIN(PublishDialogTest)
#include "publish_dialog_test.moc"
