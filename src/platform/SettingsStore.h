#pragma once
// Where the platform layer keeps what must survive a restart (the COM alias
// table): the program's options file (OptionsFile) in the program, a memory
// store in tests.
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::optional<std::string> Read(const std::string& key) const = 0;
    virtual bool Write(const std::string& key, const std::string& value) = 0;
    virtual bool Erase(const std::string& key) = 0;
    // Every key that starts with prefix, with its value.
    virtual std::map<std::string, std::string> ReadAll(const std::string& prefix) const = 0;
};

class MemorySettingsStore : public SettingsStore {
public:
    std::optional<std::string> Read(const std::string& key) const override;
    bool Write(const std::string& key, const std::string& value) override;
    bool Erase(const std::string& key) override;
    std::map<std::string, std::string> ReadAll(const std::string& prefix) const override;

protected:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> values_;
};

// $XDG_CONFIG_HOME/halvane-system, else $HOME/.config/halvane-system.
std::string UserConfigDir();

}  // namespace platform
