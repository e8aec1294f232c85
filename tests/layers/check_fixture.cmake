# Runs the layer checker on a tiny tree (fixture/) that holds one fault of each
# kind beside includes that are allowed (within a layer, beside the file,
# to a layer used, Qt in a layer that may use it), and fails unless the checker
# reports exactly those faults and fails itself.
#   cmake -DCHECKER=<check_layers.cmake> -P check_fixture.cmake
set(fixture "${CMAKE_CURRENT_LIST_DIR}/fixture")
execute_process(
    COMMAND ${CMAKE_COMMAND} -DMAP=${fixture}/layers.txt -DROOT=${fixture} -P ${CHECKER}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(expected
    "Qt in layer lower: src/lower/qtuser.h includes <QString>"
    "in no library: src/lower/stray.h"
    "include of a layer not used: src/side/aside.cpp (side) includes \"upper/top.h\" (upper)"
    "upward include: src/lower/upward.cpp (lower) includes \"upper/top.h\" (upper)")
string(REGEX MATCHALL "[^\n]+" lines "${err}")
list(FILTER lines EXCLUDE REGEX "layer check|^CMake Error|^ *$|^Call Stack|check_layers.cmake")
list(SORT lines)
if(result EQUAL 0)
    message(FATAL_ERROR "the checker passed a tree with upward includes:\n${out}${err}")
endif()
if(NOT lines STREQUAL expected)
    list(JOIN lines "\n  " got)
    list(JOIN expected "\n  " want)
    message(FATAL_ERROR "the checker reported\n  ${got}\ninstead of\n  ${want}")
endif()
