# The result file writer on its own, and "保存结果" driven through the real
# save dialog. Both mount a small tmpfs where they may, for a full disk and a
# read-only folder; elsewhere those cases skip and say why. Mounting is
# Linux's own (sys/mount.h), so other systems build neither.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()
foreach(test SaveTextTest SaveTest)
  add_executable(${test} ${CMAKE_CURRENT_LIST_DIR}/${test}.cpp ${CMAKE_CURRENT_LIST_DIR}/ScratchMount.h)
  set_target_properties(${test} PROPERTIES AUTOMOC ON)
  target_link_libraries(${test} PRIVATE vemora_forms Qt6::Test)
  add_test(NAME forms_${test} COMMAND ${test})
  set_tests_properties(forms_${test} PROPERTIES LABELS forms)
endforeach()
target_link_libraries(SaveTest PRIVATE vemora_test_support)
