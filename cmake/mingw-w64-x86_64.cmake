# Windows x64 programs from Debian's MinGW-w64 cross compiler
# (g++-mingw-w64-x86-64), with the Windows Qt that scripts/windows-qt builds
# from Debian's sources. Tests run under Wine through scripts/wine-run.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
# The POSIX thread model: GoogleTest needs std::mutex, which GCC 12's win32
# model lacks.
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

# The Windows Qt, from the folder scripts/windows-qt keeps it in (asked of
# the script, so the cache's place is decided in one spot). Its tools (moc,
# uic, rcc) are the host's Qt of the same version.
if(NOT VEMORA_WINDOWS_QT)
  execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows-qt --path
    OUTPUT_VARIABLE VEMORA_WINDOWS_QT OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(VEMORA_WINDOWS_QT ${VEMORA_WINDOWS_QT} CACHE PATH "The Windows Qt and QScintilla (scripts/windows-qt)")
endif()
set(QT_HOST_PATH /usr CACHE PATH "The host's Qt, whose tools build for the Windows Qt")

set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${VEMORA_WINDOWS_QT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The compiler's runtime (libstdc++, libgcc, winpthread) is linked as DLLs,
# the same ones the Qt DLLs use: one C++ runtime in the process, so memory
# and exceptions may cross between the program and Qt. The package ships the
# DLLs beside the programs; scripts/wine-run finds them for the tests.

set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run")
