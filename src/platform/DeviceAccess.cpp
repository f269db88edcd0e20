/*
 * Builds the explanatory text for a device open that failed with a given errno. For a permission
 * error it stats the node, names the group that owns it, and picks one of three messages: no group
 * may open it, the process is already in the group, or the user should join the group. Other errno
 * values get short fixed texts, or strerror.
 */
#include "platform/DeviceAccess.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

namespace {

std::string groupName(gid_t gid) {
    std::vector<char> buffer(4096);
    group entry{};
    group* found = nullptr;
    // Falls back to the numeric gid when the lookup fails, including an entry that does not fit
    // the 4096-byte buffer.
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->gr_name;
    return std::to_string(gid);
}

// Whether this process has the group now (a group joined after logging in is not).
bool inGroup(gid_t gid) {
    if (::getegid() == gid) return true;
    // The first call only counts the groups. The second call may return fewer, so the loop goes
    // only up to got.
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<std::size_t>(i)] == gid) return true;
    return false;
}

// "rw-rw----" of a file mode.
std::string modeText(mode_t mode) {
    std::string text = "---------";
    const char letters[] = "rwx";
    for (int bit = 0; bit < 9; ++bit)
        if (mode & (0400 >> bit)) text[std::size_t(bit)] = letters[bit % 3];
    return text;
}

}  // namespace

std::string DeviceOpenFailureText(const std::string& path, int err) {
    if (err == 0) return {};
    if (err == EACCES || err == EPERM) {
        struct stat st{};
        // Without stat there is neither a group nor a mode to report.
        if (::stat(path.c_str(), &st) != 0) return path + ": permission denied";
        const std::string group = groupName(st.st_gid);
        // Joining a group helps only where the group may read and write the
        // device, and the group of the superuser is no group to join.
        constexpr mode_t kGroupReadWrite = S_IRGRP | S_IWGRP;
        // Example: root:root 0660 fails on the gid, and dialout 0600 lacks group read and write,
        // so both get the "permissions have to be changed" text.
        if (st.st_gid == 0 || (st.st_mode & kGroupReadWrite) != kGroupReadWrite)
            return path + ": permission denied; no group of users may open the device (it belongs to the group " +
                   group + ", mode " + modeText(st.st_mode) +
                   "): its permissions have to be changed, for example by a udev rule giving it to the group dialout";
        if (inGroup(st.st_gid))
            return path + ": permission denied, although this program runs in the group " + group +
                   " that owns it; check the device's permissions";
        return path + ": permission denied; the device belongs to the group " + group +
               ", which this user is not in. Add the user to it (sudo usermod -aG " + group +
               " $USER) and log in again";
    }
    if (err == EBUSY) return path + ": in use by another program";
    if (err == ENOENT || err == ENODEV || err == ENXIO) return path + ": the device is gone (unplugged?)";
    return path + ": " + std::strerror(err);
}

}  // namespace platform
