add_executable(AboutFormTest ${CMAKE_CURRENT_LIST_DIR}/AboutFormTest.cpp)
set_target_properties(AboutFormTest PROPERTIES AUTOMOC ON)
target_link_libraries(AboutFormTest PRIVATE vemora_about vemora_test_support Qt6::Test)
# The committed icon files, checked against the picture built into the program.
target_compile_definitions(AboutFormTest PRIVATE
  VEMORA_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/src/resources")
add_test(NAME forms_AboutFormTest COMMAND AboutFormTest)
set_tests_properties(forms_AboutFormTest PROPERTIES LABELS forms)
