#pragma once
// Linux has no COM numbers, but the main window keys serial ports by number.
// This table gives each serial device path a lasting name COMn (n from 1),
// kept in the settings store, so that "\\.\COMn", the port lists and the
// stored port choice all mean the same device after a restart or a re-plug.
// Paths are stored in their stable /dev/serial/by-id form where one exists.
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/SettingsStore.h"

namespace platform {

class ComPortAliases {
public:
    explicit ComPortAliases(SettingsStore& store, std::string byIdDir = "/dev/serial/by-id");

    // The device path of COMn, if n has one.
    std::optional<std::string> PathOf(unsigned n) const;
    // The number of a device path (compared in its stable form), 0 when it has none.
    unsigned NumberOf(const std::string& path) const;
    // The number of a path, giving it the lowest free one when it has none.
    unsigned Assign(const std::string& path);
    // Names a path COMn by hand (a pseudo-terminal, a link the scan misses);
    // replaces what n named before. False for n 0 or an empty path.
    bool SetAlias(unsigned n, const std::string& path);
    bool Remove(unsigned n);
    std::map<unsigned, std::string> All() const;

    // The /dev/serial/by-id link that leads to the same device, else the path itself.
    std::string StablePath(const std::string& path) const;

    // n of a name "COMn" (exact case, n >= 1, decimal), else 0.
    static unsigned ParseComName(const std::string& name);

private:
    static std::string keyOf(unsigned n);
    SettingsStore& store_;
    const std::string byIdDir_;
    mutable std::mutex mutex_;
};

// The process-wide table, over the installed store (by default the program's
// options file, DefaultOptionsPath()).
ComPortAliases& ComPortTable();
// Installs another store (tests); null goes back to the default file store.
// The caller keeps ownership and keeps it alive while installed. byIdDir is
// where stable links are looked for (a fixture tree's).
void SetComPortStore(SettingsStore* store, std::string byIdDir = "/dev/serial/by-id");

}  // namespace platform
