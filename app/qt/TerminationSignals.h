#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace qv {

// Turns the signals that end a session (SIGTERM at logout or shutdown, SIGHUP when the terminal
// goes, SIGINT from Ctrl+C) into a call on the event loop, so that the program can close its
// window the ordinary way and keep its settings. The signal handler only writes a byte to a
// pipe; the callback runs later, outside the handler. One watcher at a time.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe could not be made; the signals then keep their default action.
    bool Watching() const { return notifier_ != nullptr; }

private:
    void Received();

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
    int pipe_[2] = {-1, -1};
};

} // namespace qv
