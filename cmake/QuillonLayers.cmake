# The layers of the code, lowest first: a file may include files of its own
# layer and of the layers it uses, directly or through another, never others.
# Every library names its files here as it is defined, so the layer test
# (scripts/check_layers.cmake, run by ctest) knows the layer of each file from
# the same lists the build uses. A file that no list names is a fault of its
# own: it would escape the check.
set_property(GLOBAL PROPERTY QUILLON_LAYERS "")
set_property(GLOBAL PROPERTY QUILLON_LAYER_LINES "")

# quillon_layer_files(<layer> [NO_QT] [USES <layers>] FILES <paths relative to this folder>)
# Records a layer (a layer named again keeps what it was first given) and its
# files. USES: the layers it builds on; with theirs, in turn, they are all its
# files may include besides its own, so two layers that do not use each other
# (the command line and the window) may not include each other either.
# NO_QT: its files may include no Qt header.
function(quillon_layer_files layer)
    cmake_parse_arguments(arg "NO_QT" "" "USES;FILES" ${ARGN})
    get_property(layers GLOBAL PROPERTY QUILLON_LAYERS)
    if(NOT layer IN_LIST layers)
        set(reach "")
        foreach(used IN LISTS arg_USES)
            if(NOT used IN_LIST layers)
                message(FATAL_ERROR "layer ${layer} uses ${used}, which is not recorded before it")
            endif()
            get_property(below GLOBAL PROPERTY QUILLON_LAYER_REACH_${used})
            list(APPEND reach ${used} ${below})
        endforeach()
        list(REMOVE_DUPLICATES reach)
        set_property(GLOBAL PROPERTY QUILLON_LAYER_REACH_${layer} ${reach})
        set_property(GLOBAL APPEND PROPERTY QUILLON_LAYERS ${layer})
        set(line "layer ${layer}")
        if(arg_NO_QT)
            string(APPEND line " no-qt")
        endif()
        if(reach)
            list(JOIN reach " " uses)
            string(APPEND line " uses ${uses}")
        endif()
        set_property(GLOBAL APPEND PROPERTY QUILLON_LAYER_LINES "${line}")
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
