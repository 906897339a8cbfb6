#pragma once

#include "publish/CalendarPublisher.h"
#include "publish/PublishSettings.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <thread>

class QAction;
class QFileSystemWatcher;
class QTimer;
class QWidget;

namespace qv {

class PublishDialog;
class SettingsStore;

// Date, "Publish to Calendar Server...": the dialog, and the publishing itself, which runs on a
// thread of its own so that the window never waits for the network. With "Publish after every
// change" set, a change of the data folder's files (an add, edit, delete, import or undo, here
// or by the command-line tool) starts a publish a moment later.
class PublishCommands : public QObject {
    Q_OBJECT
public:
    PublishCommands(SettingsStore& settings, std::function<std::string()> dataDirectory,
                    QWidget* window);
    ~PublishCommands() override;

    QAction* Action() const { return action_; }
    // Shows the dialog (made on first use) and returns it.
    PublishDialog* OpenDialog();

    // What the dialog asks for; each runs in the background and answers with a signal.
    void TestConnection(const std::string& url, const std::string& user,
                        const std::string& typedPassword);
    void PublishNow();
    bool Busy() const { return busy_; }
    // The result of the last publish: its time and summary, or the error.
    const QString& LastResult() const { return lastResult_; }
    // The password typed in the dialog, stored in the desktop keyring; where there is none, kept
    // in memory until the program ends. Returns a note for the user when it could not be stored.
    QString KeepPassword(const std::string& url, const std::string& user,
                         const std::string& password);
    // Starts or stops watching the data folder for changes.
    void FollowChanges();

signals:
    void calendarsFound(const PublishOutcome& outcome);
    void progressed(int done, int total);
    void published(bool ok, const QString& result);

private:
    HttpLogin LoginFor(const PublishSettings& settings, const std::string& typedPassword) const;
    void Run(std::function<void()> work);
    void Finish(bool ok, const QString& result);

    SettingsStore& settings_;
    std::function<std::string()> dataDirectory_;
    QWidget* window_;
    QAction* action_;
    PublishDialog* dialog_ = nullptr;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* settle_ = nullptr;
    std::thread worker_;
    bool busy_ = false;
    bool again_ = false; // a change came while a publish ran: publish once more after it
    QString lastResult_;
    std::string sessionPassword_; // only where the keyring cannot keep it
    std::string sessionPasswordKey_;
};

} // namespace qv
