/*
 * Derives a per-program identity from the Linux machine id: the id, trimmed of blanks, is digested
 * after a fixed salt into 16 bytes, written as 32 upper-case hex digits. ProgramMachineIdentity
 * tries two machine-id files in turn and returns the first non-empty result.
 */
#include "model/MachineIdentity.h"

#include <cstdint>
#include <fstream>

#include "util/MessageDigest5.h"

namespace model {

std::string ProgramMachineIdentityOf(std::string_view machineId) {
    const auto first = machineId.find_first_not_of(" \t\r\n");
    // An empty or all-blank id yields an empty identity, so the caller moves on to the next file.
    if (first == std::string_view::npos) return {};
    machineId = machineId.substr(first, machineId.find_last_not_of(" \t\r\n") - first + 1);

    static constexpr std::string_view kSalt = "HALVANE System change-history identity\n";
    TMessageDigest5 md;
    md.AddData(kSalt.data(), unsigned(kSalt.size()));
    md.AddData(machineId.data(), unsigned(machineId.size()));
    std::uint8_t digest[16];
    md.FinalDigest(digest);

    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t b : digest) {
        // A 0xFF byte is written as "FE" and 0x00 as "01", so neither pair ever appears.
        if (b == 0x00) b = 0x01;
        if (b == 0xFF) b = 0xFE;
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return text;
}

std::string ProgramMachineIdentity() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream file(path);
        std::string id;
        // Only the file's first line is taken as the id.
        if (file && std::getline(file, id)) {
            std::string identity = ProgramMachineIdentityOf(id);
            if (!identity.empty()) return identity;
        }
    }
    return {};
}

}  // namespace model
