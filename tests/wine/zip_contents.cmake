# Checks that the zip holds what a user is owed beside the program: a README
# of what it holds, its licence, the licences of Qt and of what is linked in
# with it, the note on Qt's source, and Zelmoran's own source to relink with.
# usage: cmake -D ZIP=... -D FOLDER=<the folder inside> -D SOURCE_ARCHIVE=<its name>
#   -P zip_contents.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${ZIP}
    OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" entries "${listing}")
set(missing)
foreach(name IN ITEMS zelmoran.exe README.txt LICENSE.txt README-Qt.txt licences/INDEX.txt
        licences/Qt-LGPL-3.0.txt licences/Qt-GPL-3.0.txt
        licences/qt6-translations-l10n.txt licences/webgradients.txt
        source/${SOURCE_ARCHIVE})
    if(NOT "${FOLDER}/${name}" IN_LIST entries)
        list(APPEND missing ${name})
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "${ZIP} lacks: ${missing}\nIt holds:\n${listing}")
endif()

set(work ${CMAKE_CURRENT_BINARY_DIR}/zip-contents)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} WORKING_DIRECTORY ${work}
    COMMAND_ERROR_IS_FATAL ANY)

# The READMEs are in Japanese as well: UTF-8 with a byte-order mark, which
# every Notepad reads as such, and Windows line ends. (Read as bytes: read
# as text, CMake drops the carriage returns.)
foreach(readme IN ITEMS README.txt README-Qt.txt)
    file(READ ${work}/${FOLDER}/${readme} hex HEX)
    string(REGEX REPLACE "(..)" "\\1 " bytes "${hex}")
    string(REGEX MATCHALL "0a " line_feeds "${bytes}")
    string(REGEX MATCHALL "0d 0a " line_ends "${bytes}")
    list(LENGTH line_feeds lines)
    list(LENGTH line_ends windows_lines)
    if(NOT bytes MATCHES "^ef bb bf " OR lines EQUAL 0 OR NOT lines EQUAL windows_lines)
        message(FATAL_ERROR "${readme} is not UTF-8 with a byte-order mark and CRLF lines "
            "(${windows_lines} of its ${lines} lines end in CRLF)")
    endif()
endforeach()
file(READ ${work}/${FOLDER}/README.txt readme)
foreach(fact IN ITEMS "Windows 10" "64" "zelmoran.exe" "source")
    if(NOT readme MATCHES "${fact}")
        message(FATAL_ERROR "README.txt does not say ${fact}")
    endif()
endforeach()

# The source must be enough to build from: the build files and the code.
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf
        ${work}/${FOLDER}/source/${SOURCE_ARCHIVE}
    OUTPUT_VARIABLE sources COMMAND_ERROR_IS_FATAL ANY)
foreach(name IN ITEMS CMakeLists.txt CMakePresets.json scripts/build-windows.sh
        app/main.cpp window/calculator_window.cpp core/break_even.cpp)
    if(NOT sources MATCHES "(^|\n)${name}\n")
        message(FATAL_ERROR "the source in the zip lacks ${name}")
    endif()
endforeach()
file(REMOVE_RECURSE ${work})
