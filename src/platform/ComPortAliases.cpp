/*
 * Keeps a numbered table of serial device paths in a settings store, under keys made of
 * SerialPorts/COM followed by a number, so each device can be called by a COM number. Assign
 * either finds the number a path already holds or takes the lowest free one and stores the
 * device's by-id link. SetAlias and Remove edit one entry directly. The writers hold mutex_ across
 * the check and the write together. ComPortTable builds one shared table on first use, on the
 * installed store or a default options file, and SetComPortStore drops it so the next call builds
 * it anew.
 */
#include "platform/ComPortAliases.h"

#include <filesystem>
#include <memory>

#include "platform/OptionsFile.h"

namespace platform {

namespace {
constexpr const char* kPrefix = "SerialPorts/COM";

std::string canonical(const std::string& path) {
    std::error_code ec;
    auto resolved = std::filesystem::canonical(path, ec);
    // A path that cannot be resolved compares as given.
    return ec ? path : resolved.string();
}
}  // namespace

ComPortAliases::ComPortAliases(SettingsStore& store, std::string byIdDir) : store_(store), byIdDir_(std::move(byIdDir)) {}

std::string ComPortAliases::keyOf(unsigned n) { return kPrefix + std::to_string(n); }

unsigned ComPortAliases::ParseComName(const std::string& name) {
    // Accepts "COM" plus one to nine digits: "COM7" gives 7, while "COM", "com7" and "COM0" give
    // 0, which means no port.
    if (name.size() < 4 || name.compare(0, 3, "COM") != 0 || name.size() > 12) return 0;
    unsigned long n = 0;
    for (std::size_t i = 3; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        n = n * 10 + static_cast<unsigned>(name[i] - '0');
    }
    return n >= 1 && n <= 0xFFFFFFu ? static_cast<unsigned>(n) : 0;
}

std::optional<std::string> ComPortAliases::PathOf(unsigned n) const {
    if (n == 0) return std::nullopt;
    return store_.Read(keyOf(n));
}

std::map<unsigned, std::string> ComPortAliases::All() const {
    std::map<unsigned, std::string> out;
    for (const auto& [key, value] : store_.ReadAll(kPrefix))
        if (unsigned n = ParseComName(key.substr(key.find("COM"))); n) out[n] = value;
    return out;
}

std::string ComPortAliases::StablePath(const std::string& path) const {
    namespace fs = std::filesystem;
    const std::string target = canonical(path);
    std::error_code ec;
    for (fs::directory_iterator it(byIdDir_, ec), end; !ec && it != end; it.increment(ec))
        if (canonical(it->path().string()) == target) return it->path().string();
    return path;
}

unsigned ComPortAliases::NumberOf(const std::string& path) const {
    const std::string stable = StablePath(path);
    for (const auto& [n, stored] : All())
        if (stored == stable || stored == path) return n;
    return 0;
}

unsigned ComPortAliases::Assign(const std::string& path) {
    if (path.empty()) return 0;
    std::lock_guard lock(mutex_);
    if (unsigned n = NumberOf(path)) return n;
    const auto all = All();
    unsigned n = 1;
    while (all.count(n)) ++n;
    return store_.Write(keyOf(n), StablePath(path)) ? n : 0;
}

bool ComPortAliases::SetAlias(unsigned n, const std::string& path) {
    if (n == 0 || path.empty()) return false;
    std::lock_guard lock(mutex_);
    return store_.Write(keyOf(n), path);
}

bool ComPortAliases::Remove(unsigned n) {
    std::lock_guard lock(mutex_);
    return n != 0 && store_.Erase(keyOf(n));
}

namespace {
std::mutex tableMutex;
SettingsStore* installedStore = nullptr;
std::string installedByIdDir = "/dev/serial/by-id";
std::unique_ptr<SettingsStore> defaultStore;
std::unique_ptr<ComPortAliases> table;
}  // namespace

ComPortAliases& ComPortTable() {
    std::lock_guard lock(tableMutex);
    if (!table) {
        SettingsStore* store = installedStore;
        if (!store) {
            if (!defaultStore) defaultStore = std::make_unique<OptionsFile>(DefaultOptionsPath());
            store = defaultStore.get();
        }
        table = std::make_unique<ComPortAliases>(*store, installedByIdDir);
    }
    return *table;
}

void SetComPortStore(SettingsStore* store, std::string byIdDir) {
    std::lock_guard lock(tableMutex);
    installedStore = store;
    installedByIdDir = std::move(byIdDir);
    table.reset();
}

}  // namespace platform
