# The main window as a library (the program and the window tests link the
# same code), and the program itself.
file(GLOB mainform_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/MainFrm*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFrm*.h)
add_library(vemora_windows STATIC ${mainform_sources} ${CMAKE_CURRENT_LIST_DIR}/MainFrm.ui)
target_sources(vemora_windows PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SaveText.cpp ${CMAKE_CURRENT_LIST_DIR}/SaveText.h)
target_sources(vemora_windows PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SavedBytes.cpp ${CMAKE_CURRENT_LIST_DIR}/SavedBytes.h)
set_target_properties(vemora_windows PROPERTIES AUTOMOC ON AUTOUIC ON)
target_include_directories(vemora_windows PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vemora_windows PUBLIC vemora_platform vemora_expand vemora_system vemora_about Qt6::Widgets)

add_executable(vemora WIN32 ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
if(WIN32)
  # The icon of the program file itself.
  target_sources(vemora PRIVATE ${CMAKE_CURRENT_LIST_DIR}/resources/vemora.rc)
endif()
target_link_libraries(vemora PRIVATE vemora_windows)
