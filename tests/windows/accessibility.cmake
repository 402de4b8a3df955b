# The names and roles a screen reader gets for every control of the windows.
# It runs beside a D-Bus accessibility bus (AT-SPI), which is Linux's.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()
add_executable(test_accessibility ${CMAKE_CURRENT_LIST_DIR}/test_accessibility.cpp ${CMAKE_CURRENT_LIST_DIR}/MainFormFixture.h)
set_target_properties(test_accessibility PROPERTIES AUTOMOC ON)
target_link_libraries(test_accessibility PRIVATE vemora_windows vemora_test_support Qt6::Test)
# On xcb the test runs beside an accessibility bus, so the progress bar's
# news reach it as they would a screen reader.
add_test(NAME windows_test_accessibility
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/with-screen-reader-bus $<TARGET_FILE:test_accessibility>)
set_tests_properties(windows_test_accessibility PROPERTIES LABELS windows)
