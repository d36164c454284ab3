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
