# Every tool given a folder, a huge file, a pipe or an endless device where it reads a file: it
# refuses with the path and the reason on stderr and a status below 128 (never an abort), and a
# size bound is kept before the input is read (at once, whatever the input's size).
include(${CMAKE_CURRENT_LIST_DIR}/ExpectRun.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# Folders whose names carry the extension a tool chooses its reader by.
foreach(name folder folder.bmp folder.wav folder.png folder.tbl folder.txt)
    file(MAKE_DIRECTORY ${WORK}/${name})
endforeach()
set(dir ${WORK}/folder)

# tool | arguments | status | stderr (a regular expression). `^` separates the arguments, `|` the
# columns.
set(cases
    "${RTFDUMP}|${dir}|1|folder: is a directory"
    "${RTFDUMP}|--text^${dir}|1|folder: is a directory"
    "${RTFDUMP}|--layout^40^40^--png^${WORK}/out.png^${dir}|1|folder: is a directory"
    "${QELIDX}|dump^${dir}|1|folder: is a directory"
    "${QELIDX}|build^${dir}^-o^${WORK}/out.idx|1|folder: is a directory"
    "${QELIMG}|${WORK}/folder.bmp^-o^${WORK}/out.png|1|folder.bmp: is a directory"
    "${QELIMG}|--info^${WORK}/folder.bmp|1|folder.bmp: is a directory"
    "${QELSOUND}|--info^${WORK}/folder.wav|1|folder.wav: is a directory"
    "${QELAVI}|--codec^raw8^-o^${WORK}/out.avi^${WORK}/folder.png|1|folder.png: is a directory"
    "${QELC}|compile^${WORK}/folder.tbl^-o^${WORK}/out.etn|1|folder.tbl: is a directory"
    "${QELC}|archive^${WORK}/out.dtt^${WORK}/folder.txt|1|folder.txt: is a directory"
    "${QELC}|dump^${dir}|1|folder: is a directory"
    "${QELMOVIE}|--info^${dir}|1|folder: is a directory"
    "${DISKBUILD}|text^${dir}^${WORK}/out.txt|1|folder: is a directory"
    "${DISKBUILD}|pictures^${dir}^${WORK}/pictures|1|folder: is a directory"
)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" columns "${case}")
    string(REPLACE "^" ";" columns "${columns}")
    list(GET columns 0 tool)
    list(GET columns -2 status)
    list(GET columns -1 error)
    list(LENGTH columns n)
    math(EXPR last "${n} - 3")
    list(SUBLIST columns 1 ${last} arguments)
    expect_run(STATUS ${status} ERROR_MATCHES "${error}" COMMAND ${tool} ${arguments})
endforeach()

# Each tool with a folder as its only argument: its usage or its refusal, never a crash.
foreach(tool ${RTFDUMP} ${QELIDX} ${QELAVI} ${QELIMG} ${QELSOUND} ${MSGVIEW} ${QELC} ${QELMOVIE} ${DISKBUILD})
    execute_process(COMMAND ${tool} ${WORK}/folder.bmp RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
    if(NOT status MATCHES "^[0-9]+$" OR status GREATER_EQUAL 128)
        message(FATAL_ERROR "${tool} ${WORK}/folder.bmp: status ${status}")
    endif()
endforeach()

# A 5 GiB file that takes no room (sparse): refused from its size, before a byte is read. The
# timeout is far below what reading it would take.
set(huge ${WORK}/huge)
foreach(extension rtf bmp wav png tbl)
    execute_process(COMMAND truncate -s 5G ${huge}.${extension} RESULT_VARIABLE made)
    if(NOT made EQUAL 0)
        message(FATAL_ERROR "cannot make a sparse file")
    endif()
endforeach()
set(cases
    "${RTFDUMP}|--text^${huge}.rtf"
    "${QELIDX}|dump^${huge}.rtf"
    "${QELIDX}|build^${huge}.tbl^-o^${WORK}/out.idx"
    "${QELIMG}|--info^${huge}.bmp"
    "${QELSOUND}|--info^${huge}.wav"
    "${QELAVI}|--codec^raw8^-o^${WORK}/out.avi^${huge}.png"
    "${QELC}|compile^${huge}.tbl^-o^${WORK}/out.etn"
)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" columns "${case}")
    string(REPLACE "^" ";" columns "${columns}")
    list(POP_FRONT columns tool)
    execute_process(COMMAND ${tool} ${columns} RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET TIMEOUT 20)
    if(NOT status EQUAL 1 OR NOT err MATCHES "huge[.a-z]*: file too large")
        message(FATAL_ERROR "${tool} ${columns}: status ${status}, stderr '${err}'")
    endif()
endforeach()
file(REMOVE ${huge}.rtf ${huge}.bmp ${huge}.wav ${huge}.png ${huge}.tbl)

# A pipe longer than the bound, and an endless device: read up to the bound, then refused.
execute_process(COMMAND head -c 80000000 /dev/zero COMMAND ${RTFDUMP} --text /dev/stdin
                RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET TIMEOUT 60)
if(NOT status EQUAL 1 OR NOT err MATCHES "/dev/stdin: file too large")
    message(FATAL_ERROR "rtfdump --text on a pipe: status ${status}, stderr '${err}'")
endif()
execute_process(COMMAND ${RTFDUMP} --text /dev/zero RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET TIMEOUT 60)
if(NOT status EQUAL 1 OR NOT err MATCHES "/dev/zero: file too large")
    message(FATAL_ERROR "rtfdump --text /dev/zero: status ${status}, stderr '${err}'")
endif()
