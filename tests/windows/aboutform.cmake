add_executable(test_aboutform ${CMAKE_CURRENT_LIST_DIR}/test_aboutform.cpp)
set_target_properties(test_aboutform PROPERTIES AUTOMOC ON)
target_link_libraries(test_aboutform PRIVATE vemora_about vemora_test_support Qt6::Test)
# The committed icon files, checked against the picture built into the program.
target_compile_definitions(test_aboutform PRIVATE
  VEMORA_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/src/resources")
add_test(NAME windows_test_aboutform COMMAND test_aboutform)
set_tests_properties(windows_test_aboutform PROPERTIES LABELS windows)
