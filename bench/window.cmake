# The real main window driven offscreen or on an X server: the generate
# action, and the output box after a run; bench/window-bench runs it and
# prints the figures.
add_executable(vemora_window_bench
  ${CMAKE_CURRENT_LIST_DIR}/window_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/box_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lines_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reader_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowBench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowBench.h)
target_link_libraries(vemora_window_bench PRIVATE vemora_windows Qt6::Test)
# The reader that listens and asks in the reader case.
target_compile_definitions(vemora_window_bench PRIVATE VEMORA_BENCH_READER="${CMAKE_CURRENT_LIST_DIR}/screen-reader")
