# The dynamic exports of libnorvexa.so are exactly the names the evaluator
# offers its hosts: data/exports.txt (the data type routine libraries, the
# decimal library's binding, `main` and the entry points), plus any further
# `Dbg` entry point. Run with cmake -P and LIBRARY, NM and LIST.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ReadExports.cmake)
read_exports(${LIBRARY} ${NM} exported)
file(STRINGS ${LIST} expected)
set(faults "")
foreach(name IN LISTS exported)
  if(NOT name IN_LIST expected AND NOT name STREQUAL "main" AND NOT name MATCHES "^Dbg2?[A-Z]")
    string(APPEND faults "  exported but not offered: ${name}\n")
  endif()
endforeach()
foreach(name IN LISTS expected)
  if(NOT name IN_LIST exported)
    string(APPEND faults "  offered but not exported: ${name}\n")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "The exports of ${LIBRARY} differ from ${LIST}:\n${faults}")
endif()
list(LENGTH exported count)
message(STATUS "${count} exports, as offered")
