# Runs the program with one argument over an empty environment: no display,
# no Wayland socket, no platform chosen. -D APP and ARGUMENT; OUTPUT and
# ERRORS, regular expressions for the whole standard output and standard
# error; EXIT_CODE, what it must end with, or any failure when not given.
#
# The one variable is a UTF-8 locale, which every Debian has: in the C locale
# Qt 6.8 warns on standard error that it depends on UTF-8, where Qt 6.4 said
# nothing, and what is checked here is what the program itself prints.
execute_process(COMMAND env -i LANG=C.UTF-8 ${APP} ${ARGUMENT}
    RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 20)
set(failures)
if(DEFINED EXIT_CODE AND NOT code STREQUAL EXIT_CODE)
    list(APPEND failures "ended with '${code}', not ${EXIT_CODE}")
elseif(NOT DEFINED EXIT_CODE AND code STREQUAL "0")
    list(APPEND failures "ended with 0")
endif()
if(NOT output MATCHES "${OUTPUT}")
    list(APPEND failures "printed:\n${output}\nwhich does not match: ${OUTPUT}")
endif()
if(NOT errors MATCHES "${ERRORS}")
    list(APPEND failures "wrote to standard error:\n${errors}\nwhich does not match: ${ERRORS}")
endif()
if(failures)
    list(JOIN failures "\n" failures)
    message(FATAL_ERROR "zelmoran ${ARGUMENT} ${failures}")
endif()
