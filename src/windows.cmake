# The windows, built once as a library so the program, the window tests and
# the benchmarks link the same code. The About dialog (about.cmake) defines
# vemora_about; the main window (mainform.cmake) defines vemora_windows and
# the program.
include(about.cmake OPTIONAL)
include(mainform.cmake OPTIONAL)
