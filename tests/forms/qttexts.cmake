# Qt's own texts in the windows, on a system whose language is English.
add_executable(QtTextsTest ${CMAKE_CURRENT_LIST_DIR}/QtTextsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MainFormFixture.h)
set_target_properties(QtTextsTest PROPERTIES AUTOMOC ON)
target_link_libraries(QtTextsTest PRIVATE vemora_forms vemora_test_support Qt6::Test)
add_test(NAME forms_QtTextsTest COMMAND QtTextsTest)
# Its own settings folder, since Qt's file dialog brings back column widths
# that other programs stored.
set_tests_properties(forms_QtTextsTest PROPERTIES LABELS forms
  ENVIRONMENT "LANG=C.UTF-8;LC_ALL=C.UTF-8;LANGUAGE=;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/qttexts-settings")
