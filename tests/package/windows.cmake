# The Windows package (`make package-windows`): built once, then the
# installer and the zip each checked under Wine as a user meets them.
set(work ${CMAKE_CURRENT_BINARY_DIR}/windows-work)
add_test(NAME windows-package.Build
  COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target package)
set_tests_properties(windows-package.Build PROPERTIES
  LABELS windows-package TIMEOUT 600 FIXTURES_SETUP vemora_windows_package)
foreach(mode IN ITEMS installer zip)
  if(mode STREQUAL installer)
    set(file ${PROJECT_BINARY_DIR}/Vemora-${PROJECT_VERSION}-win64.exe)
  else()
    set(file ${PROJECT_BINARY_DIR}/Vemora-${PROJECT_VERSION}-win64.zip)
  endif()
  add_test(NAME windows-package.${mode}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows-package-test ${mode} ${file} ${work}/${mode})
  set_tests_properties(windows-package.${mode} PROPERTIES
    LABELS windows-package TIMEOUT 300 FIXTURES_REQUIRED vemora_windows_package)
endforeach()
