# The windows, built once as a library so the program, the window tests and
# the benchmarks link the same code. The About dialog (about.cmake) defines
# vemora_about; the main window (mainform.cmake) defines vemora_windows and
# the program.
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTOUIC ON)
set(CMAKE_AUTORCC ON)
include(about.cmake)
include(mainform.cmake)
