# The time the packages give their files, so that two builds of one source
# repeat byte for byte whenever and wherever they run: SOURCE_DATE_EPOCH when
# the caller sets it, else the time of the last commit, else (outside a git
# checkout, as in the source archive the Windows packages carry) the date of
# the changelog's latest entry. Works in script mode too: CPack and
# packaging/windows/stage.cmake read it while they package.
function(zelmoran_source_date_epoch out source_dir)
    if("$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
        set(${out} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
        return()
    endif()
    zelmoran_is_git_checkout(checkout ${source_dir})
    if(checkout)
        execute_process(COMMAND git -C ${source_dir} log -1 --format=%ct
            OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    else()
        execute_process(
            COMMAND dpkg-parsechangelog -l ${source_dir}/packaging/changelog -S Timestamp
            OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    endif()
    if(NOT epoch MATCHES "^[0-9]+$")
        message(FATAL_ERROR "no time for the packages' files from ${source_dir}: '${epoch}'")
    endif()
    set(${out} ${epoch} PARENT_SCOPE)
endfunction()

# Whether a folder is the top of a git checkout, with git there to read it.
# Only the top counts: an unpacked source archive may sit inside somebody
# else's repository.
function(zelmoran_is_git_checkout out source_dir)
    execute_process(COMMAND git -C ${source_dir} rev-parse --show-toplevel
        OUTPUT_VARIABLE top RESULT_VARIABLE no_git ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(${out} OFF PARENT_SCOPE)
    if(no_git EQUAL 0)
        file(REAL_PATH "${top}" top)
        file(REAL_PATH "${source_dir}" source_dir)
        if(top STREQUAL source_dir)
            set(${out} ON PARENT_SCOPE)
        endif()
    endif()
endfunction()
