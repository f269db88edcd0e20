// Linked into every test program: before main, the program gets a home,
// configuration, data and runtime folder of its own in a temporary folder,
// removed at exit. So no test reads or writes the user's options file (whose
// COM aliases would send a test to a device of the machine or of another test
// running beside it), and tests running in parallel never share one.
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct PrivateHome {
    std::string root;

    PrivateHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "halvane-test-home-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("no private home for the test program");
            std::abort();
        }
        root = pattern;
        const auto folder = [&](const char* variable, const char* name) {
            const std::string path = root + "/" + name;
            ::mkdir(path.c_str(), 0700);  // the runtime folder must be the user's alone
            ::setenv(variable, path.c_str(), 1);
        };
        ::setenv("HOME", root.c_str(), 1);
        folder("XDG_CONFIG_HOME", "config");
        folder("XDG_DATA_HOME", "data");
        folder("XDG_CACHE_HOME", "cache");
        folder("XDG_RUNTIME_DIR", "run");
    }
    ~PrivateHome() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

const PrivateHome home;

}  // namespace
