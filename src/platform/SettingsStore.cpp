#include "platform/SettingsStore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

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
    for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.starts_with(prefix); ++it)
        out.insert(*it);
    return out;
}

FileSettingsStore::FileSettingsStore(std::string path) : path_(std::move(path)) {
    std::ifstream in(path_);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos || line.starts_with('#')) continue;
        values_[line.substr(0, eq)] = line.substr(eq + 1);
    }
}

bool FileSettingsStore::Write(const std::string& key, const std::string& value) {
    if (key.find_first_of("=\n") != std::string::npos || value.find('\n') != std::string::npos) return false;
    std::lock_guard lock(mutex_);
    values_[key] = value;
    return save();
}

bool FileSettingsStore::Erase(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (values_.erase(key) == 0) return false;
    return save();
}

bool FileSettingsStore::save() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path_);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const fs::path temp = target.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        for (const auto& [key, value] : values_) out << key << '=' << value << '\n';
        if (!out.flush()) return false;
    }
    fs::rename(temp, target, ec);  // readers see the old file or the new one, never half of one
    return !ec;
}

std::string UserConfigDir() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::string(xdg) + "/halvane-system";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/halvane-system";
}

}  // namespace platform
