# "生成命令" clicked in the real main window. Its memory-limit cases run in a
# child under setrlimit, which only POSIX has.
if(NOT UNIX)
  return()
endif()
add_executable(GenerateTest ${CMAKE_CURRENT_LIST_DIR}/GenerateTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MainFormFixture.h
  ${PROJECT_SOURCE_DIR}/tests/support/FailingAllocator.cpp)
set_target_properties(GenerateTest PROPERTIES AUTOMOC ON)
target_link_libraries(GenerateTest PRIVATE vemora_forms vemora_test_support Qt6::Test)
add_test(NAME forms_GenerateTest COMMAND GenerateTest)
set_tests_properties(forms_GenerateTest PROPERTIES LABELS forms)
