/*
 * Provides the menu action, the dialog's back end and the automatic publish after the data folder
 * changes. Network work runs on one worker thread at a time, started by Run. Each result comes
 * back to this object's thread through a queued invokeMethod, which clears busy_ and signals the
 * dialog. A publish asked for during another sets again_, and Finish starts it afterwards. A
 * password the keyring refuses is held in memory for its server and user until this object is
 * destroyed.
 */
#include "publish/qt/PublishCommands.h"

#include "ports/SettingsStore.h"
#include "publish/DesktopKeyring.h"
#include "publish/DesktopPublishing.h"
#include "publish/qt/PublishDialog.h"
#include "settings/qt/QtTranslation.h"

#include <QAction>
#include <QDateTime>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QWidget>

namespace qv {

namespace {

// Changes come in bursts (an import writes several files, the safe replace renames): one
// publish follows once the folder has been quiet this long.
constexpr int kSettleMilliseconds = 1500;

// For example, at 14:05:09 the text "no calendar server is set." becomes "14:05:09: no calendar
// server is set."
QString Stamped(const std::string& text) {
    return QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")) +
           QStringLiteral(": ") + QString::fromStdString(text);
}

} // namespace

PublishCommands::PublishCommands(SettingsStore& settings,
                                 std::function<std::string()> dataDirectory, QWidget* window)
    : QObject(window), settings_(settings), dataDirectory_(std::move(dataDirectory)),
      window_(window) {
    action_ = new QAction(QtTr("P&ublish to Calendar Server..."), window);
    action_->setObjectName(QStringLiteral("actionPublishCalendar"));
    action_->setStatusTip(
        QtTr("Keep a copy of the almanac on a CalDAV calendar that phones can show"));
    connect(action_, &QAction::triggered, this, [this] { OpenDialog(); });
    // Single-shot: each folder change restarts it, so changes arriving 1 s apart lead to one
    // publish, 1.5 s after the last of them.
    settle_ = new QTimer(this);
    settle_->setObjectName(QStringLiteral("publishSettleTimer"));
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMilliseconds);
    connect(settle_, &QTimer::timeout, this, [this] { PublishNow(); });
    // Called after settle_ exists, because the watcher that FollowChanges may create restarts that
    // timer.
    FollowChanges();
}

PublishCommands::~PublishCommands() {
    // A publish under way ends within libcurl's time limits; its result is no longer shown.
    if (worker_.joinable())
        worker_.join();
    // The session password is overwritten before its memory is released.
    std::fill(sessionPassword_.begin(), sessionPassword_.end(), '\0');
}

PublishDialog* PublishCommands::OpenDialog() {
    // The dialog is made on first use and kept. Its signal connections are therefore made once.
    if (dialog_ == nullptr) {
        dialog_ = new PublishDialog(*this, publishing::Read(settings_), window_);
        connect(dialog_, &PublishDialog::settingsChanged, this, [this] {
            // The stored settings are read afresh and passed to Chosen, then saved, and the
            // watcher follows the new choice at once.
            const PublishSettings chosen = dialog_->Chosen(publishing::Read(settings_));
            publishing::Write(settings_, chosen);
            FollowChanges();
        });
        connect(this, &PublishCommands::calendarsFound, dialog_, &PublishDialog::ShowCalendars);
        connect(this, &PublishCommands::progressed, dialog_, &PublishDialog::ShowProgress);
        connect(this, &PublishCommands::published, dialog_, &PublishDialog::ShowResult);
    }
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
    return dialog_;
}

QString PublishCommands::KeepPassword(const std::string& url, const std::string& user,
                                      const std::string& password) {
    // An empty password keeps nothing and leaves any session password as it was.
    if (password.empty())
        return {};
    std::string why;
    if (keyring::Store(url, user, password, why)) {
        // The keyring holds it now. Clearing the session copy leaves LoginFor without a password,
        // so CompleteLogin reads the keyring's copy.
        sessionPassword_.clear();
        sessionPasswordKey_.clear();
        return {};
    }
    sessionPassword_ = password;
    sessionPasswordKey_ = url + '\n' + user;
    // Translators: {1} says why the desktop keyring did not keep the password.
    return QtTrFormat("{1}: the password is kept only until Quorvane ends.",
                      {QString::fromStdString(why)});
}

// A typed password comes first, then the session password for the same url and user. Otherwise the
// password stays empty, for CompleteLogin to fill from the keyring, the command or ~/.netrc.
HttpLogin PublishCommands::LoginFor(const PublishSettings& settings,
                                    const std::string& typedPassword) const {
    HttpLogin login;
    login.user = settings.user;
    if (!typedPassword.empty())
        login.password = typedPassword;
    else if (sessionPasswordKey_ == settings.url + '\n' + settings.user)
        login.password = sessionPassword_;
    return login;
}

void PublishCommands::Run(std::function<void()> work) {
    // Callers check busy_ first, so when Run is called the previous worker has already posted its
    // result and only has to exit before the next one takes its place.
    busy_ = true;
    if (worker_.joinable())
        worker_.join(); // it has posted its result already
    worker_ = std::thread(std::move(work));
}

void PublishCommands::TestConnection(const std::string& url, const std::string& user,
                                     const std::string& typedPassword) {
    // A test asked for during other work is ignored, not queued.
    if (busy_)
        return;
    // Starts from the stored settings so the password command still applies, with the url and user
    // taken from the dialog.
    PublishSettings settings = publishing::Read(settings_);
    settings.url = url;
    settings.user = user;
    HttpLogin login = LoginFor(settings, typedPassword);
    // Everything the worker needs is captured by value. Only ListCalendars runs on the worker, and
    // the emit runs back on this object's thread.
    Run([this, settings, login] {
        const PublishOutcome outcome = publishing::ListCalendars(settings, login);
        QMetaObject::invokeMethod(
            this,
            [this, outcome] {
                busy_ = false;
                emit calendarsFound(outcome);
            },
            Qt::QueuedConnection);
    });
}

void PublishCommands::PublishNow() {
    const PublishSettings settings = publishing::Read(settings_);
    // Checked before busy_, so a missing server is reported at once, even while other work runs.
    if (settings.url.empty()) {
        Finish(false, Stamped(Tr("no calendar server is set.")));
        return;
    }
    if (busy_) {
        // Any number of requests during one publish lead to just one more publish.
        again_ = true;
        return;
    }
    // The folder and the login are taken on this thread, before the worker starts.
    const std::string directory = dataDirectory_();
    HttpLogin login = LoginFor(settings, {});
    Run([this, settings, login, directory] {
        const publishing::PublishReport report =
            publishing::PublishAlmanac(settings, login, directory, [this](int done, int total) {
                QMetaObject::invokeMethod(
                    this, [this, done, total] { emit progressed(done, total); },
                    Qt::QueuedConnection);
            });
        QMetaObject::invokeMethod(
            this, [this, report] { Finish(report.ok, Stamped(report.text)); },
            Qt::QueuedConnection);
    });
}

void PublishCommands::Finish(bool ok, const QString& result) {
    busy_ = false;
    lastResult_ = result;
    emit published(ok, result);
    if (again_) {
        again_ = false;
        // The follow-up reads the settings again, so it uses whatever was saved in the meantime.
        PublishNow();
    }
}

void PublishCommands::FollowChanges() {
    // When changes are no longer followed, the watcher is deleted together with its connection.
    if (!publishing::Read(settings_).FollowsChanges()) {
        delete watcher_;
        watcher_ = nullptr;
        return;
    }
    if (watcher_ == nullptr) {
        watcher_ = new QFileSystemWatcher(this);
        // The safe replace renames a new file over the old one, a change of the folder.
        connect(watcher_, &QFileSystemWatcher::directoryChanged, settle_,
                [this] { settle_->start(); });
    }
    const QString folder = QString::fromStdString(dataDirectory_());
    // Only one folder is watched. When the data directory has moved, the old path is removed
    // before the new one is added. An unchanged folder is left as it is.
    if (!watcher_->directories().contains(folder)) {
        if (!watcher_->directories().isEmpty())
            watcher_->removePaths(watcher_->directories());
        watcher_->addPath(folder);
    }
}

} // namespace qv
