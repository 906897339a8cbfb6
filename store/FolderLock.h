#pragma once

#include <cerrno>
#include <ctime>
#include <string>

namespace qv {

// errno value of a try that found the lock held by another program.
inline constexpr int kFolderBusy = EWOULDBLOCK;
// Error value of a change the user gave up while another program held the lock: nothing was
// written. Outside the errno range, so that no system call's failure reads as the user's choice.
inline constexpr int kLockWaitCancelled = -2;

// An open folder, locked exclusively against other copies of the program while it lives. Every
// rewrite of a file holds the lock of the folder the file lives in, so that two writers never
// interleave and a clean-up of scratch files never takes one that is being written.
class FolderLock {
public:
    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock(); // closing the folder releases the lock

    // Opens `folder` and takes its lock. With `wait` false, a lock another process holds fails
    // at once with kFolderBusy (the folder is closed again, so the call can simply be
    // repeated). A file system without locks still gives 0 (only unlocked): Held() tells. The
    // errno value of a failure, else 0.
    int Acquire(const std::string& folder, bool wait = true);
    // The lock only when it is free now: 0, kFolderBusy or the errno value of a failure.
    int TryAcquire(const std::string& folder) { return Acquire(folder, false); }
    int Descriptor() const { return fd_; }
    bool Held() const { return held_; }
    // When the lock was taken: whatever a writer of ours left in the folder before then was
    // left by one that is gone.
    const timespec& HeldSince() const { return heldSince_; }

private:
    int fd_ = -1;
    bool held_ = false;
    timespec heldSince_{};
};

// How this program waits while another program holds a folder's lock. Without one, a change
// waits in flock (the command-line tool); the desktop program installs one that keeps its
// windows alive and lets the user give up.
class FolderLockWaiter {
public:
    virtual ~FolderLockWaiter() = default;
    // `lock` was just found busy on `folder`: takes it (0), or gives up with kLockWaitCancelled
    // (or the errno value of a failure) and leaves it untaken.
    virtual int Wait(FolderLock& lock, const std::string& folder) = 0;
};

// Makes `waiter` the one every change of this process goes through (null: waiting in flock);
// returns the one installed before.
FolderLockWaiter* InstallFolderLockWaiter(FolderLockWaiter* waiter);
// Whether a waiter is installed: this process must not wait in flock.
bool FolderLockWaiterInstalled();

// Takes the lock of `folder` for a change of a file in it. Without a waiter installed it waits
// in flock; with one, it tries first and hands a busy lock to the waiter. 0 once it is held (or
// the file system has no locks), else the errno value (kLockWaitCancelled: the user gave up).
int AcquireForChange(FolderLock& lock, const std::string& folder);

// The folder part of a path ("." for a bare name, "/" for a file in the root).
std::string FolderOf(const std::string& path);

} // namespace qv
