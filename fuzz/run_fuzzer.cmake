# Runs one fuzz target for a bounded time on a fresh copy of its seeds, so
# that the committed corpus is only ever read. A finding fails the test and
# leaves the input under WORK/findings.
#
#   cmake -DFUZZER=... -DSEEDS=... -DWORK=... -DSECONDS=60 [-DDICT=...] -P run_fuzzer.cmake
#
# DICT, a libFuzzer dictionary, hands the fuzzer the tokens it would take
# long to find by mutation alone (full-width forms are three UTF-8 bytes).

foreach(var IN ITEMS FUZZER SEEDS WORK SECONDS)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "run_fuzzer.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/findings)
file(GLOB seeds ${SEEDS}/*)
file(COPY ${seeds} DESTINATION ${WORK}/corpus)

set(dictionary)
if(DEFINED DICT)
    if(NOT EXISTS ${DICT})
        message(FATAL_ERROR "no dictionary at ${DICT}")
    endif()
    set(dictionary -dict=${DICT})
endif()

execute_process(
    COMMAND ${FUZZER}
        ${dictionary}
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
