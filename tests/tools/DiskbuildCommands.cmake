# diskbuild takes its words as one of its commands' usages allows them: an argument that may be
# left out is taken either way, the "-o" before an output must stand where the usage has it, and
# words that fit no command print the usage of every command and end with status 2 before
# anything is read or written.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/ExpectRun.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/source.frm "(table (\"Class\" \"MainForm\"))\n")

# arguments (`^` between them) | status | a file the command writes, or nothing
set(cases
    "screen^MainForm^MainForm^shell^-o^${WORK}/placeholder.etn|0|${WORK}/placeholder.etn"
    "screen^MainForm^MainForm^shell^${WORK}/source.frm^-o^${WORK}/authored.etn|0|${WORK}/authored.etn"
    "screen^MainForm^MainForm^shell^${WORK}/source.frm^${WORK}/x.etn^-o^${WORK}/too-many.etn|2|"
    "screen^MainForm^MainForm^shell^-o|2|"
    "screen^MainForm^MainForm^shell^${WORK}/source.frm^${WORK}/no-o.etn|2|"
    "global^${WORK}/source.frm^${WORK}/screens.txt^${WORK}/no-o.etn|2|"
    "entryscreen^A^B^shell^${WORK}/source.frm^-o^${WORK}/few.etn|2|"
    "text^${WORK}/source.frm|2|"
    "text^${WORK}/source.frm^${WORK}/copy.frm^${WORK}/more.frm|2|"
    "textual^${WORK}/source.frm^${WORK}/copy.frm|2|"
    "|2|"
)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" columns "${case}")
    list(GET columns 0 words)
    list(GET columns 1 status)
    list(GET columns 2 written)
    string(REPLACE "^" ";" words "${words}")
    if(status EQUAL 2)
        # The usage names every command with its arguments.
        expect_run(STATUS 2 OUTPUT ""
                   ERROR_MATCHES "^usage: diskbuild pictures DESCRIPTION OUTDIR\n.*\n +diskbuild screen NAME CLASS LOOK \\[SOURCE\\] -o OUT\n.*\n +diskbuild ltempo SOURCE SCREEN MEDIADIR\n$"
                   COMMAND ${DISKBUILD} ${words})
    else()
        expect_run(STATUS ${status} OUTPUT "" ERROR "" COMMAND ${DISKBUILD} ${words})
    endif()
    if(written AND NOT EXISTS ${written})
        message(FATAL_ERROR "diskbuild ${case}: wrote no ${written}")
    endif()
endforeach()
file(GLOB left ${WORK}/*.etn)
list(REMOVE_ITEM left ${WORK}/placeholder.etn ${WORK}/authored.etn)
if(left)
    message(FATAL_ERROR "diskbuild wrote files for words that fit no command: ${left}")
endif()
