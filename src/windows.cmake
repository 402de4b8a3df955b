# The windows, built once as a library so the program, the window tests and
# the benchmarks link the same code.
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTOUIC ON)
set(CMAKE_AUTORCC ON)
