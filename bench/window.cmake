# The almanac in a real window on an X server of the benchmark's own (Xvfb): launch to first
# frame, and a click to the first and last changed frames, read back from the server. Two builds
# side by side with --vs.
find_package(X11 REQUIRED)
qel_add_benchmark(window_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowBench.cpp LIBS X11::X11 X11::Xtst)
target_compile_definitions(window_bench PRIVATE QEL_WINDOW_BENCH_PROGRAM="$<TARGET_FILE:velarim>"
                                                QEL_WINDOW_BENCH_DISK="${QEL_ALMANAC_DIR}")
add_dependencies(window_bench velarim almanac_disk)
