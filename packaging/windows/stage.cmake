# Lays out the folder that the zip and the installer are made from.
file(REMOVE_RECURSE ${STAGING})
file(MAKE_DIRECTORY ${STAGING}/licences)
execute_process(COMMAND ${STRIP} -o ${STAGING}/zelmoran.exe ${PROGRAM} COMMAND_ERROR_IS_FATAL ANY)

# Text files with Windows line ends, so that any editor shows them right.
function(copy_text from to)
    file(READ ${from} text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${to} "${text}")
endfunction()

copy_text(${LICENSE} ${STAGING}/LICENSE.txt)
copy_text(${README} ${STAGING}/README-Qt.txt)
file(GLOB qt_licences ${QT_LICENCES}/*.txt)
foreach(file IN LISTS qt_licences)
    get_filename_component(name ${file} NAME)
    copy_text(${file} ${STAGING}/licences/${name})
endforeach()
foreach(file IN LISTS RUNTIME_COPYRIGHTS)
    # Debian's copyright files, named after their packages.
    get_filename_component(dir ${file} DIRECTORY)
    get_filename_component(package ${dir} NAME)
    copy_text(${file} ${STAGING}/licences/${package}.txt)
endforeach()

# Zelmoran's own source, as built: with it and Qt's, anyone can relink the
# program with a Qt of their own, as the LGPL asks. The files git tracks, as
# they are in the tree; outside a git checkout, the tree without its builds.
set(list_file ${STAGING}/../source-files.txt)
execute_process(COMMAND git -C ${SOURCE_DIR} ls-files
    OUTPUT_FILE ${list_file} RESULT_VARIABLE no_git ERROR_QUIET)
if(NOT no_git EQUAL 0)
    file(GLOB_RECURSE source_files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
    list(FILTER source_files EXCLUDE REGEX "^(build|[.]git|[.]cache)/")
    list(JOIN source_files "\n" text)
    file(WRITE ${list_file} "${text}\n")
endif()
file(MAKE_DIRECTORY ${STAGING}/source)
execute_process(
    COMMAND ${CMAKE_COMMAND} -E tar czf ${STAGING}/source/${SOURCE_ARCHIVE}
        --files-from=${list_file}
    WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
