# Turns window/control_table.json into the rows of the C++ control table at
# configure time, so that the window and the tests in other languages read
# one file. A box row's name is its BoxId, so a name the core does not know
# fails the build; control_table.cpp checks the rest of what the rows must
# agree on.

include(${PROJECT_SOURCE_DIR}/cmake/cxx_literal.cmake)

# The JSON's words for a column's values, each with the C++ enumerator it
# stands for; an empty word is the column's null.
macro(_zelmoran_words column enumeration)
    set(words "${ARGN}")
    while(words)
        list(POP_FRONT words word enumerator)
        set(${column}_${word} ${enumeration}::${enumerator})
    endwhile()
endmacro()
_zelmoran_words(kind ControlKind input InputBox output OutputBox command CommandButton
    option OptionButton label Label line Line)
_zelmoran_words(command Command "" None Calculate Calculate ClearAll ClearAll Exit Exit
    Months Months Years Years)
_zelmoran_words(alignment Alignment "" None left Left centre Centre right Right)
_zelmoran_words(role LabelRole "" None heading Heading unit Unit)

# The C++ for one cell: `what` names the enumeration the JSON's word is from.
function(_zelmoran_enum out what word row)
    if(NOT DEFINED ${what}_${word})
        message(FATAL_ERROR "${row} has no ${what} called \"${word}\"")
    endif()
    set(${out} ${${what}_${word}} PARENT_SCOPE)
endfunction()

function(zelmoran_generate_control_rows json_file output)
    file(READ ${json_file} json)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${json_file})

    string(JSON title GET "${json}" title)
    string(JSON client_width GET "${json}" client width)
    string(JSON client_height GET "${json}" client height)

    # Cells are found by their column's name, whatever the columns' order.
    string(JSON column_count LENGTH "${json}" columns)
    math(EXPR last_column "${column_count} - 1")
    foreach(i RANGE ${last_column})
        string(JSON column GET "${json}" columns ${i})
        set(at_${column} ${i})
    endforeach()
    set(columns name kind command caption left top width height tabIndex alignment
        accessibleName role beside)
    foreach(column IN LISTS columns)
        if(NOT DEFINED at_${column})
            message(FATAL_ERROR "${json_file}: no column \"${column}\"")
        endif()
    endforeach()

    set(rows)
    set(beside_arrays)
    string(JSON row_count LENGTH "${json}" rows)
    math(EXPR last_row "${row_count} - 1")
    foreach(i RANGE ${last_row})
        foreach(column IN LISTS columns)
            string(JSON ${column} GET "${json}" rows ${i} ${at_${column}})
        endforeach()
        set(row "${json_file}: row ${i} (${name})")
        _zelmoran_enum(kind kind "${kind}" "${row}")
        _zelmoran_enum(command command "${command}" "${row}")
        _zelmoran_enum(alignment alignment "${alignment}" "${row}")
        _zelmoran_enum(role role "${role}" "${row}")
        if(tabIndex STREQUAL "")
            set(tabIndex -1)
        endif()
        foreach(number IN ITEMS left top width height tabIndex)
            if(NOT "${${number}}" MATCHES "^-?[0-9]+$")
                message(FATAL_ERROR "${row} has ${number} \"${${number}}\"")
            endif()
        endforeach()
        zelmoran_cxx_string(caption "${caption}")
        zelmoran_cxx_string(accessibleName "${accessibleName}")
        if(kind MATCHES "Box$")
            set(identity ".box = BoxId::${name}, .name = {}")
        else()
            zelmoran_cxx_string(name_text "${name}")
            set(identity ".box = std::nullopt, .name = u\"${name_text}\"")
        endif()
        set(beside_span "{}")
        if(NOT beside STREQUAL "")
            string(JSON beside_count LENGTH "${json}" rows ${i} ${at_beside})
            math(EXPR last_beside "${beside_count} - 1")
            set(boxes)
            foreach(j RANGE ${last_beside})
                string(JSON box GET "${json}" rows ${i} ${at_beside} ${j})
                list(APPEND boxes "BoxId::${box}")
            endforeach()
            list(JOIN boxes ", " boxes)
            string(MAKE_C_IDENTIFIER "kBeside${name}" beside_span)
            string(APPEND beside_arrays "constexpr BoxId ${beside_span}[] = {${boxes}};\n")
        endif()
        string(APPEND rows "    {.kind = ${kind}, ${identity}, .command = ${command}, "
            ".caption = u\"${caption}\", .left = ${left}, .top = ${top}, .width = ${width}, "
            ".height = ${height}, .tabIndex = ${tabIndex}, "
            ".alignment = ${alignment}, .accessibleName = u\"${accessibleName}\", "
            ".role = ${role}, .beside = ${beside_span}},\n")
    endforeach()

    set(ZELMORAN_WINDOW_TITLE "${title}")
    set(ZELMORAN_CLIENT_WIDTH ${client_width})
    set(ZELMORAN_CLIENT_HEIGHT ${client_height})
    set(ZELMORAN_BESIDE_ARRAYS "${beside_arrays}")
    set(ZELMORAN_CONTROL_ROWS "${rows}")
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/control_rows.inc.in ${output} @ONLY)
endfunction()
