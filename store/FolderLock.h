#pragma once

#include <ctime>
#include <string>

namespace qv {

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
    // with EWOULDBLOCK. A file system without locks still gives 0 (only unlocked): Held() tells.
    // The errno value of a failure, else 0.
    int Acquire(const std::string& folder, bool wait = true);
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

// The folder part of a path ("." for a bare name, "/" for a file in the root).
std::string FolderOf(const std::string& path);

} // namespace qv
