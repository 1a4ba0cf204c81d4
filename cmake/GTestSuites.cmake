# The CTest tests of a GoogleTest program: one test per suite, which runs the suite's cases in
# one process, and one test per case for the cases that must run alone. Included by
# cmake/Qel.cmake (qel_discover_test_suites, when the tree is configured) and by the file CTest
# includes before a run (qel_write_test_suites, which asks the built program for its cases).
#
# A case runs alone when a list names it (first field of a line; the CTest cost file's format, or
# a name and the reason it runs alone), or when it is disabled. It is then its own test, named
# SUITE.CASE as a value-parameterised case's name shows its value. A suite test is named by the
# suite, and runs SUITE.* less its cases that run alone. A suite left with one case is that case's
# own test instead: the same one process. A disabled case's test is disabled: CTest shows it "Not
# Run (Disabled)".
#
# Every test runs under the runner (tests/runner), given the names of the test's cases: the test
# passes only when GoogleTest's report says that each of them ran and passed or skipped, and the
# cases after one that ended its process (a crash, an abort, an exit) run in a new process, so
# that each fault of a run is named. A test is skipped when the runner says so by its status
# (SKIP_RETURN_CODE), which it does when every case of the test skipped, never for a test with a
# fault: a pattern over the output would also match a line a case printed.
#
# A program may also have a test that runs it whole, every case that is not disabled in one
# process, in an order shuffled from a seed of GoogleTest's own that its output names ("Note:
# Randomizing tests' orders with a seed of N"; --gtest_random_seed=N runs that order again): a
# case that fails after others, or makes others fail after it, is found there, which the suites'
# tests, each in a process of its own, do not show. It runs under the runner too, so that a crash
# names its case and the cases after it still run.

# CTest reads this file with no project's policies; include() keeps this setting to the file.
cmake_policy(VERSION 3.20)

set(qel_gtest_suites_script ${CMAKE_CURRENT_LIST_FILE})
# The runner's status for a test whose every case skipped (tests/runner/SuiteRun.cpp).
set(qel_skipped_status 77)

# qel_discover_test_suites(PROGRAM RUNNER path WORKING_DIRECTORY dir DISCOVERY_TIMEOUT seconds
#                          ALONE_LISTS files... [WHOLE name [WHOLE_ONLY]]) — asks PROGRAM for its
# cases each time CTest runs after the program was built again, the lists changed or the tree was
# configured again. Each test's command is RUNNER (tests/runner), given the test's cases, then the
# program's command. WHOLE adds the test of that name that runs the program whole and shuffled;
# with WHOLE_ONLY it is the program's only test.
function(qel_discover_test_suites program)
    cmake_parse_arguments(D "WHOLE_ONLY" "RUNNER;WORKING_DIRECTORY;DISCOVERY_TIMEOUT;WHOLE" "ALONE_LISTS" ${ARGN})
    set(base ${CMAKE_CURRENT_BINARY_DIR}/${program})
    set(tests_file ${base}_suites.cmake)
    set(include_file ${base}_suites_include.cmake)
    set(path $<TARGET_FILE:${program}>)
    set(stale "NOT EXISTS \"${tests_file}\"")
    foreach(older IN ITEMS "${path}" "\${CMAKE_CURRENT_LIST_FILE}" ${qel_gtest_suites_script} ${D_ALONE_LISTS})
        string(APPEND stale "\n       OR NOT \"${tests_file}\" IS_NEWER_THAN \"${older}\"")
    endforeach()
    list(TRANSFORM D_ALONE_LISTS PREPEND "\"")
    list(TRANSFORM D_ALONE_LISTS APPEND "\"")
    list(JOIN D_ALONE_LISTS " " lists)
    string(JOIN "\n" content
        "if(EXISTS [==[${path}]==])"
        "    if(${stale})"
        "        include([==[${qel_gtest_suites_script}]==])"
        "        qel_write_test_suites(PROGRAM [==[${path}]==] RUNNER [==[${D_RUNNER}]==] OUTPUT [==[${tests_file}]==]"
        "            WORKING_DIRECTORY [==[${D_WORKING_DIRECTORY}]==] DISCOVERY_TIMEOUT ${D_DISCOVERY_TIMEOUT}"
        "            WHOLE [==[${D_WHOLE}]==] WHOLE_ONLY ${D_WHOLE_ONLY} ALONE_LISTS ${lists})"
        "    endif()"
        "    include([==[${tests_file}]==])"
        "else()"
        "    add_test(${program}_NOT_BUILT ${program}_NOT_BUILT)"
        "endif()"
        "")
    file(GENERATE OUTPUT ${include_file} CONTENT "${content}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# A CMake bracket argument holding TEXT (with its placeholders put back), with as many '=' as TEXT
# needs to hold no closing bracket.
function(qel_bracket_argument text out)
    string(REPLACE "@qel_open@" "[" text "${text}")
    string(REPLACE "@qel_close@" "]" text "${text}")
    string(REPLACE "@qel_semicolon@" ";" text "${text}")
    set(equals "=")
    while(text MATCHES "]${equals}]")
        string(APPEND equals "=")
    endwhile()
    set(${out} "[${equals}[${text}]${equals}]" PARENT_SCOPE)
endfunction()

# Sets COMMAND, in qel_write_test_suites, to the arguments of the add_test call of a test that
# runs CASES... (full GoogleTest names), which FILTER selects: its S_RUNNER given the cases, then
# its S_PROGRAM. A FILTER of "" is the whole program, shuffled, its disabled cases left out.
function(qel_suite_command filter)
    set(command "[==[${S_RUNNER}]==]")
    foreach(case IN LISTS ARGN)
        qel_bracket_argument("${case}" argument)
        string(APPEND command " ${argument}")
    endforeach()
    if(filter STREQUAL "")
        string(APPEND command " -- [==[${S_PROGRAM}]==] --gtest_shuffle")
    else()
        qel_bracket_argument("--gtest_filter=${filter}" filter)
        string(APPEND command " -- [==[${S_PROGRAM}]==] ${filter} --gtest_also_run_disabled_tests")
    endif()
    set(command "${command}" PARENT_SCOPE)
endfunction()

# Writes OUTPUT, the add_test calls for PROGRAM's cases. Square brackets and semicolons in the
# program's listing (a parameter's value may hold them) are kept out of CMake's lists as
# placeholders while the listing is read, and put back in what is written.
function(qel_write_test_suites)
    cmake_parse_arguments(S "" "PROGRAM;RUNNER;OUTPUT;WORKING_DIRECTORY;DISCOVERY_TIMEOUT;WHOLE;WHOLE_ONLY"
                          "ALONE_LISTS" ${ARGN})
    execute_process(COMMAND ${S_PROGRAM} --gtest_list_tests
                    WORKING_DIRECTORY ${S_WORKING_DIRECTORY}
                    TIMEOUT ${S_DISCOVERY_TIMEOUT}
                    OUTPUT_VARIABLE listing
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        string(REPLACE "\n" "\n    " listing "${listing}")
        message(FATAL_ERROR "Listing the cases of ${S_PROGRAM} failed (${status}):\n    ${listing}")
    endif()

    set(alone)
    foreach(list IN LISTS S_ALONE_LISTS)
        if(EXISTS ${list})
            file(STRINGS ${list} lines REGEX "^[^# \t]")
            foreach(line IN LISTS lines)
                string(REGEX REPLACE "[ \t].*" "" name "${line}")
                string(REPLACE "[" "@qel_open@" name "${name}")
                string(REPLACE "]" "@qel_close@" name "${name}")
                list(APPEND alone "${name}")
            endforeach()
        endif()
    endforeach()

    string(REPLACE "[" "@qel_open@" listing "${listing}")
    string(REPLACE "]" "@qel_close@" listing "${listing}")
    string(REPLACE ";" "@qel_semicolon@" listing "${listing}")
    string(REGEX MATCHALL "[^\n]+" lines "${listing}")

    set(script "")
    set(suites "")
    set(suite "")
    set(whole "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^Running main\\(\\)")
            continue()
        elseif(NOT line MATCHES "^  ")
            # "Suite." or, for a typed suite, "Suite/0.  # TypeParam = int".
            string(REGEX REPLACE "\\.( *#.*)?$" "" suite "${line}")
            list(APPEND suites "${suite}")
            set(grouped_${suite} "")
            set(apart_${suite} "")
            if(line MATCHES "# TypeParam = ")
                string(REGEX REPLACE "/.*" "" shown_suite "${line}")
                string(REGEX REPLACE ".*# TypeParam = " "" type "${line}")
                set(type "<${type}>")
            else()
                set(shown_suite "${suite}")
                set(type "")
            endif()
            string(REGEX REPLACE "^DISABLED_" "" shown_suite "${shown_suite}")
            continue()
        endif()
        # "  Case" or, for a value-parameterised case, "  Case/0  # GetParam() = 4".
        string(STRIP "${line}" case)
        if(case MATCHES "#")
            string(REGEX REPLACE "/[0-9]+[ #]+GetParam\\(\\) = " "/" shown_case "${case}")
        else()
            set(shown_case "${case}")
        endif()
        string(REGEX REPLACE "^DISABLED_" "" shown_case "${shown_case}")
        string(REGEX REPLACE " +#.*" "" case "${case}")
        set(name "${shown_suite}.${shown_case}${type}")
        set(disabled OFF)
        if(suite MATCHES "^DISABLED_" OR case MATCHES "^DISABLED_")
            set(disabled ON)
        else()
            list(APPEND whole "${suite}.${case}")
        endif()
        if(disabled OR "${name}" IN_LIST alone)
            list(APPEND apart_${suite} "${suite}.${case}")
            list(APPEND apart_names_${suite} "${name}")
            list(APPEND apart_disabled_${suite} ${disabled})
        else()
            list(APPEND grouped_${suite} "${suite}.${case}")
            list(APPEND grouped_names_${suite} "${name}")
        endif()
    endforeach()

    qel_bracket_argument("${S_WORKING_DIRECTORY}" directory)
    if(S_WHOLE AND whole)
        qel_bracket_argument("${S_WHOLE}" test)
        qel_suite_command("" ${whole})
        string(APPEND script
            "add_test(${test} ${command})\n"
            "set_tests_properties(${test} PROPERTIES WORKING_DIRECTORY ${directory}"
            " SKIP_RETURN_CODE ${qel_skipped_status})\n")
    endif()
    if(S_WHOLE_ONLY)
        set(suites "")
    endif()
    foreach(suite IN LISTS suites)
        set(singles ${apart_${suite}})
        set(names ${apart_names_${suite}})
        set(disabled ${apart_disabled_${suite}})
        list(LENGTH grouped_${suite} grouped)
        if(grouped EQUAL 1)
            list(APPEND singles ${grouped_${suite}})
            list(APPEND names ${grouped_names_${suite}})
            list(APPEND disabled OFF)
        elseif(grouped GREATER 1)
            set(filter "${suite}.*")
            if(apart_${suite})
                list(JOIN apart_${suite} ":" apart)
                string(APPEND filter "-${apart}")
            endif()
            qel_bracket_argument("${suite}" test)
            qel_suite_command("${filter}" ${grouped_${suite}})
            string(APPEND script
                "add_test(${test} ${command})\n"
                "set_tests_properties(${test} PROPERTIES WORKING_DIRECTORY ${directory}"
                " SKIP_RETURN_CODE ${qel_skipped_status})\n")
        endif()
        # A loop variable named as one of if()'s constants (off, on, no, yes) would read as it.
        foreach(case name case_disabled IN ZIP_LISTS singles names disabled)
            qel_bracket_argument("${name}" test)
            qel_suite_command("${case}" "${case}")
            string(APPEND script
                "add_test(${test} ${command})\n"
                "set_tests_properties(${test} PROPERTIES WORKING_DIRECTORY ${directory}"
                " SKIP_RETURN_CODE ${qel_skipped_status})\n")
            if(case_disabled)
                string(APPEND script "set_tests_properties(${test} PROPERTIES DISABLED TRUE)\n")
            endif()
        endforeach()
    endforeach()

    file(WRITE ${S_OUTPUT} "${script}")
endfunction()
