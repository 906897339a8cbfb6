/*
 * Sends a due notice to the freedesktop notification service on the session bus, and composes that
 * notice for the login run. Show first asks the service for its capabilities, then sends Notify
 * with an "Open" action only when actions are offered, escaping the body only when markup is
 * offered. When actions are offered, Show blocks in a local event loop until a NoticeWatcher
 * reports an action on or the closing of this notice, or until kActionWaitMs passes.
 * RunLoginNotice reads the settings, loads today and the days ahead, prints any load problems and
 * returns 0 when nothing is due or the notice was shown, 1 when Show fails.
 */
#include "app/qt/DesktopNotifier.h"

#include "app/qt/QtSettingsStore.h"
#include "dayview/DueNotice.h"
#include "dayview/UpcomingDays.h"
#include "ports/SettingsStore.h"
#include "settings/DataDirectorySetting.h"
#include "settings/UpcomingSettings.h"
#include "settings/qt/DesktopDateStyle.h"
#include "store/DataDirectory.h"
#include "store/DayRange.h"
#include "store/SystemClock.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QVariantMap>

#include <cstdio>

namespace qv {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The key the notification spec gives to clicking the notice itself, so a click on the body counts
// as "Open".
const QString kOpenAction = QStringLiteral("default");

// Receives the service's signals about the notice that was sent.
class NoticeWatcher : public QObject {
    Q_OBJECT
public:
    NoticeWatcher(uint id, QString openProgram) : id_(id), openProgram_(std::move(openProgram)) {}

signals:
    void Finished();

public slots:
    // The service signals about every notice on the connection, so those for other ids are
    // ignored; any action on this notice ends the wait, and only "default" or "open" start the
    // program.
    void OnActionInvoked(uint id, const QString& action) {
        if (id != id_)
            return;
        if (action == kOpenAction || action == QStringLiteral("open"))
            QProcess::startDetached(openProgram_, {});
        emit Finished();
    }
    // A notice closed for any reason ends the wait.
    void OnClosed(uint id, uint /*reason*/) {
        if (id == id_)
            emit Finished();
    }

private:
    uint id_;
    QString openProgram_;
};

// A service offering body markup reads the body as markup, so the text is escaped to show as
// written.
QString Escaped(const QString& text, bool markup) {
    return markup ? text.toHtmlEscaped() : text;
}

} // namespace

bool DesktopNotifier::Show(const DueNotice& notice, QString& error) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        error = QStringLiteral("no session D-Bus to send the notification to (%1)")
                    .arg(bus.lastError().message());
        return false;
    }
    const QDBusMessage capabilitiesCall = QDBusMessage::createMethodCall(
        kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
    const QDBusReply<QStringList> capabilities = bus.call(capabilitiesCall);
    if (!capabilities.isValid()) {
        error = QStringLiteral("no desktop notification service answers on the session D-Bus (%1)")
                    .arg(capabilities.error().message());
        return false;
    }
    const bool actions = capabilities.value().contains(QStringLiteral("actions"));
    const bool markup = capabilities.value().contains(QStringLiteral("body-markup"));

    QDBusMessage notify =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("org.example.quorvane"));
    // Actions alternate key and label: key "default", shown as "Open".
    const QStringList actionList =
        actions ? QStringList{kOpenAction, QStringLiteral("Open")} : QStringList{};
    // Notify's arguments in the spec's order: application name, 0 to replace no earlier notice,
    // icon, summary, body, actions, hints, and -1 for the service's own expiry time.
    notify << QStringLiteral("Quorvane") << 0u << QStringLiteral("quorvane")
           << QString::fromStdString(notice.title)
           << Escaped(QString::fromStdString(notice.body), markup) << actionList << hints << -1;
    const QDBusReply<uint> id = bus.call(notify);
    if (!id.isValid()) {
        error = QStringLiteral("the desktop notification service refused the notification (%1)")
                    .arg(id.error().message());
        return false;
    }
    // Without actions nothing can come back, so there is nothing to wait for.
    if (!actions)
        return true;

    // Wait for the "Open" action until the notice is closed (or a while has passed).
    NoticeWatcher watcher(id.value(), openProgram_);
    // The slot signatures must match the signals' arguments, (uint, string) and (uint, uint), or
    // nothing is delivered.
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), &watcher,
                SLOT(OnActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), &watcher,
                SLOT(OnClosed(uint, uint)));
    // Whichever comes first, Finished or the timer, ends the loop; watcher and loop live on the
    // stack, so their connections go when Show returns.
    QEventLoop loop;
    QObject::connect(&watcher, &NoticeWatcher::Finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kActionWaitMs, &loop, &QEventLoop::quit);
    loop.exec();
    return true;
}

int RunLoginNotice() {
    QtSettingsStore settings;
    // Read only: the desktop program's first start is what fills in an empty setting.
    std::string folder = StoredDataDirectory(settings);
    if (folder.empty())
        folder = DefaultDataDirectory();
    const DataDirectory directory(folder);
    const int ahead = upcoming::ReadNoticeDaysAhead(settings);
    ApplyDateOrderChoice(ReadDateOrderChoice(settings)); // the headings' dates as in the window
    // One day for today plus the days ahead: with 2 ahead, three days are read.
    const LoadedRange range = ReadDayRange(directory, SystemClock().Today(), 1 + ahead);
    // Load problems are reported but do not stop the notice.
    for (const std::string& problem : range.problems)
        std::fprintf(stderr, "quorvane: %s\n", problem.c_str());
    const std::optional<DueNotice> notice = ComposeDueNotice(range);
    if (!notice)
        return 0;
    QString error;
    if (!DesktopNotifier(QCoreApplication::applicationFilePath()).Show(*notice, error)) {
        std::fprintf(stderr, "quorvane: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

} // namespace qv

#include "DesktopNotifier.moc"
