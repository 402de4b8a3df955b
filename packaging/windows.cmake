# The Windows package: an NSIS installer (into Program Files, with a
# Start-menu entry and an uninstaller) and a portable zip, made by CPack from
# one install tree: the two programs, the Qt and QScintilla DLLs, the windows
# platform and style plugins, Qt's Chinese catalogues, the compiler's runtime
# DLLs and the licences. qt.conf points Qt at the folder it is in.
set(qt ${VEMORA_WINDOWS_QT})
install(TARGETS vemora vemora-gen RUNTIME DESTINATION .)
install(FILES ${qt}/bin/Qt6Core.dll ${qt}/bin/Qt6Gui.dll ${qt}/bin/Qt6Widgets.dll
  ${qt}/bin/qscintilla2_qt6.dll DESTINATION .)
install(FILES ${qt}/plugins/platforms/qwindows.dll DESTINATION plugins/platforms)
install(FILES ${qt}/plugins/styles/qwindowsvistastyle.dll DESTINATION plugins/styles)
install(FILES ${qt}/translations/qtbase_zh_CN.qm DESTINATION translations)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/qt.conf "[Paths]\nPrefix=.\n")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/qt.conf DESTINATION .)
# The runtime the programs and Qt share, from the compiler that built both.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "The compiler's ${dll} is not found (${path})")
  endif()
  install(FILES ${path} DESTINATION .)
endforeach()
# Stripped once installed: the compiler's libstdc++ DLL alone carries 20 MB
# of symbols, Qt's DLLs a third of their size.
set(shipped_dlls Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll qscintilla2_qt6.dll libstdc++-6.dll
  libgcc_s_seh-1.dll libwinpthread-1.dll plugins/platforms/qwindows.dll
  plugins/styles/qwindowsvistastyle.dll)
install(CODE "
  foreach(dll ${shipped_dlls})
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${dll}\" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()")
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${qt}/Qt-LICENSE-LGPL-3.0.txt ${qt}/QScintilla-LICENSE DESTINATION licences)
# The compiler's runtime: GCC's libraries under its runtime exception, and
# winpthreads, as Debian states them.
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright DESTINATION licences
  RENAME GCC-runtime-copyright.txt)
install(FILES /usr/share/doc/mingw-w64-x86-64-dev/copyright DESTINATION licences
  RENAME mingw-w64-copyright.txt)
# Where the source of every bundled library is: the Debian source packages
# the Windows Qt was built from, unchanged but for what scripts/windows-qt
# leaves out.
file(READ ${qt}/SOURCES bundled_sources)
string(STRIP "${bundled_sources}" bundled_sources)
string(REPLACE " " "\r\n  " bundled_sources "${bundled_sources}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/SOURCES.txt
  "The Qt, QScintilla and compiler runtime DLLs beside vemora.exe are built from\r\n"
  "these Debian packages, whose sources apt-get source NAME brings on Debian 12:\r\n  "
  "${bundled_sources}\r\n"
  "Vemora's own source, with scripts/windows-qt that builds the libraries, comes\r\n"
  "with the program's repository.\r\n")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/SOURCES.txt DESTINATION licences)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Vemora)
set(CPACK_PACKAGE_VENDOR "Brixel Corporation")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Many command lines from one template")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Vemora)
set(CPACK_PACKAGE_FILE_NAME Vemora-${PROJECT_VERSION}-win64)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# The Start-menu entry, named as the window's title.
set(CPACK_PACKAGE_EXECUTABLES vemora "Vemora")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME vemora.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/src/resources/vemora.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/src/resources/vemora.ico)
set(CPACK_NSIS_DISPLAY_NAME "Vemora ${PROJECT_VERSION}")
set(CPACK_NSIS_PACKAGE_NAME "Vemora ${PROJECT_VERSION}")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_STRIP_FILES ON)
# A 64-bit installer like the program it installs (NSIS builds 32-bit ones
# unless told): it runs wherever the program runs, and under a 64-bit-only
# Wine.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_EXECUTABLE makensis)
include(CPack)
