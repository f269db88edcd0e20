/*
 * Keeps the options in one INI-style file: a section header, then name=tag:value lines whose tag
 * (dword:, float:, sz:) gives the type. Readers lock mutex_ and call refresh, which stats the file
 * and re-parses it only when its device, inode, size or modification time changed, so writes by
 * other running copies are seen. Writers go through update: mutex_, then an flock on path.lock, a
 * forced re-read, the change applied to a copy, and save writing a temp file that is renamed over
 * the original. A file that exists but cannot be read is never replaced, and a damaged one is
 * first hard-linked under an .unreadable- name. A problem is logged to stderr when it first
 * appears or changes.
 */
#include "platform/OptionsFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <ctime>
#include <unistd.h>

namespace platform {

namespace {

constexpr const char* kIntegerTag = "dword:";
constexpr const char* kTextTag = "sz:";
constexpr const char* kFloatTag = "float:";

bool validName(const std::string& name) {
    // A name starting with '[' or ';' would read back as a section or a comment, and '=', CR or LF
    // would split the line.
    return !name.empty() && name.front() != '[' && name.front() != ';' && name.find_first_of("=\r\n") == std::string::npos;
}

// Texts keep line breaks and backslashes as escapes, so one value is one line.
std::string escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A trailing lone backslash, or any escape other than \\, \n and \r, rejects the value,
        // and the line counts as damaged.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return std::nullopt;
        }
    }
    return out;
}

std::optional<std::int32_t> parseInteger(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "+5", " 5", "5x" and values beyond the int32 range all
    // fail.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<double> parseFloat(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::string formatFloat(double value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);  // shortest form that reads back exactly
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::optional<OptionValue> parseValue(std::string_view data) {
    // The tag decides the type. A number is kept as its own text once it parses, and ReadInteger
    // and ReadFloat parse it again.
    const auto tagged = [&](const char* tag) { return data.starts_with(tag) ? data.substr(std::strlen(tag)) : std::string_view(); };
    if (data.starts_with(kIntegerTag)) {
        const auto body = tagged(kIntegerTag);
        if (!parseInteger(body)) return std::nullopt;
        return OptionValue{OptionType::Integer, std::string(body)};
    }
    if (data.starts_with(kFloatTag)) {
        const auto body = tagged(kFloatTag);
        if (!parseFloat(body)) return std::nullopt;
        return OptionValue{OptionType::Float, std::string(body)};
    }
    if (data.starts_with(kTextTag)) {
        auto text = unescape(tagged(kTextTag));
        if (!text) return std::nullopt;
        return OptionValue{OptionType::Text, std::move(*text)};
    }
    // A value without a known tag is a damaged line.
    return std::nullopt;
}

void logProblem(const std::string& path, const std::string& what) {
    std::fprintf(stderr, "halvane-system: options file %s: %s\n", path.c_str(), what.c_str());
}

// The lock other running copies of the program wait on while one changes the file.
class CrossProcessLock {
public:
    explicit CrossProcessLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_ >= 0) {
            // flock is retried when a signal interrupts the wait. When the lock file cannot be
            // opened, fd_ stays negative and no lock is held.
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~CrossProcessLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    CrossProcessLock(const CrossProcessLock&) = delete;
    CrossProcessLock& operator=(const CrossProcessLock&) = delete;

private:
    int fd_;
};

}  // namespace

// What this writes parses back through ParseOptions to the same values, as long as every name
// passes validName.
std::string FormatOptions(const std::string& section, const std::map<std::string, OptionValue>& values) {
    std::string out = "; HALVANE System options\n[";
    out += section;
    out += "]\n";
    // Entries come in the map's order, sorted by name, and only texts are escaped.
    for (const auto& [name, value] : values) {
        out += name;
        out += '=';
        switch (value.type) {
            case OptionType::Integer: out += kIntegerTag; out += value.data; break;
            case OptionType::Float: out += kFloatTag; out += value.data; break;
            case OptionType::Text: out += kTextTag; out += escape(value.data); break;
        }
        out += '\n';
    }
    return out;
}

std::map<std::string, OptionValue> ParseOptions(const std::string& section, const std::string& text, int* badLines) {
    std::map<std::string, OptionValue> values;
    int bad = 0;
    bool inSection = false;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Files with CR LF line ends read the same as LF ones.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // Any other section header counts as bad and turns inSection off, so its lines count
            // as bad too, as do lines before the first header.
            inSection = line == "[" + section + "]";
            if (!inSection) ++bad;
            continue;
        }
        const auto eq = line.find('=');
        std::optional<OptionValue> value;
        // The name is everything before the first '=', untrimmed: "MailPort=dword:587" gives
        // "MailPort" as Integer "587", while "=sz:x" has no name and is bad.
        if (inSection && eq != std::string::npos && eq > 0) value = parseValue(std::string_view(line).substr(eq + 1));
        if (!value) {
            ++bad;
            continue;
        }
        // A repeated name keeps its last value.
        values[line.substr(0, eq)] = std::move(*value);
    }
    if (badLines) *badLines = bad;
    return values;
}

std::string DefaultOptionsPath() { return UserConfigDir() + "/options.ini"; }

OptionsFile::OptionsFile(std::string path, std::string section) : path_(std::move(path)), section_(std::move(section)) {}

namespace {

// The whole file into text; false with errno kept when it cannot be read.
bool readWhole(int fd, std::string& text) {
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // EINTR is retried; n == 0 is the end of the file.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        text.append(buffer, std::size_t(n));
    }
}

std::string unreadable(int cause) { return std::string("cannot be read (") + std::strerror(cause) + ")"; }

}  // namespace

void OptionsFile::refresh() const {
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) {
        const int cause = errno;
        values_.clear();
        damaged_ = false;
        loaded_ = Stamp{};
        // A missing file is no problem, and every option takes its default; any other stat error
        // is reported.
        setProblem(cause == ENOENT ? std::string() : unreadable(cause));
        return;
    }
    const Stamp now{st.st_dev, st.st_ino, st.st_size, std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    // When device, inode, size and modification time are unchanged, the parsed values still stand
    // and nothing is read.
    if (loaded_ == now) return;
    // Set before reading, so the same file is parsed once, whatever comes of it.
    loaded_ = now;
    values_.clear();
    damaged_ = false;
    // Checked before opening: a pipe would block the open.
    if (!S_ISREG(st.st_mode)) return setProblem("is not a regular file");
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return setProblem(unreadable(errno));
    std::string text;
    const bool read = readWhole(fd, text);
    const int cause = errno;
    ::close(fd);
    if (!read) return setProblem(unreadable(cause));
    // A successful read clears an earlier problem.
    setProblem({});
    int bad = 0;
    values_ = ParseOptions(section_, text, &bad);
    // damaged_ makes the next write keep the file before replacing it.
    damaged_ = bad > 0;
    if (bad > 0 && logged_ != now)  // once per damaged file, not at every re-read of it
        logProblem(path_, std::to_string(bad) + " damaged line(s) ignored; their options take their defaults");
    logged_ = now;
}

void OptionsFile::setProblem(std::string problem) const {
    // Logs only a new non-empty problem; an empty one just clears it.
    if (!problem.empty() && problem != problem_) logProblem(path_, problem + "; defaults used, the file is kept");
    problem_ = std::move(problem);
}

std::string OptionsFile::ReadProblem() const {
    std::lock_guard lock(mutex_);
    refresh();
    return problem_;
}

std::string OptionsFile::KeptCopy() const {
    std::lock_guard lock(mutex_);
    return keptCopy_;
}

bool OptionsFile::keepDamaged() {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path_ + ".unreadable-" + stamp;
    // A second link to the file as it is: the rename that follows leaves it under this name alone.
    for (int n = 1; n < 100; ++n) {
        // The first copy has the bare stamp, later ones -2 up to -99, and only EEXIST moves on to
        // the next name.
        const std::string copy = n == 1 ? base : base + "-" + std::to_string(n);
        if (::link(path_.c_str(), copy.c_str()) == 0) {
            ::chmod(copy.c_str(), 0600);  // the user's alone, as the new file: it may hold the mail password
            keptCopy_ = copy;
            logProblem(path_, "kept as " + copy + " before it is replaced");
            return true;
        }
        if (errno != EEXIST) break;
    }
    logProblem(path_, std::string("cannot be kept before it is replaced (") + std::strerror(errno) + "); it is left as it is");
    return false;
}

template <class Change>
bool OptionsFile::update(Change change) {
    // Within the process, mutex_ comes first, then the file lock.
    std::lock_guard lock(mutex_);
    std::error_code ec;
    const std::filesystem::path target(path_);
    // Errors here are ignored: a missing directory then shows up as a failed write.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    CrossProcessLock fileLock(path_ + ".lock");
    loaded_.reset();  // another copy may have written since the last read
    refresh();
    // A file that is there but cannot be read holds options that would be lost.
    if (!problem_.empty()) return false;
    Values next = values_;
    // A change that returns false, such as a name to delete that is not found, writes nothing and
    // counts as success.
    if (!change(next)) return true;
    // So do the lines of a damaged one that did not parse: kept before it is replaced.
    if (damaged_ && !keepDamaged()) return false;
    if (!save(next)) return false;
    values_ = std::move(next);
    // Re-read right after the write, so values_ and the stamp match the file just written.
    loaded_.reset();
    refresh();
    return true;
}

bool OptionsFile::save(const Values& values) const {
    // The process id keeps copies in different processes apart; within one process, mutex_
    // serializes writes.
    const std::string temp = path_ + ".tmp." + std::to_string(::getpid());
    // The user's alone: the file may hold secrets (the mail account's password).
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The mode given with O_CREAT applies only to a new file and is masked by umask, so fchmod
    // also covers a temp file left from before.
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << FormatOptions(section_, values);
        // A failed write removes the temp file and leaves the options file as it was.
        if (!out.flush()) {
            logProblem(path_, std::string("cannot be written (") + std::strerror(errno) + ")");
            std::remove(temp.c_str());
            return false;
        }
    }
    if (::rename(temp.c_str(), path_.c_str()) != 0) {  // readers see the old file or the new one, never half of one
        logProblem(path_, std::string("cannot be replaced (") + std::strerror(errno) + ")");
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool OptionsFile::Exists(const std::string& name) const { return TypeOf(name).has_value(); }

// Exists and TypeOf see the file as it is now, re-read if its stamp changed.
std::optional<OptionType> OptionsFile::TypeOf(const std::string& name) const {
    std::lock_guard lock(mutex_);
    refresh();
    const auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second.type;
}

std::optional<std::int32_t> OptionsFile::ReadInteger(const std::string& name) const {
    std::lock_guard lock(mutex_);
    refresh();
    const auto it = values_.find(name);
    // A name of another type reads as missing: "MailPort=sz:587" gives no integer.
    if (it == values_.end() || it->second.type != OptionType::Integer) return std::nullopt;
    return parseInteger(it->second.data);
}

std::optional<std::string> OptionsFile::ReadText(const std::string& name) const {
    std::lock_guard lock(mutex_);
    refresh();
    const auto it = values_.find(name);
    if (it == values_.end() || it->second.type != OptionType::Text) return std::nullopt;
    return it->second.data;
}

std::optional<double> OptionsFile::ReadFloat(const std::string& name) const {
    std::lock_guard lock(mutex_);
    refresh();
    const auto it = values_.find(name);
    if (it == values_.end() || it->second.type != OptionType::Float) return std::nullopt;
    return parseFloat(it->second.data);
}

// An invalid name returns false without touching the file.
bool OptionsFile::WriteInteger(const std::string& name, std::int32_t value) {
    if (!validName(name)) return false;
    return update([&](Values& values) {
        values[name] = OptionValue{OptionType::Integer, std::to_string(value)};
        return true;
    });
}

bool OptionsFile::WriteText(const std::string& name, const std::string& value) {
    if (!validName(name)) return false;
    return update([&](Values& values) {
        values[name] = OptionValue{OptionType::Text, value};
        return true;
    });
}

bool OptionsFile::WriteFloat(const std::string& name, double value) {
    if (!validName(name)) return false;
    return update([&](Values& values) {
        values[name] = OptionValue{OptionType::Float, formatFloat(value)};
        return true;
    });
}

bool OptionsFile::DeleteValue(const std::string& name) {
    bool found = false;
    // True only when the name existed and the file was rewritten without it; an absent name writes
    // nothing and gives false.
    const bool written = update([&](Values& values) { return found = values.erase(name) > 0; });
    return written && found;
}

bool OptionsFile::DeleteAll(const std::string& keepPrefix) {
    return update([&](Values& values) {
        // An empty keepPrefix removes every option; otherwise, names starting with keepPrefix
        // stay. The file is rewritten even when nothing was removed.
        std::erase_if(values, [&](const auto& value) { return keepPrefix.empty() || !value.first.starts_with(keepPrefix); });
        return true;
    });
}

// The key-value calls work on text options only.
std::optional<std::string> OptionsFile::Read(const std::string& key) const { return ReadText(key); }

bool OptionsFile::Write(const std::string& key, const std::string& value) { return WriteText(key, value); }

bool OptionsFile::Erase(const std::string& key) { return DeleteValue(key); }

std::map<std::string, std::string> OptionsFile::ReadAll(const std::string& prefix) const {
    std::lock_guard lock(mutex_);
    refresh();
    std::map<std::string, std::string> out;
    // Names with the prefix are contiguous in the sorted map, starting at lower_bound. Only text
    // options are copied, and an empty prefix gives them all.
    for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.starts_with(prefix); ++it)
        if (it->second.type == OptionType::Text) out.emplace(it->first, it->second.data);
    return out;
}

}  // namespace platform
