# Run by CPack on the finished package (CPACK_POST_BUILD_SCRIPTS). A .deb is
# an ar archive of three members, which CPack gives the modes its own files
# got from the builder's umask; dpkg-deb writes 0644 whatever the umask, and
# so does this, in place, in each member's header.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    file(SIZE "${deb}" size)
    file(READ "${deb}" magic LIMIT 8)
    if(NOT magic STREQUAL "!<arch>\n")
        message(FATAL_ERROR "${deb} is not an ar archive")
    endif()
    # Each member: a 60-byte header (name 16, time 12, owner 6, group 6,
    # mode 8, size 10, end 2), then its data, padded to an even length.
    set(offset 8)
    while(offset LESS size)
        file(READ "${deb}" header OFFSET ${offset} LIMIT 60)
        string(SUBSTRING "${header}" 48 10 length)
        string(STRIP "${length}" length)
        math(EXPR mode_at "${offset} + 40")
        execute_process(COMMAND printf "%-8s" 100644
            COMMAND dd "of=${deb}" bs=1 seek=${mode_at} conv=notrunc status=none
            COMMAND_ERROR_IS_FATAL ANY)
        math(EXPR offset "${offset} + 60 + ${length} + ${length} % 2")
    endwhile()
endforeach()
