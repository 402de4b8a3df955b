# "生成命令" clicked in the real main window. Its own-limit cases run in a
# child process under a limit the system lets a process set on itself.
if(WIN32)
  set(own_memory_limit OwnMemoryLimitWin32.cpp)
else()
  set(own_memory_limit OwnMemoryLimitPosix.cpp)
endif()
add_executable(GenerateTest ${CMAKE_CURRENT_LIST_DIR}/GenerateTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MainFormFixture.h
  ${CMAKE_CURRENT_LIST_DIR}/OwnMemoryLimit.h ${CMAKE_CURRENT_LIST_DIR}/${own_memory_limit})
set_target_properties(GenerateTest PROPERTIES AUTOMOC ON)
target_link_libraries(GenerateTest PRIVATE vemora_forms vemora_test_support vemora_failing_allocator Qt6::Test)
add_test(NAME forms_GenerateTest COMMAND GenerateTest)
set_tests_properties(forms_GenerateTest PROPERTIES LABELS forms)
