# Throughput of the expansion engine alone, with a sink that only keeps the
# output's size, so the figure is the engine's own cost per command.
add_executable(vemora_engine_bench ${CMAKE_CURRENT_LIST_DIR}/engine_bench.cpp)
target_link_libraries(vemora_engine_bench PRIVATE vemora_expand benchmark::benchmark)
