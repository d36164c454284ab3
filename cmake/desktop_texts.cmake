# What the desktop files in data/ say of the program, for the places Windows
# shows it: the version resources, the installer and the Start-menu shortcut.
# Read from there, their one place; sets ZELMORAN_GENERIC_NAME_JA,
# ZELMORAN_COMMENT, ZELMORAN_COMMENT_JA, ZELMORAN_DEVELOPERS and
# ZELMORAN_DEVELOPERS_JA.
file(STRINGS ${PROJECT_SOURCE_DIR}/data/zelmoran.desktop.in entry ENCODING UTF-8)
foreach(line IN LISTS entry)
    if(line MATCHES "^GenericName\\[ja\\]=(.+)$")
        set(ZELMORAN_GENERIC_NAME_JA "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^Comment=(.+)$")
        set(ZELMORAN_COMMENT "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^Comment\\[ja\\]=(.+)$")
        set(ZELMORAN_COMMENT_JA "${CMAKE_MATCH_1}")
    endif()
endforeach()
file(READ ${PROJECT_SOURCE_DIR}/data/zelmoran.metainfo.xml.in metainfo)
string(REGEX MATCH "<developer [^>]*>.*</developer>" developer "${metainfo}")
string(REGEX MATCH "<name>([^<]+)</name>" _ "${developer}")
set(ZELMORAN_DEVELOPERS "${CMAKE_MATCH_1}")
string(REGEX MATCH "<name xml:lang=\"ja\">([^<]+)</name>" _ "${developer}")
set(ZELMORAN_DEVELOPERS_JA "${CMAKE_MATCH_1}")
foreach(text IN ITEMS GENERIC_NAME_JA COMMENT COMMENT_JA DEVELOPERS DEVELOPERS_JA)
    if(NOT ZELMORAN_${text})
        message(FATAL_ERROR "data/ does not say the program's ${text}")
    endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/data/zelmoran.desktop.in ${PROJECT_SOURCE_DIR}/data/zelmoran.metainfo.xml.in)
