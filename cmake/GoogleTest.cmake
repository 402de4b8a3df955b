include(GoogleTest)

# Registers a GoogleTest program's tests with CTest under `label`: each test
# on its own natively; in a cross build the program runs once, under the
# emulator, whose start costs more than the tests themselves.
function(vemora_add_gtest target label)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${label}.${target} COMMAND ${target})
    set_tests_properties(${label}.${target} PROPERTIES LABELS ${label})
  else()
    gtest_discover_tests(${target} PROPERTIES LABELS ${label})
  endif()
endfunction()

# GoogleTest as installed (GTest::gtest_main), or built here from its sources
# when the installed copy is for another target: a cross build compiles
# Debian's /usr/src/googletest (libgtest-dev) with the cross compiler.
if(NOT VEMORA_GTEST_SOURCES)
  find_package(GTest REQUIRED)
  return()
endif()

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory("${VEMORA_GTEST_SOURCES}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
# GoogleTest is not held to this project's warnings: its own flags apply.
set_target_properties(gtest gtest_main PROPERTIES COMPILE_OPTIONS "")
