# Turns tests/support/worked_examples.json into C++ when the build is
# configured, so that the C++ tests and the Python ones check the same
# calculations. The boxes the inputs go into, and the results come from, are
# in the JSON too; a box name the core does not know fails the compile.

include(${PROJECT_SOURCE_DIR}/cmake/cxx_literal.cmake)

# The BoxIds of a JSON list of box names, and how many there are.
function(_zelmoran_box_list out count json)
    string(JSON length LENGTH "${json}" ${ARGN})
    math(EXPR last "${length} - 1")
    set(boxes)
    foreach(i RANGE ${last})
        string(JSON box GET "${json}" ${ARGN} ${i})
        list(APPEND boxes "BoxId::${box}")
    endforeach()
    list(JOIN boxes ", " boxes)
    set(${out} "${boxes}" PARENT_SCOPE)
    set(${count} ${length} PARENT_SCOPE)
endfunction()

# A JSON list of texts as the items of a C++ initializer list, checked to
# have `expected` items.
function(_zelmoran_text_list out json expected what)
    string(JSON length LENGTH "${json}" ${ARGN})
    if(NOT length EQUAL expected)
        message(FATAL_ERROR "${what} has ${length} texts, not ${expected}")
    endif()
    math(EXPR last "${length} - 1")
    set(texts)
    foreach(i RANGE ${last})
        string(JSON text GET "${json}" ${ARGN} ${i})
        zelmoran_cxx_string(text "${text}")
        list(APPEND texts "\"${text}\"")
    endforeach()
    list(JOIN texts ", " texts)
    set(${out} "${texts}" PARENT_SCOPE)
endfunction()

function(zelmoran_generate_worked_examples json_file output)
    file(READ ${json_file} json)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${json_file})

    _zelmoran_box_list(ZELMORAN_MONTHS_INPUT_BOXES input_count "${json}" inputBoxes months)
    _zelmoran_box_list(ZELMORAN_YEARS_INPUT_BOXES years_input_count "${json}" inputBoxes years)
    _zelmoran_box_list(ZELMORAN_RESULT_BOXES result_count "${json}" resultBoxes)
    if(NOT input_count EQUAL years_input_count)
        message(FATAL_ERROR "${json_file}: months and years take different numbers of inputs")
    endif()

    set(ZELMORAN_WORKED_EXAMPLES "")
    string(JSON count LENGTH "${json}" examples)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        string(JSON name GET "${json}" examples ${i} name)
        string(JSON mode GET "${json}" examples ${i} mode)
        set(what "${json_file}: example ${i} (${name})")
        if(mode STREQUAL "months")
            set(unit Unit::Months)
        elseif(mode STREQUAL "years")
            set(unit Unit::Years)
        else()
            message(FATAL_ERROR "${what} has mode \"${mode}\", not months or years")
        endif()
        _zelmoran_text_list(inputs "${json}" ${input_count} "${what}" examples ${i} inputs)
        _zelmoran_text_list(results "${json}" ${result_count} "${what}" examples ${i} results)
        zelmoran_cxx_string(name "${name}")
        string(APPEND ZELMORAN_WORKED_EXAMPLES
            "        {\"${name}\", ${unit}, {${inputs}}, {${results}}},\n")
    endforeach()
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/worked_examples.inc.in ${output} @ONLY)
endfunction()
