# cmake -DLUPDATE=… -DLUPDATE_OPTIONS=… -DLRELEASE=… -DSOURCE_LIST=FILE -DTS_FILES=A.ts;B.ts
#       -DWORK_DIR=DIR -DSTAMP=FILE -P CheckTranslations.cmake
#
# Brings a copy of each translation file up to date with the sources (lupdate with the options
# the target "update_translations" uses) and stops the build when the copy has a text without a
# finished translation, or when the file in the repository is not what lupdate makes of it
# (it lacks a text of the sources or holds one they no longer have). Writes STAMP when all is
# well.

file(MAKE_DIRECTORY ${WORK_DIR})
file(REMOVE ${STAMP})
set(problems "")
foreach(ts ${TS_FILES})
    get_filename_component(name ${ts} NAME)
    set(copy ${WORK_DIR}/${name})
    configure_file(${ts} ${copy} COPYONLY)
    execute_process(
        COMMAND ${LUPDATE} ${LUPDATE_OPTIONS} @${SOURCE_LIST} -ts ${copy}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "lupdate failed on ${name}:\n${output}${errors}")
    endif()
    # lupdate warns about texts it cannot take, such as a tr() it cannot place in a context.
    if(NOT errors STREQUAL "")
        string(APPEND problems "lupdate on ${name}:\n${errors}")
    endif()

    # lrelease counts what a release would lack: unfinished and untranslated (empty) texts.
    execute_process(
        COMMAND ${LRELEASE} ${copy} -qm ${WORK_DIR}/${name}.qm
        RESULT_VARIABLE result
        OUTPUT_VARIABLE released
        ERROR_VARIABLE released_errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "lrelease failed on ${name}:\n${released}${released_errors}")
    endif()
    set(lacking 0)
    if(released MATCHES "([0-9]+) unfinished")
        math(EXPR lacking "${lacking} + ${CMAKE_MATCH_1}")
    endif()
    if(released MATCHES "Ignored ([0-9]+) untranslated")
        math(EXPR lacking "${lacking} + ${CMAKE_MATCH_1}")
    endif()
    if(lacking GREATER 0)
        string(APPEND problems "${name}: ${lacking} text(s) without a finished translation:\n")
        # Names them: the source text last seen before each unfinished translation.
        file(STRINGS ${copy} lines ENCODING UTF-8)
        set(source "")
        foreach(line IN LISTS lines)
            if(line MATCHES "<source>(.*)</source>")
                set(source "${CMAKE_MATCH_1}")
            elseif(line MATCHES "<source>(.*)")
                set(source "${CMAKE_MATCH_1}…")
            elseif(line MATCHES "type=\"unfinished\"|<translation></translation>")
                string(APPEND problems "    ${source}\n")
            endif()
        endforeach()
    endif()

    file(READ ${ts} kept)
    file(READ ${copy} updated)
    if(problems STREQUAL "" AND NOT kept STREQUAL updated)
        string(APPEND problems
            "${ts} is not what lupdate makes of the sources: build the target "
            "update_translations and review the change in Qt Linguist.\n")
    endif()
endforeach()

if(NOT problems STREQUAL "")
    message(FATAL_ERROR "The translations do not match the texts of the program.\n${problems}"
        "To mend: cmake --build --preset default --target update_translations, then "
        "translate what is new in Qt Linguist (/usr/lib/qt6/bin/linguist, package "
        "linguist-qt6), mark it finished, and build again.")
endif()
file(TOUCH ${STAMP})
