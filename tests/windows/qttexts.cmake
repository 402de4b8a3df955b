# Qt's own texts in the windows, on a system whose language is English.
add_executable(test_qttexts ${CMAKE_CURRENT_LIST_DIR}/test_qttexts.cpp ${CMAKE_CURRENT_LIST_DIR}/MainFormFixture.h)
set_target_properties(test_qttexts PROPERTIES AUTOMOC ON)
target_link_libraries(test_qttexts PRIVATE vemora_windows vemora_test_support Qt6::Test)
add_test(NAME windows_test_qttexts COMMAND test_qttexts)
# Its own settings folder, since Qt's file dialog brings back column widths
# that other programs stored.
set_tests_properties(windows_test_qttexts PROPERTIES LABELS windows
  ENVIRONMENT "LANG=C.UTF-8;LC_ALL=C.UTF-8;LANGUAGE=;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/qttexts-settings")
