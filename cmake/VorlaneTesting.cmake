# Helpers that every folder uses to declare its tests.
if(VORLANE_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

set(VORLANE_ARTIFACTS_DIR ${CMAKE_BINARY_DIR}/artifacts)

# vorlane_add_test(<name> SOURCES ... LIBS ... [QT] [WINDOWS] [LABEL l] [TIMEOUT s])
#
# One GoogleTest executable, its cases discovered one by one when CTest runs.
# QT: the executable gets a main() that creates a QApplication on the offscreen
# platform with a private XDG_RUNTIME_DIR, for window tests. Every test knows
# the built programs' folder and where to leave artefacts (screenshots):
# testing/x_display.h, binFolder() and artifactPath(). WINDOWS: the test also
# runs in the Windows build, as a Windows program under Wine (the others use
# services that only Linux has). LOCK names a resource its cases share (a
# file of the system's own, say): CTest then runs no two of them at once.
# PROPERTIES: further test properties for every case (a fixture they need,
# say, with the variables that lead to it).
function(vorlane_add_test name)
  if(NOT VORLANE_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "QT;WINDOWS" "TIMEOUT;LABEL;LOCK" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  if(WIN32 AND NOT ARG_WINDOWS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE vorlane_gtest_qt_main)
  else()
    target_link_libraries(${name} PRIVATE vorlane_gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  # The places a test needs are built in; the environment may still override them.
  target_compile_definitions(${name} PRIVATE
    VORLANE_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    VORLANE_TOOLS_DIR="${VORLANE_TOOLS_DIR}"
    VORLANE_ARTIFACTS_DIR="${VORLANE_ARTIFACTS_DIR}"
    VORLANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set(discovery)
  if(WIN32)
    # The first Wine process of a run starts the session (about 15 s).
    set(discovery DISCOVERY_TIMEOUT 60)
  endif()
  set(lock)
  if(ARG_LOCK)
    set(lock RESOURCE_LOCK ${ARG_LOCK})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST ${discovery}
    TEST_PREFIX "${name}:"
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS "${ARG_LABEL}" ${lock} ${ARG_PROPERTIES})
endfunction()
