/*
 * Installs handlers for SIGTERM, SIGHUP and SIGINT that write one byte into one end of a socket
 * pair. A notifier on the other end wakes the event loop, which drains the bytes and runs the
 * callback. The destructor restores default handling and closes both ends.
 */
#include "app/qt/TerminationSignals.h"

#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qv {

namespace {
constexpr std::array kSignals = {SIGTERM, SIGHUP, SIGINT};
// The write end of the watcher's pipe; the handler may touch nothing else.
volatile std::sig_atomic_t writeEnd = -1;

extern "C" void OnTerminationSignal(int) {
    // Only write() is used in the handler, since it is async-signal-safe. A failed write, such as
    // on a full non-blocking buffer, is ignored because the bytes already queued still wake the
    // notifier.
    const int fd = writeEnd;
    if (fd < 0)
        return;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
}
} // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipe_) != 0)
        return;
    notifier_ = new QSocketNotifier(pipe_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::Received);
    // Set before sigaction, so a signal that arrives right after its handler is installed already
    // finds an open end.
    writeEnd = pipe_[0];
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    if (notifier_ == nullptr)
        return;
    for (const int signal : kSignals)
        std::signal(signal, SIG_DFL);
    writeEnd = -1;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void TerminationSignals::Received() {
    char bytes[16];
    // Reads until the non-blocking socket is empty, so several signals queued before this runs
    // produce a single callback.
    while (::read(pipe_[1], bytes, sizeof bytes) > 0) {
    }
    if (onSignal_)
        onSignal_();
}

} // namespace qv
