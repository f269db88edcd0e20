#include "shell/SingleInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/SettingsStore.h"

namespace shell {

namespace {

// The user's runtime folder, else the program's configuration folder in the
// user's home (made private when it has to be made): never a folder that
// every user can write, where another user could take the name first.
std::string DefaultRuntimeFolder() {
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir) return dir;
    const std::string folder = platform::UserConfigDir();
    std::error_code ignored;  // a folder that cannot be made fails the open below, which says why
    if (std::filesystem::create_directories(folder, ignored)) ::chmod(folder.c_str(), 0700);
    return folder;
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
