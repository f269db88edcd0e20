#pragma once
// The project's files a test program reads, found from the program's own folder. The build names them relative
// to that folder, never by absolute path, so that a clone at another path compiles the same test program and the
// compiler cache keeps it.
#include <string>

namespace test_paths {

// A path the build gave relative to the folder of the running program, made whole.
std::string FromProgramFolder(const char* relative);

#ifdef HALVANE_SOURCE_DIR_FROM_PROGRAM
// The project's source folder.
inline std::string SourceDir() { return FromProgramFolder(HALVANE_SOURCE_DIR_FROM_PROGRAM); }
#endif
#ifdef HALVANE_TEST_DATA_DIR_FROM_PROGRAM
// The data folder beside this test program's sources.
inline std::string TestDataDir() { return FromProgramFolder(HALVANE_TEST_DATA_DIR_FROM_PROGRAM); }
#endif

}  // namespace test_paths
