# The readers of the user's own files (the agenda, the saved searches, the marks, the tours, the
# saved games, the preferences), as the program calls them, over a user folder of the harness's.
qel_add_fuzzer(user_files_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/UserFilesFuzzer.cpp LIBS qel_velarim
               CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/user_files)
