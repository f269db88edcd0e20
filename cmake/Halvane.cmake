# Build conventions shared by every folder.

set(HALVANE_WARNINGS -Wall -Wextra -Wshadow)
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # A batch puts several files' anonymous namespaces into one; GCC then warns
  # about every class that holds a member of such a type.
  list(APPEND HALVANE_WARNINGS -Wno-subobject-linkage)
endif()
if(HALVANE_WERROR)
  list(APPEND HALVANE_WARNINGS -Werror)
endif()
set(HALVANE_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)

if(HALVANE_SANITIZE OR HALVANE_FUZZ)
  # The fuzz targets find faults through the same sanitizers, undefined behaviour stopping them too.
  add_compile_options(${HALVANE_SANITIZER_FLAGS})
  add_link_options(${HALVANE_SANITIZER_FLAGS})
elseif(HALVANE_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Adds every immediate subfolder of DIR that holds a CMakeLists.txt.
function(halvane_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()

# halvane_library(<name> [NO_FUZZ_COVERAGE] [DEPS targets...] [SOURCES extra...])
# One static library per folder: every .cpp of the folder (recursively), include
# root src/ so headers are named "folder/Header.h". With HALVANE_FUZZ it carries
# libFuzzer's coverage, which only the code a fuzz target reaches needs: the
# GUI libraries go without it (NO_FUZZ_COVERAGE), and so do the test programs,
# which are no libraries; that makes them cheaper to build and to run in the
# same tree.
function(halvane_library name)
  cmake_parse_arguments(ARG "NO_FUZZ_COVERAGE" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${name} STATIC ${srcs} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_compile_options(${name} PRIVATE ${HALVANE_WARNINGS})
  if(HALVANE_FUZZ AND NOT ARG_NO_FUZZ_COVERAGE)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

set(HALVANE_TEST_BATCH_SIZE 16)

# halvane_test(<name> [LABELS label] [DEPS targets...] [SOURCES files...]
#              [MAIN target] [DEFINITIONS defs...] [ENVIRONMENT vars...]
#              [TIMEOUT seconds] [FIRST test names...] [SERIAL test names...]
#              [UNSANITIZED test names...])
# One GoogleTest program; every test case becomes one ctest entry. Without
# SOURCES it takes every .cpp of the folder. The label (one: ctest takes no
# list here) says what CI runs again in its sanitizer trees: "core" (no
# display) and "core-threads" (no display, real threads) under
# AddressSanitizer and UndefinedBehaviorSanitizer, "gui-asan" (a widget test
# program) under them too, "core-threads" under ThreadSanitizer; the targets
# halvane-asan-tests and halvane-tsan-tests build those programs. MAIN
# replaces GoogleTest's main with a library that brings its own. TIMEOUT
# (default 120 s) bounds each test case. FIRST names the cases that wait on
# real time for minutes: ctest starts them before the others (on a clean tree it
# knows no durations and goes in order, so such a case started late ends a
# stage minutes after everything else). SERIAL names the cases that hold to a
# device's own deadline on real time, which no margin in the test can widen: ctest
# runs each alone, as a machine busy with a sanitizer stage's other tests
# misses such a deadline now and then. UNSANITIZED names rows of a table that
# CI runs in the plain tree only (they get the second label "unsanitized",
# which the sanitizer stages leave out): each waits on real time for a minute
# under the sanitizers, and another row of its table runs there the same code
# with other values.
function(halvane_test name)
  cmake_parse_arguments(ARG "" "MAIN;LABELS;TIMEOUT" "DEPS;SOURCES;DEFINITIONS;ENVIRONMENT;FIRST;SERIAL;UNSANITIZED" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "halvane_test(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS} (one label only)")
  endif()
  if(NOT ARG_MAIN)
    set(ARG_MAIN GTest::gtest_main)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  # Every test program runs in a home folder of its own and finds the project's files from its own folder
  # (tests/harness): the paths it is compiled with are relative, the same in every clone.
  add_executable(${name} ${srcs} "${PROJECT_SOURCE_DIR}/tests/harness/PrivateHome.cpp"
    "${PROJECT_SOURCE_DIR}/tests/harness/ProgramFolder.cpp")
  file(RELATIVE_PATH source_dir "${CMAKE_CURRENT_BINARY_DIR}" "${PROJECT_SOURCE_DIR}")
  file(RELATIVE_PATH data_dir "${CMAKE_CURRENT_BINARY_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/data")
  target_compile_options(${name} PRIVATE ${HALVANE_WARNINGS})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_compile_definitions(${name} PRIVATE
    HALVANE_SOURCE_DIR_FROM_PROGRAM="${source_dir}"
    HALVANE_TEST_DATA_DIR_FROM_PROGRAM="${data_dir}" ${ARG_DEFINITIONS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} ${ARG_MAIN} GTest::gtest GTest::gmock Threads::Threads)
  # Test files share far more headers than they hold code (GoogleTest, Qt,
  # the fixtures): twice the batch of the libraries costs a quarter less.
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${HALVANE_TEST_BATCH_SIZE})
  # A test's own code is calls and checks, whose optimising (GoogleTest's
  # macros expand to a great deal of it) costs more than half of the
  # program's compile time; the code under test keeps its tree's level.
  target_compile_options(${name} PRIVATE -O0)
  # A case's ctest name is its GoogleTest name, as --gtest_filter takes it (a table's row named, not its value
  # printed after it), so that the lists below can name it.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${ARG_ENVIRONMENT}")
  if(ARG_FIRST OR ARG_SERIAL OR ARG_UNSANITIZED)
    # Read by ctest after the discovered cases exist. A cost of its time-out puts
    # each FIRST case ahead of every case without a measured duration.
    set(schedule "${CMAKE_CURRENT_BINARY_DIR}/${name}_schedule.cmake")
    file(WRITE "${schedule}" "")
    foreach(test IN LISTS ARG_FIRST)
      file(APPEND "${schedule}" "set_tests_properties([==[${test}]==] PROPERTIES COST ${ARG_TIMEOUT})\n")
    endforeach()
    foreach(test IN LISTS ARG_SERIAL)
      file(APPEND "${schedule}" "set_tests_properties([==[${test}]==] PROPERTIES RUN_SERIAL TRUE)\n")
    endforeach()
    foreach(test IN LISTS ARG_UNSANITIZED)
      file(APPEND "${schedule}" "set_tests_properties([==[${test}]==] PROPERTIES LABELS unsanitized)\n")
    endforeach()
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${schedule}")
  endif()
  if(ARG_LABELS MATCHES "^core|asan$")
    add_dependencies(halvane-asan-tests ${name})
  endif()
  if(ARG_LABELS MATCHES "threads$")
    add_dependencies(halvane-tsan-tests ${name})
  endif()
endfunction()

# halvane_benchmark(<name> [DEPS targets...] SOURCES files...)
function(halvane_benchmark name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${HALVANE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark Threads::Threads)
endfunction()

# halvane_fuzzer(<name> [DEPS targets...] SOURCES files...)
# A libFuzzer program, built only with HALVANE_FUZZ=ON under clang.
function(halvane_fuzzer name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  if(NOT HALVANE_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${HALVANE_WARNINGS} -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  add_dependencies(halvane-fuzzers ${name})
endfunction()
