# The About dialog and the program's icon, as a library the program and the
# window tests link.
add_library(vemora_about STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AboutFrm.h
  ${CMAKE_CURRENT_LIST_DIR}/AboutFrm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AboutFrm.ui
  ${CMAKE_CURRENT_LIST_DIR}/AboutSettings.h)
set_target_properties(vemora_about PROPERTIES AUTOMOC ON AUTOUIC ON)
target_include_directories(vemora_about PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(vemora_about PUBLIC vemora_controls Qt6::Widgets)
# Added as object files linked into whoever links vemora_about, so the icon
# is registered even though the library is static.
qt_add_resources(vemora_about icons
  PREFIX /icons
  BASE ${PROJECT_SOURCE_DIR}/src/resources
  FILES ${PROJECT_SOURCE_DIR}/src/resources/vemora.png)
