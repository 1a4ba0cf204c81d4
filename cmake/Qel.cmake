# Helpers shared by every folder's CMakeLists.txt.

# qel_standard_header(TARGET) — in the sanitizer tree, TARGET's sources are compiled against one
# precompiled header of the standard headers most of the program's sources include: parsing them
# was two fifths of a compile there. Only the ten most included: a larger header costs its loading
# in every source, also the many small ones that need little of it. The optimised tree compiles
# every source alone, so a source that leaves out a standard header it uses still fails its build
# (and `make release`'s). A target whose options differ from the tree's in a way the header
# depends on (platform/audio's -D_REENTRANT) would be refused it by the compiler: such a target
# sets DISABLE_PRECOMPILE_HEADERS.
function(qel_standard_header target)
    if(NOT QEL_SANITIZE OR QEL_FUZZ)
        return()
    endif()
    if(NOT TARGET qel_standard_header)
        set(source ${CMAKE_BINARY_DIR}/qel_standard_header.cpp)
        if(NOT EXISTS ${source})
            file(WRITE ${source} "")
        endif()
        add_library(qel_standard_header OBJECT ${source})
        target_precompile_headers(qel_standard_header PRIVATE
            <algorithm> <cstdint> <cstring> <functional> <map> <memory> <optional> <string> <string_view> <vector>)
    endif()
    target_precompile_headers(${target} REUSE_FROM qel_standard_header)
endfunction()

# qel_unity_build(TARGET) — in the sanitizer tree, TARGET's sources are compiled sixteen at a
# time, one source including them, as the test programs' are: past the precompiled header, most of
# a source's compile there is the project's headers, which the sources of one folder mostly share
# and a batch parses once. With it the tree's whole build took 1,440 processor-seconds instead of
# 2,100 (in batches of eight, on a busy machine), its libraries half their time. Sixteen rather
# than eight: the twelve largest libraries took 340 to 285 processor-seconds in batches of sixteen
# against 400 to 420 in batches of eight, in the same wall time at three jobs. The optimised tree
# and the fuzz build compile every source alone, for qel_standard_header's reason. The sources of
# one target therefore give the helpers of their anonymous namespaces, their static functions and
# their macros names no other source of the target uses (whichever batches they fall in as
# sources come and go).
set(QEL_UNITY_BATCH 16)
function(qel_unity_build target)
    if(NOT QEL_SANITIZE OR QEL_FUZZ)
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QEL_UNITY_BATCH})
    # A class whose member's type is in its source's anonymous namespace is then, to the compiler,
    # a class of an included file, which it warns of for headers only (as in the test programs).
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

# qel_add_library(NAME SOURCES...) — one static library per subsystem folder. Sources include
# each other as "framework/runtime/Value.h" and so on, relative to the repository root.
function(qel_add_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    qel_standard_header(${name})
    qel_unity_build(${name})
endfunction()

# qel_add_class_library(NAME SOURCES...) — the library of a folder whose classes register
# themselves (QEL_REGISTER_CLASS, framework/runtime/ClassList.h). Such a class is reached through
# the class registry alone, so no program refers to its object file, and the linker would leave
# the file, and the registration, out of the program. So every program that links NAME takes the
# whole archive: each registration the folder's sources hold is in the program, however its line
# is laid out, from the first build that compiles it (no configure run needed). The archive is
# NAME_archive, which the folder gives its own link libraries and include folders; every other
# target links NAME. Only the folders of such classes are made so (the controls, the rich text,
# the almanac's screens and dialogs), which the program takes nearly whole anyway.
function(qel_add_class_library name)
    qel_add_library(${name}_archive ${ARGN})
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_archive>")
endfunction()

# The one precompiled GoogleTest header of the tree's test programs: a target that compiles
# nothing else, with the options and definitions every test program has (a program whose options
# differed would not take it, and would parse the headers itself). Made with the first program.
function(qel_test_header_target)
    if(TARGET qel_test_header)
        return()
    endif()
    set(source ${CMAKE_BINARY_DIR}/qel_test_header.cpp)
    if(NOT EXISTS ${source})
        file(WRITE ${source} "")
    endif()
    add_library(qel_test_header OBJECT ${source})
    target_link_libraries(qel_test_header PRIVATE GTest::gtest)
    target_compile_definitions(qel_test_header PRIVATE QEL_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
                                                       QEL_BUILD_DIR="${CMAKE_BINARY_DIR}"
                                                       QEL_DISK_ROOT="${QEL_DISK_ROOT}")
    target_compile_options(qel_test_header PRIVATE -O0)
    target_precompile_headers(qel_test_header PRIVATE <gtest/gtest.h>)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/GTestSuites.cmake)

# qel_add_tests(NAME SOURCES... LIBS libs...) — a GoogleTest program whose tests CTest runs a
# suite at a time (so `ctest -j` spreads them over the cores). Tests find their fixtures through
# the QEL_TEST_DATA macro (tests/data), the build's programs below QEL_BUILD_DIR and the sample
# disks (disk/, showcase/, galeria/) below QEL_DISK_ROOT.
function(qel_add_tests name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE QEL_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
                                               QEL_BUILD_DIR="${CMAKE_BINARY_DIR}"
                                               QEL_DISK_ROOT="${QEL_DISK_ROOT}")
    # The test code itself is not what the tests measure: built without optimisation and against
    # one precompiled GoogleTest header for every test program of the tree, it compiles in a
    # fraction of the time, while the libraries under test keep the tree's own flags.
    target_compile_options(${name} PRIVATE -O0)
    # Its files are compiled sixteen at a time, one source including them: most of a test file's
    # compile is the headers every test file includes, parsed then once for sixteen. Each file's
    # helpers in its anonymous namespace therefore have names no other test file of the program
    # uses (helpers that several files need live in tests/support). A file's fixture in its
    # anonymous namespace is then, to the compiler, a type of an included file that its tests'
    # classes derive from, which it warns of for headers only.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    qel_test_header_target()
    target_precompile_headers(${name} REUSE_FROM qel_test_header)
    # CTest starts the program once per suite: a fixed-address program starts without relocating
    # itself, a good part of a start at this size.
    target_link_options(${name} PRIVATE -no-pie)
    # A start of a sanitizer tree's program costs 0.1 to 0.15 s of processor (the address
    # sanitizer's start, the leak check at the exit, the loading of the libraries), more than most
    # cases take: runtime_tests' 190 cases took 31 s of processor each in a process of its own, 9.5
    # s a suite in a process. So CTest runs each suite in one process (cmake/GTestSuites.cmake),
    # asking the program for its cases as a run starts once it was built again, under a runner
    # (tests/runner) that fails a test unless each of its cases ran and passed; a suite that fails
    # names its failed cases in its output (scripts/failed-tests). A case still runs alone when
    # tests/ctest-costs.txt names it, a long case which CTest then starts first.
    # A tree has some 400 tests instead of 1,430; the tests of runtime_tests, ui_tests and
    # recdb_tests took 180 s of processor instead of 376 in the sanitizer tree, 52 instead of 117
    # in the optimised one (on a loaded machine, which makes every figure larger).
    # The optimised tree also runs each program whole, its cases shuffled (whole.<program>): no
    # case may count on what another case of its program left behind, nor on running first.
    # Once, in the optimised tree: what one case leaves to another is the same in both trees,
    # and the sanitizer tree's run of app_tests alone would take minutes more.
    set(whole)
    if(NOT QEL_SANITIZE)
        set(whole WHOLE whole.${name})
    endif()
    qel_discover_test_suites(${name} RUNNER $<TARGET_FILE:qel_suite_run>
                             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60
                             ALONE_LISTS ${PROJECT_SOURCE_DIR}/tests/ctest-costs.txt ${whole})
    add_dependencies(${name} qel_suite_run)
endfunction()

# qel_add_benchmark(NAME SOURCES... LIBS libs...) — a Google Benchmark program run by `make bench`.
function(qel_add_benchmark name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${name} ${B_SOURCES} ${B_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
    # Every benchmark includes the shared goal lines (bench/GoalLine.h) from the source tree's
    # root, also one that links none of the project's libraries (window_bench).
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# qel_add_fuzzer(NAME SOURCES... LIBS libs... CORPUS dir) — a libFuzzer harness defining
# LLVMFuzzerTestOneInput. With QEL_FUZZ (clang) it builds the fuzzer itself, and a test that runs
# it over its corpus; in every other
# build it builds a replay program that CTest runs over each file of the seed corpus, so the
# corpus (and every crasher kept in it) is a regression test under the sanitizers. Either run
# fails when it leaves a file behind (fuzz/leaves-nothing).
function(qel_add_fuzzer name)
    cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
    if(QEL_FUZZ)
        add_executable(${name} ${F_SOURCES} ${F_UNPARSED_ARGUMENTS})
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
        target_link_libraries(${name} PRIVATE ${F_LIBS} -fsanitize=fuzzer)
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
        # `make fuzz` builds the harnesses alone (target fuzzers) and runs each once over its
        # seed corpus (-runs=0: every seed, no new input), so a harness that cannot start shows.
        if(NOT TARGET fuzzers)
            add_custom_target(fuzzers)
        endif()
        add_dependencies(fuzzers ${name})
        add_test(NAME fuzz_run.${name}
                 COMMAND ${PROJECT_SOURCE_DIR}/fuzz/leaves-nothing $<TARGET_FILE:${name}> -runs=0 ${F_CORPUS})
    elseif(QEL_BUILD_TESTS)
        # The replay's main, the same for every harness, is compiled once for all of them.
        if(NOT TARGET qel_fuzz_replay_main)
            add_library(qel_fuzz_replay_main OBJECT ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
        endif()
        add_executable(${name}_replay ${F_SOURCES} ${F_UNPARSED_ARGUMENTS})
        target_link_libraries(${name}_replay PRIVATE ${F_LIBS} qel_fuzz_replay_main)
        qel_unity_build(${name}_replay)
        set_target_properties(${name}_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
        add_test(NAME fuzz_replay.${name}
                 COMMAND ${PROJECT_SOURCE_DIR}/fuzz/leaves-nothing $<TARGET_FILE:${name}_replay> ${F_CORPUS})
    endif()
endfunction()

# qel_add_test_folder(PREFIX LIBS libs...) — every *Test.cpp of the calling folder goes into one
# test program, PREFIX_tests. A program per folder rather than per file: each program is linked
# against the folder's libraries (under the sanitizers, the slowest step of a build), so one link
# per folder keeps the test build a fraction of the program's. CTest still lists and runs every
# case by its own name, each in a process of its own.
function(qel_add_test_folder prefix)
    cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
    file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
    qel_add_tests(${prefix}_tests SOURCES ${test_sources} LIBS ${T_LIBS})
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/QelIndex.cmake)
