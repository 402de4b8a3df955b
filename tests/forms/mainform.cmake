# The main window's tests, against the same library the program links.
foreach(name MainFormTest MainFormParamsTest)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp ${CMAKE_CURRENT_LIST_DIR}/MainFormFixture.h)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE vemora_forms vemora_test_support Qt6::Test)
  add_test(NAME forms_${name} COMMAND ${name})
  set_tests_properties(forms_${name} PROPERTIES LABELS forms)
endforeach()
