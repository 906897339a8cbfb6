#include "app/qt/OneWindow.h"

#include <QApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QUrl>
#include <QWidget>

#include <utility>

namespace qv {

namespace {
const QString kBusService = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");
const QString kInterface = QStringLiteral("org.freedesktop.Application");
const QString kTokenKey = QStringLiteral("activation-token");
const QString kStartupIdKey = QStringLiteral("desktop-startup-id");
// RequestName's answers.
constexpr uint kPrimaryOwner = 1;
constexpr uint kInQueue = 2;
constexpr uint kAlreadyOwner = 4;
// How often a file handed over while a dialog is open looks again whether it has closed.
constexpr int kFreeCheckMs = 250;

// The launcher's token in the platform data, or nothing: a token that is not plain is left out
// (the window still comes forward, only perhaps without the focus).
std::string TokenOf(const QVariantMap& platformData) {
    for (const QString& key : {kTokenKey, kStartupIdKey}) {
        const QVariant value = platformData.value(key);
        if (value.typeId() != QMetaType::QString)
            continue;
        std::string token = value.toString().toStdString();
        if (WindowRequest::IsAcceptableToken(token))
            return token;
    }
    return {};
}

// The path of a "file" URI on this machine, or an empty text for anything else.
std::string LocalPathOf(const QString& uri) {
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile() || url.hasQuery() || url.hasFragment())
        return {};
    if (!url.host().isEmpty() && url.host() != QStringLiteral("localhost"))
        return {};
    return url.toLocalFile().toStdString();
}

// Brings `window` forward over the other programs' windows, or the dialog open over it, which
// is what the user has to answer first. A Wayland compositor gives the focus only with the
// launcher's token, which Qt takes from the environment at the next activation.
void BringForward(QWidget& window, const std::string& token) {
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    QWidget* dialog = QApplication::activeModalWidget();
    QWidget& target = dialog != nullptr ? *dialog : window;
    target.raise();
    if (!token.empty() && QGuiApplication::platformName().startsWith(QStringLiteral("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(token));
    target.activateWindow();
}
} // namespace

OneWindow::OneWindow(QDBusConnection bus) : bus_(std::move(bus)) {
    freeCheck_.setSingleShot(true);
    freeCheck_.setInterval(kFreeCheckMs);
    connect(&freeCheck_, &QTimer::timeout, this, &OneWindow::OpenFileWhenFree);
    if (!bus_.isConnected())
        return;
    // The object is there before the name, so that a start finding the name finds the object.
    serving_ = bus_.registerObject(QString::fromLatin1(kObjectPath), kInterface, this,
                                   QDBusConnection::ExportScriptableSlots);
    if (!serving_)
        return;
    QDBusMessage request = QDBusMessage::createMethodCall(kBusService, kBusPath, kBusService,
                                                          QStringLiteral("RequestName"));
    request << QString::fromLatin1(kServiceName) << 0u; // queued behind a running owner
    const QDBusMessage reply = bus_.call(request, QDBus::Block, kCallTimeoutMs);
    const uint answer = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                            ? reply.arguments().constFirst().toUInt()
                            : 0;
    waiting_ = answer == kInQueue;
    if (answer != kPrimaryOwner && answer != kInQueue && answer != kAlreadyOwner) {
        bus_.unregisterObject(QString::fromLatin1(kObjectPath));
        serving_ = false;
    }
}

OneWindow::~OneWindow() {
    if (!serving_)
        return;
    bus_.unregisterObject(QString::fromLatin1(kObjectPath));
    QDBusMessage release = QDBusMessage::createMethodCall(kBusService, kBusPath, kBusService,
                                                          QStringLiteral("ReleaseName"));
    release << QString::fromLatin1(kServiceName);
    bus_.call(release, QDBus::Block, kCallTimeoutMs);
}

bool OneWindow::HandOver(const WindowRequest& request) {
    if (!serving_ || !waiting_)
        return false;
    QVariantMap platformData;
    if (!request.activationToken.empty()) {
        const QString token = QString::fromStdString(request.activationToken);
        platformData.insert(kTokenKey, token);
        platformData.insert(kStartupIdKey, token);
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kServiceName), QString::fromLatin1(kObjectPath), kInterface,
        request.file.empty() ? QStringLiteral("Activate") : QStringLiteral("Open"));
    if (!request.file.empty())
        call << QStringList{QUrl::fromLocalFile(QString::fromStdString(request.file)).toString()};
    call << platformData;
    return bus_.call(call, QDBus::Block, kCallTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

void OneWindow::Serve(QWidget* window, std::function<void(const std::string&)> openFile) {
    window_ = window;
    openFile_ = std::move(openFile);
    CarryOut();
}

void OneWindow::Activate(const QVariantMap& platformData) {
    Receive(WindowRequest{{}, TokenOf(platformData)});
}

void OneWindow::Open(const QStringList& uris, const QVariantMap& platformData) {
    const std::string path = uris.size() == 1 ? LocalPathOf(uris.constFirst()) : std::string();
    if (!WindowRequest::IsAcceptableFile(path)) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::InvalidArgs,
                           QStringLiteral("Quorvane opens one data file, given as an absolute "
                                          "file URI on this machine"));
        return;
    }
    Receive(WindowRequest{path, TokenOf(platformData)});
}

// A request that comes while the program is starting waits for Serve(); a newer file replaces
// one still waiting.
void OneWindow::Receive(WindowRequest request) {
    raisePending_ = true;
    if (!request.activationToken.empty())
        pendingToken_ = std::move(request.activationToken);
    if (!request.file.empty())
        pendingFile_ = std::move(request.file);
    CarryOut();
}

void OneWindow::CarryOut() {
    if (window_ == nullptr)
        return;
    if (raisePending_) {
        raisePending_ = false;
        BringForward(*window_, pendingToken_);
        pendingToken_.clear();
    }
    OpenFileWhenFree();
}

// A dialog (the entry editor, the options, a question) works on the almanac shown: another
// folder must not come under it, so the file waits until no dialog or menu is open.
void OneWindow::OpenFileWhenFree() {
    if (pendingFile_.empty() || window_ == nullptr || !openFile_)
        return;
    if (QApplication::activeModalWidget() != nullptr ||
        QApplication::activePopupWidget() != nullptr) {
        freeCheck_.start();
        return;
    }
    const std::string file = std::exchange(pendingFile_, std::string());
    openFile_(file);
}

} // namespace qv
