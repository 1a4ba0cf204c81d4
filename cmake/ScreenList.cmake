# qel_read_screen_list(PATH PREFIX)
#
# Reads the list of the screens and dialogs the program registers (content/almanac/screens.txt):
# one row a line, its words apart by spaces or tabs: the resource name, the class, the base of its
# ".etn" file and the look, then the word "named" or nothing, no word holding a ";". Blank lines
# and lines whose first non-blank character is "#" are skipped. Sets, in the caller's scope, one
# entry a row in the list's order:
#   PREFIX_names, PREFIX_classes, PREFIX_files, PREFIX_looks  the four words
#   PREFIX_named                                              TRUE for a row ending in "named"
# and configures the caller's directory again whenever the list changes. A malformed row stops
# the configuration with "PATH:LINE: ..." quoting it. The disk builder
# (tools/diskbuild/ScreenList.h) and the Python tools (tools/screen_list.py) read the list by the
# same rules.
include_guard(GLOBAL)

function(qel_read_screen_list path prefix)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    file(READ ${path} text)
    set(names)
    set(classes)
    set(files)
    set(looks)
    set(named_rows)
    set(number 0)
    # Line by line through the text itself: a list of lines would take a ";" in a row for a
    # separator and count the lines wrong. file(READ) has already taken the "\r" of a "\r\n".
    while(NOT text STREQUAL "")
        math(EXPR number "${number} + 1")
        string(FIND "${text}" "\n" end)
        if(end EQUAL -1)
            set(line "${text}")
            set(text "")
        else()
            string(SUBSTRING "${text}" 0 ${end} line)
            math(EXPR end "${end} + 1")
            string(SUBSTRING "${text}" ${end} -1 text)
        endif()
        string(REGEX MATCHALL "[^ \t]+" fields "${line}")
        list(LENGTH fields count)
        if(count EQUAL 0)
            continue()
        endif()
        list(GET fields 0 name)
        if(name MATCHES "^#")
            continue()
        endif()
        set(row_named FALSE)
        if(count EQUAL 5)
            list(GET fields 4 fifth)
            if(fifth STREQUAL "named")
                set(row_named TRUE)
            endif()
        endif()
        if((NOT count EQUAL 4 AND NOT row_named) OR line MATCHES ";")
            message(FATAL_ERROR "${path}:${number}: expected name, class, file, look and \"named\" or nothing in \"${line}\"")
        endif()
        list(GET fields 1 class)
        list(GET fields 2 file)
        list(GET fields 3 look)
        list(APPEND names ${name})
        list(APPEND classes ${class})
        list(APPEND files ${file})
        list(APPEND looks ${look})
        list(APPEND named_rows ${row_named})
    endwhile()
    set(${prefix}_names ${names} PARENT_SCOPE)
    set(${prefix}_classes ${classes} PARENT_SCOPE)
    set(${prefix}_files ${files} PARENT_SCOPE)
    set(${prefix}_looks ${looks} PARENT_SCOPE)
    set(${prefix}_named ${named_rows} PARENT_SCOPE)
endfunction()
