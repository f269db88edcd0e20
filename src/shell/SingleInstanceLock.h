#pragma once
// The single-instance guard: an exclusive flock on a file in the user's runtime
// folder. The kernel drops the lock with the process, so a copy that died never
// blocks the next start (a named semaphore would outlive it).
#include <string>

namespace shell {

class SingleInstanceLock {
public:
    // runtimeFolder empty: $XDG_RUNTIME_DIR, else the program's configuration
    // folder ($XDG_CONFIG_HOME/halvane-system), both private to the user.
    explicit SingleInstanceLock(const std::string& runtimeFolder);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when another running copy holds the lock. A lock file that cannot be
    // made is logged and counts as no other copy: a start is never refused on a guess.
    bool OtherCopyRunning() const { return otherCopy_; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
    bool otherCopy_ = false;
};

}  // namespace shell
