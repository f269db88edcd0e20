#include "shell/SingleInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace shell {

namespace {

std::string DefaultRuntimeFolder() {
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir) return dir;
    return "/tmp";
}

}  // namespace

SingleInstanceLock::SingleInstanceLock(const std::string& runtimeFolder) {
    const std::string folder = runtimeFolder.empty() ? DefaultRuntimeFolder() : runtimeFolder;
    path_ = folder + "/halvane-system-" + std::to_string(::getuid()) + ".lock";
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        std::fprintf(stderr, "halvane-system: single-instance lock %s: %s\n", path_.c_str(), std::strerror(errno));
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) otherCopy_ = true;
        else std::fprintf(stderr, "halvane-system: single-instance lock %s: %s\n", path_.c_str(), std::strerror(error));
        ::close(fd_);
        fd_ = -1;
    }
}

SingleInstanceLock::~SingleInstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace shell
