# Memory through a long day: the program run headless on the almanac's disk, short and long (a
# database search refined again and again, an entry printed again and again, a long fed script),
# the long run's peak resident memory against the short one's.
qel_add_benchmark(memory_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/MemoryBench.cpp)
target_compile_definitions(memory_bench PRIVATE QEL_MEMORY_BENCH_PROGRAM="$<TARGET_FILE:velarim>"
                                                QEL_MEMORY_BENCH_DISK="${QEL_ALMANAC_DIR}")
add_dependencies(memory_bench velarim almanac_disk)
