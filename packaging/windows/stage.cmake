# Lays out the folder that the zip and the installer are made from, makes
# the zip, and lists the folder's files for the uninstaller. Everything in
# them is dated by the source, not by the build, and carries no mode, owner
# or order of the machine that builds it, so that two builds repeat.
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/source_revision.cmake)
zelmoran_source_date_epoch(epoch ${SOURCE_DIR})

file(REMOVE_RECURSE ${STAGING})
file(MAKE_DIRECTORY ${STAGING}/licences)
# strip writes the time into the PE header anew: the source's, not the build's.
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}
        ${STRIP} -o ${STAGING}/zelmoran.exe ${PROGRAM}
    COMMAND_ERROR_IS_FATAL ANY)

# Text files with Windows line ends, so that any editor shows them right;
# with a byte-order mark where they are not ASCII, so that every Notepad
# reads them as UTF-8.
function(copy_text from to)
    file(READ ${from} text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    if(NOT text MATCHES "^[\t\r\n -~]*$")
        string(ASCII 239 187 191 bom)
        set(text "${bom}${text}")
    endif()
    file(WRITE ${to} "${text}")
endfunction()

copy_text(${README} ${STAGING}/README.txt)
copy_text(${LICENSE} ${STAGING}/LICENSE.txt)
copy_text(${README_QT} ${STAGING}/README-Qt.txt)
file(GLOB qt_licences ${QT_LICENCES}/*.txt)
foreach(file IN LISTS qt_licences)
    get_filename_component(name ${file} NAME)
    copy_text(${file} ${STAGING}/licences/${name})
endforeach()
foreach(file IN LISTS DEBIAN_COPYRIGHTS)
    # Debian's copyright files, named after their packages.
    get_filename_component(dir ${file} DIRECTORY)
    get_filename_component(package ${dir} NAME)
    copy_text(${file} ${STAGING}/licences/${package}.txt)
endforeach()

# Zelmoran's own source, as built: with it and Qt's, anyone can relink the
# program with a Qt of their own, as the LGPL asks.
file(MAKE_DIRECTORY ${STAGING}/source)
set(archive ${STAGING}/source/${SOURCE_ARCHIVE})
zelmoran_source_revision(revision ${SOURCE_DIR} ${STAGING}/../source-index)
# What the packages were made from, for tests/packaging/build_twice.sh.
file(WRITE ${REVISION_FILE} "${revision}\n")
if(revision)
    # The tree as built, as a commit: git archive names every file's owner
    # root and dates it by the commit; its modes follow tar.umask, 002
    # unless set, so that is set here.
    execute_process(COMMAND git -C ${SOURCE_DIR} -c tar.umask=022 archive --format=tar ${revision}
        COMMAND gzip -9 -n OUTPUT_FILE ${archive} COMMAND_ERROR_IS_FATAL ANY)
else()
    # Outside a checkout, the tree without its builds, made as git would.
    execute_process(
        COMMAND tar -C ${SOURCE_DIR} --exclude=./build --exclude=./.cache --sort=name
            --owner=0 --group=0 --numeric-owner --mode=go-w --mtime=@${epoch}
            --format=gnu -cf - .
        COMMAND gzip -9 -n OUTPUT_FILE ${archive} COMMAND_ERROR_IS_FATAL ANY)
endif()

# Every staged file dated by the source: the installer records the times of
# its files, and the zip takes the same.
file(GLOB_RECURSE staged LIST_DIRECTORIES true ${STAGING}/*)
execute_process(COMMAND touch -h -d @${epoch} ${STAGING} ${staged} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/zip_folder.py ${STAGING} ${ZIP} ${epoch}
    COMMAND_ERROR_IS_FATAL ANY)

# What the uninstaller takes away: the files the installer put in place, and
# then their folders, deepest first, if nothing else is left in them.
file(GLOB_RECURSE files RELATIVE ${STAGING} ${STAGING}/*)
file(GLOB_RECURSE entries RELATIVE ${STAGING} LIST_DIRECTORIES true ${STAGING}/*)
set(folders ${entries})
list(REMOVE_ITEM folders ${files})
list(SORT files)
list(SORT folders ORDER DESCENDING)
set(text "; Written by stage.cmake: what the installer puts in place.\n")
foreach(file IN LISTS files)
    string(REPLACE "/" "\\" file "${file}")
    string(APPEND text "Delete \"$INSTDIR\\${file}\"\n")
endforeach()
foreach(folder IN LISTS folders)
    string(REPLACE "/" "\\" folder "${folder}")
    string(APPEND text "RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()
file(WRITE ${UNINSTALL_LIST} "${text}")
