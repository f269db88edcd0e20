#pragma once
// The program's options, kept where the registry key was: one INI file
// ($XDG_CONFIG_HOME/halvane-system/options.ini) with one section and typed
// values named as in the registry ("0", "1005", "H_KEY_3", "W00101",
// "SerialPorts/COM1"):
//
//     [Software\Halvane\Halvane System]
//     0=dword:2
//     12=sz:/home/installer/Documents/Halvane System
//     43=float:7.35
//
// The three types are the registry's: a 32-bit integer (booleans are
// integers 0 and 1), a text, and a double. A read names the type it wants and
// gets nothing for a value of another type, so a caller can fall back to its
// default without rewriting the value.
//
// Every change locks the file against other running copies of the program,
// reads what they wrote meanwhile, applies the one change and replaces the
// file through a rename: readers see the old file or the new one, and two
// copies never lose each other's writes. Reads see changes made by other
// copies as soon as the file on disk differs.
//
// A file that holds lines that do not parse gives what it could read (the
// defaults, for the rest) and one log line on stderr; it is never a reason to
// stop. Before the first write replaces it, it is kept beside the new one as
// a dated copy ("options.ini.unreadable-YYYYMMDD-HHMMSS"), which KeptCopy
// names, so the program can tell the user where it is: the installer's ports,
// account and choices may still be read there. A file that is there but cannot be read gives the defaults and is
// never replaced: every write fails while it stays so, and ReadProblem says
// why, so the program can tell the user.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>

#include "platform/SettingsStore.h"

namespace platform {

enum class OptionType { Integer, Text, Float };

struct OptionValue {
    OptionType type = OptionType::Integer;
    std::string data;  // decimal integer, the text itself, or the double's shortest exact form
};

class OptionsFile : public SettingsStore {
public:
    // The section that holds the values: the registry key's path.
    static constexpr const char* kSection = "Software\\Halvane\\Halvane System";

    explicit OptionsFile(std::string path, std::string section = kSection);

    const std::string& Path() const { return path_; }
    // Why the file, which is there, cannot be read ("cannot be read
    // (Permission denied)"); empty when it was read or is missing.
    std::string ReadProblem() const;
    // The dated copy of a damaged file that a write replaced; empty when none was made.
    std::string KeptCopy() const;

    bool Exists(const std::string& name) const;
    std::optional<OptionType> TypeOf(const std::string& name) const;
    // Each read gives nothing when the value is missing or of another type.
    std::optional<std::int32_t> ReadInteger(const std::string& name) const;
    std::optional<std::string> ReadText(const std::string& name) const;
    std::optional<double> ReadFloat(const std::string& name) const;

    // False when the name cannot be stored (empty, or holding '=', '[' at its
    // start, or a line break) or the file cannot be written.
    bool WriteInteger(const std::string& name, std::int32_t value);
    bool WriteText(const std::string& name, const std::string& value);
    bool WriteFloat(const std::string& name, double value);
    bool DeleteValue(const std::string& name);
    // Empties the whole key, but for the values whose names start with
    // keepPrefix (when given): the file is left with its section.
    bool DeleteAll(const std::string& keepPrefix = {});

    // The settings-store view (the COM alias table): text values.
    std::optional<std::string> Read(const std::string& key) const override;
    bool Write(const std::string& key, const std::string& value) override;
    bool Erase(const std::string& key) override;
    std::map<std::string, std::string> ReadAll(const std::string& prefix) const override;

private:
    using Values = std::map<std::string, OptionValue>;

    // Reloads the values when the file on disk is not the one last read.
    void refresh() const;
    // Under the cross-process lock: reload, let change edit the values (it
    // returns false to leave the file alone), write the file anew.
    template <class Change>
    bool update(Change change);
    bool save(const Values& values) const;
    // Keeps the reason the file cannot be read (empty: none), logged once.
    void setProblem(std::string problem) const;
    // Keeps the damaged file on disk under a dated name; false when it could not be kept.
    bool keepDamaged();

    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        std::int64_t modifiedNs = 0;
        bool operator==(const Stamp&) const = default;
    };

    const std::string path_;
    const std::string section_;
    mutable std::mutex mutex_;
    mutable Values values_;
    mutable std::optional<Stamp> loaded_;
    mutable std::optional<Stamp> logged_;  // the file whose damaged lines were last reported
    mutable std::string problem_;
    mutable bool damaged_ = false;  // the file last read holds lines that do not parse
    std::string keptCopy_;
};

// Text of the file for given values, and values read from a file's text; the
// parser reports how many lines it could not read.
std::string FormatOptions(const std::string& section, const std::map<std::string, OptionValue>& values);
std::map<std::string, OptionValue> ParseOptions(const std::string& section, const std::string& text, int* badLines = nullptr);

// The program's options file: options.ini in UserConfigDir().
std::string DefaultOptionsPath();

}  // namespace platform
