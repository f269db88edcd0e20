#pragma once
// 7-Zip as the outside judge of our archives, and a scratch folder per test.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test_common {

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "halvane-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 std::streamsize(bytes.size()));
}

inline std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Runs 7z with the arguments (each one word, quoted here); stdout into out.
// Returns the exit status.
inline int SevenZip(const std::vector<std::string>& args, std::string* out = nullptr) {
    std::string command = "7z";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::string text;
    char buffer[65536];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    const int status = pclose(pipe);
    if (out) *out = std::move(text);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Adds the files (full paths) to a new AES-256 ZIP archive as 7-Zip writes it.
inline void SevenZipCreate(const std::string& archive, const std::string& password,
                           const std::vector<std::string>& files) {
    std::vector<std::string> args = {"a", "-tzip", "-mem=AES256", "-p" + password, "-bd", archive};
    args.insert(args.end(), files.begin(), files.end());
    std::string out;
    ASSERT_EQ(SevenZip(args, &out), 0) << out;
}

// One entry of an archive, extracted by 7-Zip.
inline std::vector<std::uint8_t> SevenZipExtract(const std::string& archive, const std::string& password,
                                                 const std::string& entry, const ScratchDir& dir) {
    const std::string outDir = dir / "7z-out";
    std::string out;
    EXPECT_EQ(SevenZip({"x", "-y", "-bd", "-p" + password, "-o" + outDir, archive, entry}, &out), 0) << out;
    return ReadFile(outDir + "/" + entry);
}

}  // namespace test_common
