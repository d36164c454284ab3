# zelmoran_script_test(): every test that is a script is registered through it.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

if(NOT WIN32)
    # The AT-SPI bindings come with the system's Python, which need not be
    # the first python3 on the PATH.
    set(ZELMORAN_ATSPI_PYTHON "" CACHE FILEPATH "A Python interpreter that can import pyatspi")
    if(NOT ZELMORAN_ATSPI_PYTHON)
        foreach(candidate IN ITEMS ${Python3_EXECUTABLE} /usr/bin/python3)
            execute_process(COMMAND ${candidate} -c "import pyatspi"
                RESULT_VARIABLE no_pyatspi OUTPUT_QUIET ERROR_QUIET)
            if(no_pyatspi EQUAL 0)
                set(ZELMORAN_ATSPI_PYTHON ${candidate} CACHE FILEPATH
                    "A Python interpreter that can import pyatspi" FORCE)
                break()
            endif()
        endforeach()
    endif()

    find_program(ZELMORAN_AT_SPI_BUS_LAUNCHER at-spi-bus-launcher
        PATHS /usr/libexec /usr/lib/at-spi2-core /usr/lib/x86_64-linux-gnu/at-spi2-core)
endif()

# zelmoran_script_test(<name> <script> [AT_SPI] [ARGS <argument>...]
#                      [LABELS <label>...] [PROPERTIES <property> <value>...])
#
# The test <name> runs <script>, a file of the calling folder: a .py by
# Python and a .sh by bash, each with ARGS after it, and a .cmake by CMake,
# with ARGS (its -D definitions) before -P. LABELS and PROPERTIES are
# CTest's; PROPERTIES come last and win.
#
# Every script finds the control table's path in ZELMORAN_CONTROL_TABLE,
# which a Python script reads through tests/support/control_table.py, and
# the Calculate command's messages in ZELMORAN_MESSAGES, the core's header,
# read through tests/support/messages.py. A
# Python script finds the modules the scripts share in tests/support and
# writes no byte code into the source tree. What cannot run here it reports
# with exit code 77, which CTest counts as skipped. Every wait inside ends on
# its event, with a deadline that stretches on a loaded machine: the timeout
# of 600 s only ends a test that hangs.
#
# AT_SPI: the script drives the real program through AT-SPI. It runs under
# the Python that can import pyatspi, or reports itself skipped where none
# can, and is given the program, the bus launcher, the worked examples and a
# scratch folder of its own, named after the test.
function(zelmoran_script_test name script)
    cmake_parse_arguments(PARSE_ARGV 2 test "AT_SPI" "" "ARGS;LABELS;PROPERTIES")
    set(path ${CMAKE_CURRENT_SOURCE_DIR}/${script})
    if(test_UNPARSED_ARGUMENTS OR (test_AT_SPI AND NOT script MATCHES "\\.py$"))
        message(FATAL_ERROR "zelmoran_script_test(\"${name}\" ${script}): "
                            "${test_UNPARSED_ARGUMENTS}? AT_SPI is for Python scripts")
    endif()

    if(test_AT_SPI)
        # The name's Latin letters and digits, readable in the build tree.
        string(REGEX REPLACE "[^A-Za-z0-9]+" "-" scratch "${name}")
        string(REGEX REPLACE "^-|-$" "" scratch "${scratch}")
        set(scratch ${CMAKE_CURRENT_BINARY_DIR}/${scratch})
        get_property(taken GLOBAL PROPERTY ZELMORAN_SCRATCH_FOLDERS)
        if(scratch IN_LIST taken)
            message(FATAL_ERROR "\"${name}\" would share the scratch folder ${scratch} with "
                                "another test: tell them apart in Latin letters or digits")
        endif()
        set_property(GLOBAL APPEND PROPERTY ZELMORAN_SCRATCH_FOLDERS ${scratch})
        set(command ${ZELMORAN_ATSPI_PYTHON} ${path} --app $<TARGET_FILE:zelmoran>
            --bus-launcher "${ZELMORAN_AT_SPI_BUS_LAUNCHER}"
            --worked-examples ${ZELMORAN_WORKED_EXAMPLES} --scratch ${scratch} ${test_ARGS})
        if(NOT ZELMORAN_ATSPI_PYTHON)
            set(skipped "skipped: no Python interpreter here can import pyatspi (python3-pyatspi)")
            set(command sh -c "echo '${skipped}'; exit 77")
        endif()
    elseif(script MATCHES "\\.py$")
        set(command ${Python3_EXECUTABLE} ${path} ${test_ARGS})
    elseif(script MATCHES "\\.sh$")
        set(command bash ${path} ${test_ARGS})
    elseif(script MATCHES "\\.cmake$")
        set(command ${CMAKE_COMMAND} ${test_ARGS} -P ${path})
    else()
        message(FATAL_ERROR "zelmoran_script_test(\"${name}\"): ${script} is not a .py, .sh "
                            "or .cmake script")
    endif()

    add_test(NAME "${name}" COMMAND ${command})
    set_property(TEST "${name}" PROPERTY ENVIRONMENT
        "ZELMORAN_CONTROL_TABLE=${ZELMORAN_CONTROL_TABLE}"
        "ZELMORAN_MESSAGES=${ZELMORAN_MESSAGES}")
    if(script MATCHES "\\.py$")
        set_property(TEST "${name}" APPEND PROPERTY ENVIRONMENT
            "PYTHONPATH=${PROJECT_SOURCE_DIR}/tests/support" PYTHONDONTWRITEBYTECODE=1)
        set_tests_properties("${name}" PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
    endif()
    if(test_LABELS)
        set_property(TEST "${name}" APPEND PROPERTY LABELS ${test_LABELS})
    endif()
    if(test_PROPERTIES)
        set_tests_properties("${name}" PROPERTIES ${test_PROPERTIES})
    endif()
endfunction()
