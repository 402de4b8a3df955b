# Throughput of the expansion engine alone, with a sink that only keeps the
# output's size, so the figure is the engine's own cost per command.
add_executable(vemora_engine_bench ${CMAKE_CURRENT_LIST_DIR}/engine_bench.cpp)
target_link_libraries(vemora_engine_bench PRIVATE vemora_expand benchmark::benchmark)

# Whether it obeys the library's output flags (--benchmark_format,
# --benchmark_out) and still prints its ratios; no timing is judged.
if(BUILD_TESTING)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME bench.engine_flags
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/engine_bench_flags_test.py
            $<TARGET_FILE:vemora_engine_bench>)
  set_tests_properties(bench.engine_flags PROPERTIES LABELS bench TIMEOUT 300
    ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
endif()
