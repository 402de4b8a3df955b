# The names and roles a screen reader gets for every control of the windows.
# It runs beside a D-Bus accessibility bus (AT-SPI), which is Linux's.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()
add_executable(AccessibilityTest ${CMAKE_CURRENT_LIST_DIR}/AccessibilityTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MainFormFixture.h)
set_target_properties(AccessibilityTest PROPERTIES AUTOMOC ON)
target_link_libraries(AccessibilityTest PRIVATE vemora_forms vemora_test_support Qt6::Test)
# On xcb the test runs beside an accessibility bus, so the progress bar's
# news reach it as they would a screen reader.
add_test(NAME forms_AccessibilityTest
  COMMAND ${PROJECT_SOURCE_DIR}/tests/support/with-screen-reader-bus $<TARGET_FILE:AccessibilityTest>)
set_tests_properties(forms_AccessibilityTest PROPERTIES LABELS forms)
