# "生成命令" clicked in the real main window. Its memory-limit cases run in a
# child under setrlimit, which only POSIX has.
if(NOT UNIX)
  return()
endif()
add_executable(test_generate ${CMAKE_CURRENT_LIST_DIR}/test_generate.cpp ${CMAKE_CURRENT_LIST_DIR}/MainFormFixture.h
  ${PROJECT_SOURCE_DIR}/tests/support/FailingAllocator.cpp)
set_target_properties(test_generate PROPERTIES AUTOMOC ON)
target_link_libraries(test_generate PRIVATE vemora_windows vemora_test_support Qt6::Test)
add_test(NAME windows_test_generate COMMAND test_generate)
set_tests_properties(windows_test_generate PROPERTIES LABELS windows)
