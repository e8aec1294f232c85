# Checks that every #include stays within its layer or reaches a layer it
# uses, so an upward or sideways include fails a test even though every
# library exports the whole of src/ as its include directory and the compiler
# would take it: each library exposes only its own headers and those of the
# layers below it that it uses.
#
#   cmake -DMAP=<layer map> -DROOT=<tree the map's paths are relative to> -P check_layers.cmake
#
# The map has one entry a line:
#   include-root <dir>      a folder quoted includes are looked up in
#   scan <dir>              a folder whose .h and .cpp files are checked
#   layer <name> [no-qt] [uses <layer>...]
#                           the layers, lowest first; no-qt: no Qt header
#                           allowed; uses: every layer its files may include
#                           besides their own (those it builds on, directly
#                           or through another)
#   file <layer> <path>     a file and the layer of its library
# A quoted include is looked up beside the including file first, then in each
# include root, as the compiler does; one that is not a file of the tree (a
# system or library header) is not ours to check. Each fault is printed as one
# line; the script fails when there is any.
cmake_minimum_required(VERSION 3.25)
if(NOT MAP OR NOT ROOT)
    message(FATAL_ERROR "usage: cmake -DMAP=<layer map> -DROOT=<source tree> -P check_layers.cmake")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(include_roots "")
set(scan_dirs "")
set(layers "")
set(no_qt_layers "")
# reach_<layer>: the layers a layer's files may include besides their own.
file(STRINGS "${MAP}" entries)
foreach(entry IN LISTS entries)
    string(REPLACE " " ";" fields "${entry}")
    list(GET fields 0 kind)
    if(kind STREQUAL "include-root")
        list(GET fields 1 dir)
        list(APPEND include_roots "${dir}")
    elseif(kind STREQUAL "scan")
        list(GET fields 1 dir)
        list(APPEND scan_dirs "${dir}")
    elseif(kind STREQUAL "layer")
        list(GET fields 1 name)
        list(APPEND layers "${name}")
        if("no-qt" IN_LIST fields)
            list(APPEND no_qt_layers "${name}")
        endif()
        set("reach_${name}" "")
        list(FIND fields "uses" uses_at)
        if(uses_at GREATER 0)
            math(EXPR first "${uses_at} + 1")
            list(SUBLIST fields ${first} -1 "reach_${name}")
        endif()
    elseif(kind STREQUAL "file")
        list(GET fields 1 name)
        list(GET fields 2 path)
        list(FIND layers "${name}" rank)
        if(rank LESS 0)
            message(FATAL_ERROR "${MAP}: file ${path} names the unknown layer ${name}")
        endif()
        # Paths hold "/" and "."; a variable name may hold both.
        set("layer_of_${path}" "${name}")
    endif()
endforeach()

set(faults "")
set(checked 0)
foreach(dir IN LISTS scan_dirs)
    file(GLOB_RECURSE found RELATIVE "${ROOT}" "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp")
    list(SORT found)
    foreach(path IN LISTS found)
        math(EXPR checked "${checked} + 1")
        if(NOT DEFINED "layer_of_${path}")
            list(APPEND faults "in no library: ${path}")
            continue()
        endif()
        set(layer "${layer_of_${path}}")
        list(FIND layers "${layer}" rank)
        get_filename_component(here "${path}" DIRECTORY)
        file(STRINGS "${ROOT}/${path}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(line IN LISTS includes)
            if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<(Q[A-Za-z0-9_/]*)>")
                if(layer IN_LIST no_qt_layers)
                    list(APPEND faults "Qt in layer ${layer}: ${path} includes <${CMAKE_MATCH_1}>")
                endif()
                continue()
            endif()
            if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
                continue()
            endif()
            set(included "${CMAKE_MATCH_1}")
            set(target "")
            foreach(base IN ITEMS "${here}" ${include_roots})
                if(EXISTS "${ROOT}/${base}/${included}")
                    file(RELATIVE_PATH target "${ROOT}" "${ROOT}/${base}/${included}")
                    break()
                endif()
            endforeach()
            if(target STREQUAL "" OR NOT DEFINED "layer_of_${target}")
                continue()  # not ours, or reported as in no library
            endif()
            set(target_layer "${layer_of_${target}}")
            if(target_layer STREQUAL layer OR target_layer IN_LIST "reach_${layer}")
                continue()
            endif()
            list(FIND layers "${target_layer}" target_rank)
            if(target_rank GREATER rank)
                list(APPEND faults
                     "upward include: ${path} (${layer}) includes \"${included}\" (${target_layer})")
            else()
                list(APPEND faults
                     "include of a layer not used: ${path} (${layer}) includes \"${included}\" (${target_layer})")
            endif()
        endforeach()
    endforeach()
endforeach()

list(LENGTH faults count)
foreach(fault IN LISTS faults)
    message("${fault}")
endforeach()
if(count GREATER 0)
    message(FATAL_ERROR "layer check: ${count} faults in ${checked} files")
endif()
message(STATUS "layer check: ${checked} files, every include stays within the layers it may use")
