# The list of screens (content/almanac/screens.txt) has three readers: the build's
# (cmake/ScreenList.cmake), the disk builder's (diskbuild global reads the infographic pages from
# it) and the Python tools' (tools/screen_list.py). They must take the same rows from a list that
# uses every liberty the format allows, and refuse each malformed row naming the file and the line.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/ExpectRun.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(print_list ${CMAKE_CURRENT_LIST_DIR}/PrintScreenList.cmake)
set(screen_list ${SOURCE_DIR}/tools/screen_list.py)
# A globals table without "ValidInfos", which diskbuild then fills from the list.
file(WRITE ${WORK}/global.tbl "(table (\"Fade\" 1))\n")

# Comments (one indented), blank lines and a line of blanks, tabs between words, words indented
# and followed by blanks, lines ending in "\r\n", a "named" row, and a last line without an end.
set(good ${WORK}/good.txt)
file(WRITE ${good} "# the screens\n\n   \t \n\t# an indented comment\nMainForm MainForm MainForm shell\n"
                   "PopUpMenu\tPopUpMenu  PopUpMnu shell named\r\nMapaCafe InfosForm MapaCafe atlas\r\n"
                   "  Chuvas InfosForm Chuvas verbetes   \nLast Other LastF shell")
string(CONCAT rows "MainForm MainForm MainForm shell -\nPopUpMenu PopUpMenu PopUpMnu shell named\n"
                   "MapaCafe InfosForm MapaCafe atlas -\nChuvas InfosForm Chuvas verbetes -\nLast Other LastF shell -")
execute_process(COMMAND ${CMAKE_COMMAND} -DLIST=${good} -P ${print_list} RESULT_VARIABLE status ERROR_VARIABLE out)
string(STRIP "${out}" out)
if(NOT status EQUAL 0 OR NOT out STREQUAL rows)
    message(FATAL_ERROR "the build's reader: status ${status}, rows\n${out}\nexpected\n${rows}")
endif()
if(PYTHON)
    expect_run(STATUS 0 OUTPUT "${rows}\n" COMMAND ${PYTHON} ${screen_list} ${good})
endif()
# diskbuild keeps the infographic pages' names, lower-cased, in the list's order.
expect_run(STATUS 0 ERROR "" COMMAND ${DISKBUILD} global ${WORK}/global.tbl ${good} -o ${WORK}/global.etn)
execute_process(COMMAND ${QELC} dump ${WORK}/global.etn RESULT_VARIABLE status OUTPUT_VARIABLE dumped)
string(REGEX REPLACE "[ \t\r\n]+" " " dumped "${dumped}")
if(NOT status EQUAL 0 OR NOT dumped MATCHES "\"ValidInfos\" \\(list \"mapacafe\" \"chuvas\" ?\\)")
    message(FATAL_ERROR "diskbuild global: the infographic pages of the list are not its ValidInfos: ${dumped}")
endif()

# line | the row as the message quotes it | the list (<sc> stands for a ";"). Each reader must
# refuse the list at that line.
set(cases
    "2|MainForm MainForm MainForm|# the screens\nMainForm MainForm MainForm\nIntroForm IntroForm IntroFrm shell\n"
    "1|A A AF shell named more|A A AF shell named more\n"
    "3|C C CF shell nomeado|A A AF shell\nB B BF shell named\nC C CF shell nomeado\n"
    "1|A<sc>B A AF shell|A<sc>B A AF shell\n"
    "2|A A AF shell<sc>named|# a row\nA A AF shell<sc>named\n"
    "4|X Y|  # c\n\n\t\nX Y\n"
    "3|C|A A AF shell\r\nB B BF shell\r\nC\r\n"
    "2|B B BF|A A AF shell\nB B BF"
)
set(number 0)
foreach(case IN LISTS cases)
    math(EXPR number "${number} + 1")
    string(REPLACE "|" ";" columns "${case}")
    list(GET columns 0 line)
    list(GET columns 1 quoted)
    list(GET columns 2 text)
    string(REPLACE "<sc>" ";" quoted "${quoted}")
    string(REPLACE "<sc>" ";" text "${text}")
    set(list ${WORK}/bad${number}.txt)
    file(WRITE ${list} "${text}")
    set(message "${list}:${line}: expected name, class, file, look and \"named\" or nothing in \"${quoted}\"")
    execute_process(COMMAND ${CMAKE_COMMAND} -DLIST=${list} -P ${print_list} RESULT_VARIABLE status ERROR_VARIABLE out)
    # CMake folds a message's lines at its width.
    string(REGEX REPLACE "[ \t\n]+" " " folded_out "${out}")
    string(REGEX REPLACE "[ \t\n]+" " " folded_message "${message}")
    string(FIND "${folded_out}" "${folded_message}" at)
    if(status EQUAL 0 OR at EQUAL -1)
        message(FATAL_ERROR "the build's reader on case ${number}: status ${status}, '${out}', expected '${message}'")
    endif()
    if(PYTHON)
        expect_run(STATUS 1 OUTPUT "" ERROR "${message}\n" COMMAND ${PYTHON} ${screen_list} ${list})
    endif()
    expect_run(STATUS 1 ERROR "${message}\n"
               COMMAND ${DISKBUILD} global ${WORK}/global.tbl ${list} -o ${WORK}/bad.etn)
    if(EXISTS ${WORK}/bad.etn)
        message(FATAL_ERROR "diskbuild global wrote its output from a malformed list (case ${number})")
    endif()
endforeach()
