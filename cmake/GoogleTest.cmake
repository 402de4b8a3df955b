# Registers a GoogleTest program with CTest under `label` as one test: the
# program runs all its cases in one process, so a run costs what the cases
# cost and not a process start each (thousands of cases come from tables).
# --gtest_brief prints only the failed cases, each by name with its message,
# which ctest shows on failure; `PROGRAM --gtest_filter=Suite.Case` runs one.
# The same on every build, native or under an emulator.
function(vemora_add_gtest target label)
  add_test(NAME ${label}.${target} COMMAND ${target} --gtest_brief=1)
  set_tests_properties(${label}.${target} PROPERTIES LABELS ${label})
endfunction()

# GoogleTest as installed (GTest::gtest_main), or built here from its sources
# when the installed copy is for another target: a cross build compiles
# Debian's /usr/src/googletest (libgtest-dev) with the cross compiler.
# Building only the programs (make run) needs neither: without GoogleTest
# the build has no tests (VEMORA_GTEST_FOUND is off), and every test preset
# fails when it finds none.
if(NOT VEMORA_GTEST_SOURCES)
  find_package(GTest)
  set(VEMORA_GTEST_FOUND ${GTest_FOUND})
  if(NOT GTest_FOUND)
    message(STATUS "GoogleTest not found (Debian's libgtest-dev): this build has no tests; "
                   "scripts/install-deps test installs it")
  endif()
  return()
endif()

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory("${VEMORA_GTEST_SOURCES}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
# GoogleTest is not held to this project's warnings: its own flags apply.
set_target_properties(gtest gtest_main PROPERTIES COMPILE_OPTIONS "")
set(VEMORA_GTEST_FOUND ON)
