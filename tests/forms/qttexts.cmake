# Qt's own texts in the windows, on a system whose language is English; under
# Wine, on the Chinese system scripts/wine-run makes (it sets LC_ALL itself).
if(WIN32)
  set(system_lc_all zh_CN.UTF-8)
else()
  set(system_lc_all C.UTF-8)
endif()
add_executable(QtTextsTest ${CMAKE_CURRENT_LIST_DIR}/QtTextsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MainFormFixture.h)
set_target_properties(QtTextsTest PROPERTIES AUTOMOC ON)
target_link_libraries(QtTextsTest PRIVATE vemora_forms vemora_test_support Qt6::Test)
target_compile_definitions(QtTextsTest PRIVATE VEMORA_SYSTEM_LC_ALL="${system_lc_all}")
add_test(NAME forms_QtTextsTest COMMAND QtTextsTest)
# Its own settings folder, since Qt's file dialog brings back column widths
# that other programs stored.
set_tests_properties(forms_QtTextsTest PROPERTIES LABELS forms
  ENVIRONMENT "LANG=C.UTF-8;LC_ALL=C.UTF-8;LANGUAGE=;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/qttexts-settings")
# It opens context menus, which ask the clipboard (see tests/controls).
set_tests_properties(forms_QtTextsTest PROPERTIES RESOURCE_LOCK clipboard)
