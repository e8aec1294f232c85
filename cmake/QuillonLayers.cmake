# The layers of the code, lowest first: a file may include files of its own
# layer and of the layers below it, never above. Every library names its files
# here as it is defined, so the layer test (scripts/check_layers.cmake, run by
# ctest) knows the layer of each file from the same lists the build uses. A
# file that no list names is a fault of its own: it would escape the check.
set_property(GLOBAL PROPERTY QUILLON_LAYERS "")
set_property(GLOBAL PROPERTY QUILLON_LAYER_LINES "")

# quillon_layer_files(<layer> [NO_QT] FILES <paths relative to this folder>)
# Appends the layer above the ones recorded so far (a layer named again keeps
# its place) and records its files. NO_QT: its files may include no Qt header.
function(quillon_layer_files layer)
    cmake_parse_arguments(arg "NO_QT" "" "FILES" ${ARGN})
    get_property(layers GLOBAL PROPERTY QUILLON_LAYERS)
    if(NOT layer IN_LIST layers)
        set_property(GLOBAL APPEND PROPERTY QUILLON_LAYERS ${layer})
        if(arg_NO_QT)
            set_property(GLOBAL APPEND PROPERTY QUILLON_LAYER_LINES "layer ${layer} no-qt")
        else()
            set_property(GLOBAL APPEND PROPERTY QUILLON_LAYER_LINES "layer ${layer}")
        endif()
    endif()
    foreach(file IN LISTS arg_FILES)
        file(RELATIVE_PATH path "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
        set_property(GLOBAL APPEND PROPERTY QUILLON_LAYER_LINES "file ${layer} ${path}")
    endforeach()
endfunction()

# quillon_write_layer_map(<file>): the map the layer test reads. The code
# includes from src/ (every library exports it); src/ and app/ are checked.
function(quillon_write_layer_map map)
    get_property(lines GLOBAL PROPERTY QUILLON_LAYER_LINES)
    list(PREPEND lines "include-root src" "scan src" "scan app")
    list(JOIN lines "\n" text)
    file(CONFIGURE OUTPUT "${map}" CONTENT "${text}\n" @ONLY)
endfunction()
