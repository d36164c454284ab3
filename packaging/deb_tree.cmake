# Run by CPack on the package's tree before it packs it (CPACK_PRE_BUILD_SCRIPTS):
# what dh_fixperms and dh_strip do for a Debian package. Modes do not follow
# the builder's umask, and the program loses the compiler's .comment and
# .note sections, which lintian calls unneeded.
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
list(APPEND entries "${CPACK_TEMPORARY_DIRECTORY}")
set(rwx OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(rw OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
foreach(entry IN LISTS entries)
    if(IS_SYMLINK "${entry}")
        continue()
    elseif(IS_DIRECTORY "${entry}")
        file(CHMOD "${entry}" PERMISSIONS ${rwx})
        continue()
    endif()
    # Programs are ELF files or scripts; everything else is data.
    file(READ "${entry}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
        execute_process(COMMAND ${CPACK_ZELMORAN_STRIP} --remove-section=.comment
            --remove-section=.note "${entry}" COMMAND_ERROR_IS_FATAL ANY)
        file(CHMOD "${entry}" PERMISSIONS ${rwx})
    elseif(magic MATCHES "^2321")
        file(CHMOD "${entry}" PERMISSIONS ${rwx})
    else()
        file(CHMOD "${entry}" PERMISSIONS ${rw})
    endif()
endforeach()
