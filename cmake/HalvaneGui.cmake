# Qt side of the build: the GUI libraries, the program and their offscreen tests.
# Left out entirely with HALVANE_CORE_ONLY (the sanitizer and fuzz builds).

find_package(Qt6 REQUIRED COMPONENTS Widgets DBus)
# Qt's lower-case keywords are macros ("slots", "signals", "emit"): they would
# rewrite any variable of that name in a file that follows a Qt header, as a
# batched (unity) build puts files one after another. Q_SLOTS, Q_SIGNALS and
# Q_EMIT instead.
add_compile_definitions(QT_NO_KEYWORDS)

# halvane_qt_library(<name> [DEPS targets...]): halvane_library with Qt's meta-object
# compiler and without fuzz coverage (no fuzz target reaches the GUI).
function(halvane_qt_library name)
  halvane_library(${name} NO_FUZZ_COVERAGE ${ARGN})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
endfunction()

# halvane_gui_test(<name> [DEPS targets...] [SOURCES files...] [LABELS gui-asan] [SCREENS file])
# A GoogleTest program for widgets: its main (tests/gui_common) runs the tests in
# an offscreen QApplication with DejaVu Sans, on the platform's one 800 x 800 screen or on the
# monitors of the SCREENS file (the offscreen platform's JSON screen list, its
# configfile option in the tests' QT_QPA_PLATFORM). Reference pictures live in the
# folder's reference/ directory; a picture that does not match is written to
# the build's actual-images/ directory beside the test (and with
# HALVANE_UPDATE_REFERENCES=1 into reference/ instead). Labelled gui.
function(halvane_gui_test name)
  cmake_parse_arguments(ARG "" "LABELS;SCREENS" "" ${ARGN})
  if(NOT ARG_LABELS)
    set(ARG_LABELS gui)
  endif()
  set(platform offscreen)
  if(ARG_SCREENS)
    set(platform "offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SCREENS}")
  endif()
  file(RELATIVE_PATH reference_dir "${CMAKE_CURRENT_BINARY_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/reference")
  halvane_test(${name} ${ARG_UNPARSED_ARGUMENTS} MAIN halvane_test_gui LABELS ${ARG_LABELS}
    DEFINITIONS
      HALVANE_REFERENCE_DIR_FROM_PROGRAM="${reference_dir}"
      HALVANE_ACTUAL_DIR_FROM_PROGRAM="actual-images"
    ENVIRONMENT QT_QPA_PLATFORM=${platform})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
endfunction()
