# The main window as a library: the program and the window tests link the
# same code.
file(GLOB mainform_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/MainFrm*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFrm*.h)
add_library(vemora_forms STATIC ${mainform_sources} ${CMAKE_CURRENT_LIST_DIR}/MainFrm.ui)
target_sources(vemora_forms PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SaveText.cpp ${CMAKE_CURRENT_LIST_DIR}/SaveText.h)
target_sources(vemora_forms PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SavedBytes.cpp ${CMAKE_CURRENT_LIST_DIR}/SavedBytes.h)
set_target_properties(vemora_forms PROPERTIES AUTOMOC ON AUTOUIC ON)
target_include_directories(vemora_forms PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(vemora_forms PUBLIC vemora_controls vemora_expand vemora_system vemora_about Qt6::Widgets)
