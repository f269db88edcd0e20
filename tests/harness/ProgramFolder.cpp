// Linked into every test program (see ProgramFolder.h).
#include "harness/ProgramFolder.h"

#include <filesystem>

namespace test_paths {

std::string FromProgramFolder(const char* relative) {
    static const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    return (folder / relative).lexically_normal().string();
}

}  // namespace test_paths
