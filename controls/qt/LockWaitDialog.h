#pragma once

#include "store/FolderLock.h"
#include "text/Translation.h"

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;
class QTimer;

namespace qv {

// Shown while another program (quorvane-cli in a long import, another window) holds the lock of
// the folder a change is about to write to. It tries the lock again every
// kRetryMilliseconds and closes itself, accepted, once it has taken it; Cancel gives up.
class LockWaitDialog : public QDialog {
    Q_OBJECT

public:
    LockWaitDialog(FolderLock& lock, std::string folder, QWidget* parent = nullptr);

    // 0 once the lock is held; kLockWaitCancelled when the user gave up (or the program is
    // ending); the errno value of a try that failed otherwise.
    int Result() const { return result_; }
    QPushButton* CancelButton() const { return cancel_; }

    static constexpr int kRetryMilliseconds = 150;
    static constexpr const char* kText =
        QV_MESSAGE("Another program is writing to the almanac. Your change will be saved as soon "
                   "as it has finished.");

private:
    void TryAgain();

    FolderLock& lock_;
    std::string folder_;
    int result_ = kLockWaitCancelled;
    QTimer* retry_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// The desktop program's way through a busy folder lock: its main thread never waits in flock.
// While it lives every change of this process tries the lock first and, when another program
// holds it, waits in a LockWaitDialog: the event loop keeps running (the windows repaint, the
// dialog is modal, so no other change can start meanwhile), and when the lock is free the change
// goes on exactly where it stood. Another thread of the program still waits in flock.
class DesktopLockWaiter final : public FolderLockWaiter {
public:
    DesktopLockWaiter() : previous_(InstallFolderLockWaiter(this)) {}
    ~DesktopLockWaiter() override { InstallFolderLockWaiter(previous_); }
    DesktopLockWaiter(const DesktopLockWaiter&) = delete;
    DesktopLockWaiter& operator=(const DesktopLockWaiter&) = delete;

    int Wait(FolderLock& lock, const std::string& folder) override;

    // Whether a change of this program stands in a wait now: it is halfway, so whatever would
    // show the almanac anew (a reload after another program's change, midnight) waits for it.
    static bool ChangeWaiting() { return waiting_ > 0; }

private:
    FolderLockWaiter* previous_;
    static inline int waiting_ = 0;
};

} // namespace qv
