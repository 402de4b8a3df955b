# The main window's generate action, driven offscreen; bench/window-bench
# runs it and prints the figures.
add_executable(vemora_window_bench ${CMAKE_CURRENT_LIST_DIR}/window_bench.cpp)
target_link_libraries(vemora_window_bench PRIVATE vemora_windows Qt6::Test)
