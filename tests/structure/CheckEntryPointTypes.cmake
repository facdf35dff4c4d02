# Every name libnorvexa.so exports to a host (main, errHandler and every Dbg
# entry point) has its function-pointer type in the installed header
# NorvexaEntryPoints.h (main: NorvexaMainFn, every other X: XFn), the header
# types no name the library does not export, and each type is the type of
# the library's own function: a C++ source made from the exports compares
# them (static_assert of decltype against the type), and a C source checks
# that the header's types compile as C11 from the installed headers alone.
#
#     cmake -DLIBRARY=... -DNM=... -DHEADER_DIR=... -DSOURCE_DIR=... -DCXX=... -DCC=... -DWORK_DIR=...
#           -P CheckEntryPointTypes.cmake
cmake_minimum_required(VERSION 3.25)

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/ReadExports.cmake)
read_exports(${LIBRARY} ${NM} symbols)
set(exported "")
foreach(name IN LISTS symbols)
  if(name MATCHES "^(Dbg2?[A-Z][A-Za-z0-9_]*|errHandler|main)$")
    list(APPEND exported ${name})
  endif()
endforeach()
list(SORT exported)
list(REMOVE_DUPLICATES exported)
if(NOT "main" IN_LIST exported OR NOT "DbgInitialize" IN_LIST exported)
  fail("${LIBRARY} exports neither main nor DbgInitialize: the export table was not read")
endif()

# The names the header types: typedef ... (*NameFn)(...).
file(READ ${HEADER_DIR}/NorvexaEntryPoints.h header)
string(REGEX MATCHALL "\\(\\*[A-Za-z0-9_]+Fn\\)" typed "${header}")
set(names "")
foreach(item IN LISTS typed)
  string(REGEX REPLACE "^\\(\\*([A-Za-z0-9_]+)Fn\\)$" "\\1" name "${item}")
  if(name STREQUAL "NorvexaMain")
    set(name main)
  endif()
  list(APPEND names ${name})
endforeach()

set(faults "")
foreach(name IN LISTS exported)
  if(NOT name IN_LIST names)
    string(APPEND faults "  exported without a type: ${name}\n")
  endif()
endforeach()
foreach(name IN LISTS names)
  if(NOT name IN_LIST exported)
    string(APPEND faults "  typed but not exported: ${name}\n")
  endif()
endforeach()
if(faults)
  fail("NorvexaEntryPoints.h and the exports of ${LIBRARY} differ:\n${faults}")
endif()

# The types are those of the library's functions (main is declared by the
# plug-in's own source, under another C++ name: the header's type is checked
# against the table word's use instead).
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(GLOB internal RELATIVE ${SOURCE_DIR}/Engine/eval/common ${SOURCE_DIR}/Engine/eval/common/api/*EntryPoints.h)
set(cxx "// Made by CheckEntryPointTypes.cmake from the library's exports.\n")
string(APPEND cxx "#include \"NorvexaEntryPoints.h\"\n")
foreach(file IN LISTS internal)
  string(APPEND cxx "#include \"${file}\"\n")
endforeach()
string(APPEND cxx "#include <cstdint>\n#include <type_traits>\n")
string(APPEND cxx "static_assert(std::is_same_v<NorvexaMainFn, int (*)(std::uintptr_t*)>);\n")
set(c "/* Made by CheckEntryPointTypes.cmake from the library's exports. */\n#include \"NorvexaEntryPoints.h\"\n")
foreach(name IN LISTS exported)
  if(NOT name STREQUAL "main")
    string(APPEND cxx "static_assert(std::is_same_v<decltype(&${name}), ${name}Fn>, \"${name}Fn\");\n")
  endif()
  set(type ${name}Fn)
  if(name STREQUAL "main")
    set(type NorvexaMainFn)
  endif()
  string(APPEND c "${type} pointer_${name};\n")
endforeach()
file(WRITE ${WORK_DIR}/EntryPointTypes.cpp "${cxx}")
file(WRITE ${WORK_DIR}/EntryPointTypes.c "${c}")

execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${HEADER_DIR} -I${SOURCE_DIR}/Engine/eval/common
                        ${WORK_DIR}/EntryPointTypes.cpp
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("a type of NorvexaEntryPoints.h is not the type of the library's function:\n${out}${err}")
endif()
execute_process(COMMAND ${CC} -std=c11 -Wall -Wextra -Werror -pedantic -fsyntax-only -I${HEADER_DIR}
                        ${WORK_DIR}/EntryPointTypes.c
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("NorvexaEntryPoints.h does not compile as C11:\n${out}${err}")
endif()
list(LENGTH exported count)
message(STATUS "${count} exports, each typed as the library's function")
file(REMOVE_RECURSE ${WORK_DIR})
