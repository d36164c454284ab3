# Runs one fuzz target for a bounded time on a fresh copy of its seeds, so
# that the committed corpus is only ever read. A finding fails the test and
# leaves the input under WORK/findings.
#
#   cmake -DFUZZER=... -DSEEDS=... -DWORK=... -DSECONDS=60 -P run_fuzzer.cmake

foreach(var IN ITEMS FUZZER SEEDS WORK SECONDS)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "run_fuzzer.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/findings)
file(GLOB seeds ${SEEDS}/*)
file(COPY ${seeds} DESTINATION ${WORK}/corpus)

execute_process(
    COMMAND ${FUZZER}
        -max_total_time=${SECONDS}
        -timeout=10
        -print_final_stats=1
        -artifact_prefix=${WORK}/findings/
        ${WORK}/corpus
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE result)

file(GLOB corpus ${WORK}/corpus/*)
list(LENGTH corpus size)
message(STATUS "corpus after the run: ${size} inputs")
if(NOT result EQUAL 0)
    file(GLOB findings ${WORK}/findings/*)
    message(FATAL_ERROR "${FUZZER} found a fault (exit ${result}): ${findings}")
endif()
