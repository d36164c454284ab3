# What the tests that drive the real program through AT-SPI share.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The AT-SPI bindings come with the system's Python, which need not be the
# first python3 on the PATH.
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

# A test of the real program run by the AT-SPI Python from the calling
# folder, or reported as skipped where no Python can import pyatspi; the
# script's own arguments follow its name. Every such script takes the control
# table; the Xvfb and AT-SPI helpers and the data files' readers are on its
# path.
function(add_atspi_test name script)
    if(ZELMORAN_ATSPI_PYTHON)
        add_test(NAME "${name}"
            COMMAND ${ZELMORAN_ATSPI_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/${script}
                --app $<TARGET_FILE:zelmoran>
                --bus-launcher "${ZELMORAN_AT_SPI_BUS_LAUNCHER}"
                --control-table ${ZELMORAN_CONTROL_TABLE} ${ARGN})
    else()
        add_test(NAME "${name}" COMMAND sh -c
            "echo 'skipped: no Python interpreter here can import pyatspi (python3-pyatspi)'; exit 77")
    endif()
    # Every wait inside ends on its event, with a deadline that stretches on
    # a loaded machine; the timeout only ends a test that hangs.
    set_tests_properties("${name}" PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77
        ENVIRONMENT "PYTHONPATH=${PROJECT_SOURCE_DIR}/tests/support;PYTHONDONTWRITEBYTECODE=1")
endfunction()
