find_package(GTest REQUIRED)
include(GoogleTest)

set(OUTFITTER_TEST_HOME ${CMAKE_BINARY_DIR}/test-home)
# Test builds of libraries (the Notes client with its fault seams) under their shipped names:
# test programs look here before their own folder, so every module they load shares them.
set(OUTFITTER_TESTING_BIN_DIR ${OUTFITTER_BIN_DIR}/testing)
file(MAKE_DIRECTORY ${OUTFITTER_TEST_HOME})

# Every test process starts in a private home and in the C locale (Western code page, US
# formats; tests of other languages set their own), so nothing depends on (or writes into) the
# developer's own files or language. The variables go through `cmake -E env` in front of the test
# command: gtest_discover_tests would flatten an ENVIRONMENT list into one variable.
set(OUTFITTER_TEST_ENVIRONMENT
  HOME=${OUTFITTER_TEST_HOME}
  XDG_CONFIG_HOME=${OUTFITTER_TEST_HOME}/.config
  QT_QPA_PLATFORM=offscreen
  NOTES_INI=${OUTFITTER_TEST_HOME}/no-notes.ini
  COM_REGISTRY=${OUTFITTER_TEST_HOME}/no-registry
  LANG=C.UTF-8 LC_ALL= LC_CTYPE= LC_TIME= LC_COLLATE= LC_MESSAGES=
  LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/.ci/lsan.supp:print_suppressions=0)
set(OUTFITTER_TEST_LAUNCHER ${CMAKE_COMMAND} -E env ${OUTFITTER_TEST_ENVIRONMENT})
# Seconds a test may run before CTest stops it (a hang, not a slow test).
set(OUTFITTER_TEST_TIMEOUT 300)

# outfitter_add_gtest(NAME SOURCES src... LIBS lib...)
# One executable per layer or deliverable; each test case runs as its own CTest test. Every
# one links the shared test support (tests/support).
function(outfitter_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE
    ${ARG_LIBS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
  # A suite with workstations runs on the Notes client's test build. The linker takes only the
  # first library of a name, and CMake places libraries after the static ones that need them,
  # so the test build is named ahead of everything (kept although nothing before it needs it).
  if("test_support_notes" IN_LIST ARG_LIBS)
    target_link_options(${name} PRIVATE "LINKER:--push-state,--no-as-needed"
      $<TARGET_FILE:platform_notes_faults> "LINKER:--pop-state")
  endif()
  # The run path is given outright: CMake's own would have to choose between two folders
  # holding a library of the same name.
  set_target_properties(${name} PROPERTIES
    CROSSCOMPILING_EMULATOR "${OUTFITTER_TEST_LAUNCHER}"
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN/testing;$ORIGIN")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${OUTFITTER_TEST_TIMEOUT})
endfunction()

# outfitter_add_test(NAME COMMAND cmd arg...)
# A plain CTest test (a script, a C program) in the same private environment, run in the
# calling folder's build folder.
function(outfitter_add_test name)
  cmake_parse_arguments(ARG "" "" "COMMAND" ${ARGN})
  if(NOT ARG_COMMAND OR ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "outfitter_add_test(${name} COMMAND ...): no command, or unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  add_test(NAME ${name}
    COMMAND ${OUTFITTER_TEST_LAUNCHER} ${ARG_COMMAND}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${OUTFITTER_TEST_TIMEOUT})
endfunction()
