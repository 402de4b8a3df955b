# The result file writer on its own, and "保存结果" driven through the real
# save dialog. Both mount a small tmpfs where they may, for a full disk and a
# read-only folder; elsewhere those cases skip and say why. Mounting is
# Linux's own (ScratchMountLinux.cpp), and so is watching what the save
# dialog reads (FolderReadsLinux.cpp). The writer's own test also changes
# users and file modes, which are POSIX's, so only the window's test is
# built for Windows.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(scratch_mount ${CMAKE_CURRENT_LIST_DIR}/ScratchMountLinux.cpp)
  set(folder_reads ${CMAKE_CURRENT_LIST_DIR}/FolderReadsLinux.cpp)
  set(save_tests SaveTextTest SaveTest)
else()
  set(scratch_mount ${CMAKE_CURRENT_LIST_DIR}/ScratchMountOther.cpp)
  set(folder_reads ${CMAKE_CURRENT_LIST_DIR}/FolderReadsOther.cpp)
  set(save_tests SaveTest)
endif()
foreach(test IN LISTS save_tests)
  add_executable(${test} ${CMAKE_CURRENT_LIST_DIR}/${test}.cpp ${CMAKE_CURRENT_LIST_DIR}/ScratchMount.h
    ${scratch_mount})
  set_target_properties(${test} PROPERTIES AUTOMOC ON)
  target_link_libraries(${test} PRIVATE vemora_forms Qt6::Test)
  add_test(NAME forms_${test} COMMAND ${test})
  set_tests_properties(forms_${test} PROPERTIES LABELS forms)
endforeach()
target_sources(SaveTest PRIVATE ${CMAKE_CURRENT_LIST_DIR}/FolderReads.h ${folder_reads})
target_link_libraries(SaveTest PRIVATE vemora_test_support)
