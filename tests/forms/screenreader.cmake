# The window read over the accessibility bus as a screen reader reads it.
# AT-SPI is Linux's; the test skips itself where the bridge or pyatspi is not
# at hand.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()
add_executable(ScreenReaderTest ${CMAKE_CURRENT_LIST_DIR}/ScreenReaderTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MainFormFixture.h)
set_target_properties(ScreenReaderTest PROPERTIES AUTOMOC ON)
target_compile_definitions(ScreenReaderTest PRIVATE VEMORA_SCREEN_READER="${PROJECT_SOURCE_DIR}/tests/support/screen-reader")
target_link_libraries(ScreenReaderTest PRIVATE vemora_forms vemora_test_support Qt6::Test)
add_test(NAME forms_ScreenReaderTest
  COMMAND ${PROJECT_SOURCE_DIR}/tests/support/with-screen-reader-bus $<TARGET_FILE:ScreenReaderTest>)
set_tests_properties(forms_ScreenReaderTest PROPERTIES LABELS forms)
