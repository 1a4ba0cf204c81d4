# diskbuild encodes a description's movies side by side: each movie's bytes are the same whether
# it is made alone or beside others, and a wrong movie among good ones stops the build with its
# reason instead of leaving the others waiting.
#   -DDISKBUILD= -DSOURCES=content/SOURCES.md -DWORK=scratch folder
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/together ${WORK}/again ${WORK}/alone ${WORK}/wrong)

set(first "(table (\"File\" \"a.avi\") (\"Width\" 64) (\"Height\" 48) (\"Fps\" 10) (\"Frames\" 6)
    (\"Picture\" (table (\"Color\" (rgb 176 208 236))))
    (\"Slides\" (list (list \"Um\" -20 10 40 20 (font \"Arial\" 12 2) (rgb 120 80 40)))))")
set(second "(table (\"File\" \"b.avi\") (\"Folder\" \"Movies\") (\"Width\" 64) (\"Height\" 48) (\"Fps\" 10) (\"Frames\" 8)
    (\"Picture\" (table (\"Color\" (rgb 8 12 32))))
    (\"Slides\" (list (list \"Dois\" 60 30 0 10 (font \"Arial\" 12 2) (rgb 255 255 255)))))")
set(third "(table (\"File\" \"c.avi\") (\"Folder\" \"Movies\") (\"Width\" 32) (\"Height\" 32) (\"Fps\" 5) (\"Frames\" 3)
    (\"Picture\" (table (\"Color\" (rgb 0 128 0)))))")
file(WRITE ${WORK}/together.tbl "(table (\"Movies\" (list ${first} ${second} ${third})))\n")
file(WRITE ${WORK}/alone.tbl "(table (\"Movies\" (list ${third})))\n")
file(WRITE ${WORK}/wrong.tbl "(table (\"Movies\" (list ${first} (table (\"File\" \"x.avi\") (\"Frames\" 0)) ${third})))\n")

function(run_diskbuild description into)
    execute_process(COMMAND ${DISKBUILD} intro ${WORK}/${description} ${SOURCES} ${WORK}/${into}
                    RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET TIMEOUT 120)
    set(status ${status} PARENT_SCOPE)
    set(errors "${errors}" PARENT_SCOPE)
endfunction()

run_diskbuild(together.tbl together)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "three movies: diskbuild failed (${status}): ${errors}")
endif()
run_diskbuild(together.tbl again)
run_diskbuild(alone.tbl alone)
foreach(pair "together/a.avi;again/a.avi" "together/Movies/b.avi;again/Movies/b.avi"
             "together/Movies/c.avi;again/Movies/c.avi" "together/Movies/c.avi;alone/Movies/c.avi")
    list(GET pair 0 one)
    list(GET pair 1 other)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${one} ${WORK}/${other} RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
        message(FATAL_ERROR "${one} and ${other} differ (or one is missing)")
    endif()
endforeach()

run_diskbuild(wrong.tbl wrong)
if(status EQUAL 0)
    message(FATAL_ERROR "a movie without frames: diskbuild succeeded")
endif()
if(NOT errors MATCHES "a movie needs a plain \"File\" and 1 to [0-9]+ \"Frames\"")
    message(FATAL_ERROR "a movie without frames: the message \"${errors}\" does not say why")
endif()
