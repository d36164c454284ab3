# The commit that holds the source as it is now: the last commit when nothing
# has changed since, else one made on top of it from the tree as it stands
# (files git ignores aside), through a private index so that the caller's
# own stays untouched, and dated and signed alike every time, so that the
# same tree always gives the same commit. Empty outside a git checkout.
#
# packaging/windows/stage.cmake archives it as the source it ships, and
# records it; tests/packaging/build_twice.sh clones it. From a shell:
#   cmake -D SOURCE_DIR=... -D INDEX=<scratch file> -P cmake/source_revision.cmake
include(${CMAKE_CURRENT_LIST_DIR}/source_date_epoch.cmake)

function(zelmoran_source_revision out source_dir private_index)
    set(${out} "" PARENT_SCOPE)
    zelmoran_is_git_checkout(checkout ${source_dir})
    if(NOT checkout)
        return()
    endif()
    set(git git -C ${source_dir})
    execute_process(COMMAND ${git} rev-parse --path-format=absolute --git-path index
        OUTPUT_VARIABLE index OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    file(COPY_FILE ${index} ${private_index})
    set(with_index ${CMAKE_COMMAND} -E env GIT_INDEX_FILE=${private_index})
    execute_process(COMMAND ${with_index} ${git} add -A COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${with_index} ${git} write-tree
        OUTPUT_VARIABLE tree OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE ${private_index})
    execute_process(COMMAND ${git} rev-parse HEAD HEAD^{tree}
        OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" head "${head}")
    list(GET head 0 revision)
    list(GET head 1 head_tree)
    if(NOT tree STREQUAL head_tree)
        zelmoran_source_date_epoch(epoch ${source_dir})
        set(who "Zelmoran build")
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env
                "GIT_AUTHOR_NAME=${who}" GIT_AUTHOR_EMAIL=build@zelmoran.org
                GIT_AUTHOR_DATE=@${epoch} "GIT_COMMITTER_NAME=${who}"
                GIT_COMMITTER_EMAIL=build@zelmoran.org GIT_COMMITTER_DATE=@${epoch}
                ${git} commit-tree -p ${revision} -m "The tree as built" ${tree}
            OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set(${out} ${revision} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    zelmoran_source_revision(revision ${SOURCE_DIR} ${INDEX})
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${revision}")
endif()
