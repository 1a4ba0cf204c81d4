# Typing and pasting into a one-line text field at three lengths of its text: the cost per
# character against that at the shortest, where linear time is 1.
qel_add_benchmark(textfield_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextFieldBench.cpp LIBS qel_ui)
