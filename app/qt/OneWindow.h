#pragma once

#include "app/WindowRequest.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <string>

class QWidget;

namespace qv {

// One window for the user's almanac, as desktop programs keep it: the running program owns its
// name on the session bus and serves the freedesktop application interface there (Activate,
// Open); a later start hands its request to it and ends. Without a session bus, or when the
// running program does not answer in time, every start opens its own window.
class OneWindow : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    // The desktop entry's name, and the object path derived from it by the same convention.
    static constexpr const char* kServiceName = "org.example.quorvane";
    static constexpr const char* kObjectPath = "/org/example/quorvane";
    // How long a start waits for the bus and the running program before it opens its own window.
    static constexpr int kCallTimeoutMs = 2000;

    // Serves the interface on `bus` (if connected) and asks for the program's name; the name
    // comes to this program when no other has it, or later, when the one having it ends.
    explicit OneWindow(QDBusConnection bus = QDBusConnection::sessionBus());
    ~OneWindow() override;
    OneWindow(const OneWindow&) = delete;
    OneWindow& operator=(const OneWindow&) = delete;

    // Another running Quorvane had the name when this one asked.
    bool AnotherIsRunning() const { return waiting_; }
    // Asks the running program to bring its window forward and show `request.file` (when not
    // empty) there. True when it took the request: this start then ends.
    bool HandOver(const WindowRequest& request);

    // From now on requests are carried out on `window`, a file shown by `openFile`; a request
    // that came while the program was starting is carried out now. While a dialog is open the
    // window comes forward at once, and a file waits until the dialog closes.
    void Serve(QWidget* window, std::function<void(const std::string&)> openFile);

public Q_SLOTS:
    // org.freedesktop.Application, the only methods served. The platform data may carry
    // "activation-token" or "desktop-startup-id"; Open takes one "file" URI naming an acceptable
    // path (WindowRequest) and refuses anything else with an error reply.
    Q_SCRIPTABLE void Activate(const QVariantMap& platformData);
    Q_SCRIPTABLE void Open(const QStringList& uris, const QVariantMap& platformData);

private:
    void Receive(WindowRequest request);
    void CarryOut();
    void OpenFileWhenFree();

    QDBusConnection bus_;
    bool serving_ = false; // the object is on the bus
    bool waiting_ = false; // queued behind another owner of the name
    QPointer<QWidget> window_;
    std::function<void(const std::string&)> openFile_;
    bool raisePending_ = false;
    std::string pendingFile_;
    std::string pendingToken_;
    QTimer freeCheck_;
};

} // namespace qv
