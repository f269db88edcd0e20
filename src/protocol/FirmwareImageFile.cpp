// Reading an image file from the user's disk: its size is known and bounded
// before a byte of it is read.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "protocol/FirmwareImage.h"

bool ReadFirmwareImageFile(const std::string& path, std::vector<std::uint8_t>& image, std::string& why) {
    image.clear();
    // Without blocking: a pipe put where an image was listed is refused, not waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st{};
    bool ok = false;
    if (::fstat(fd, &st) != 0) {
        why = "cannot read the size of " + path + ": " + std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        why = path + " is not a regular file";
    } else if (st.st_size <= 0) {
        why = path + " is empty";
    } else if (std::uint64_t(st.st_size) > kFirmwareImageMaxSize) {
        why = path + " is larger than any firmware image";
    } else {
        image.resize(std::size_t(st.st_size));
        std::size_t done = 0;
        errno = 0;
        while (done < image.size()) {
            const ssize_t n = ::read(fd, image.data() + done, image.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += std::size_t(n);
        }
        ok = done == image.size();
        if (!ok) why = "cannot read " + path + " whole: " + (errno ? std::strerror(errno) : "the file shrank");
    }
    ::close(fd);
    if (!ok) image.clear();
    return ok;
}
