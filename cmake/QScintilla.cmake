# QScintilla installs its headers and library beside Qt's own (qmake puts them
# in Qt's header and library folders), so they are looked for where the Qt
# found says those are: /usr/include/<multiarch>/qt6 on Debian, the Qt
# folder itself on Windows. No architecture or distribution is named here.
find_path(QSCINTILLA_INCLUDE_DIR Qsci/qsciscintilla.h
  HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_HEADERS}"
  REQUIRED)
find_library(QSCINTILLA_LIBRARY NAMES qscintilla2_qt6
  HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBS}"
  REQUIRED)
# A Windows debug build links the library's debug variant, as Qt's own do.
find_library(QSCINTILLA_LIBRARY_DEBUG NAMES qscintilla2_qt6d
  HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBS}")

add_library(QScintilla::QScintilla UNKNOWN IMPORTED)
set_target_properties(QScintilla::QScintilla PROPERTIES
  IMPORTED_LOCATION "${QSCINTILLA_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${QSCINTILLA_INCLUDE_DIR}"
  INTERFACE_COMPILE_DEFINITIONS QSCINTILLA_DLL)
if(QSCINTILLA_LIBRARY_DEBUG)
  set_target_properties(QScintilla::QScintilla PROPERTIES
    IMPORTED_LOCATION_DEBUG "${QSCINTILLA_LIBRARY_DEBUG}")
endif()
target_link_libraries(QScintilla::QScintilla INTERFACE Qt6::Widgets)
