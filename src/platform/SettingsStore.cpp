/*
 * Implements the in-memory settings store as a sorted map behind one mutex, so every call may come
 * from any thread, and works out the per-user configuration directory from the environment.
 */
#include "platform/SettingsStore.h"

#include <cstdlib>

namespace platform {

std::optional<std::string> MemorySettingsStore::Read(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemorySettingsStore::Write(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    values_[key] = value;
    return true;
}

bool MemorySettingsStore::Erase(const std::string& key) {
    std::lock_guard lock(mutex_);
    return values_.erase(key) > 0;
}

std::map<std::string, std::string> MemorySettingsStore::ReadAll(const std::string& prefix) const {
    std::lock_guard lock(mutex_);
    std::map<std::string, std::string> out;
    // Keys sharing a prefix sit together in the sorted map from lower_bound onward, so the scan
    // stops at the first key that lacks it; an empty prefix returns every entry.
    for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.starts_with(prefix); ++it)
        out.insert(*it);
    return out;
}

std::string UserConfigDir() {
    // An empty XDG_CONFIG_HOME counts as unset; without HOME the path is relative to the working
    // directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::string(xdg) + "/halvane-system";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/halvane-system";
}

}  // namespace platform
