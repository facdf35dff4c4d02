# The installed set as a host ships it: `cmake --install` lays it out, the
# folder is copied elsewhere, and the copy is loaded with the build's
# libraries and catalogue out of reach (hidden behind an empty folder in a
# mount namespace of the test's own where the system lets a user make one).
# The C host, which compiles against the installed headers alone, evaluates
# a + b; the example host evaluates C, COBOL (its grammar library is loaded
# by name) and an SQL DECFLOAT host variable (the decimal floating-point
# library is loaded by name); the error texts come from the copy's
# catalogue.
#
#     cmake -DBUILD_DIR=... -DCATALOG_DIR=... -DWORK_DIR=... -DEVAL=...
#           -DMINIMAL_HOST=... [-DC_COMPILER=... -DMINIMAL_HOST_SOURCE=...]
#           -P InstalledSet.cmake

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/installed
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("cmake --install failed (${rc}):\n${out}${err}")
endif()

set(shipped libnorvexa.so libplomkit.so libvosdecn.so libnorvexacobol.so libnorvexademangle.so rmq.cat)
foreach(name IN LISTS shipped)
  if(NOT EXISTS ${WORK_DIR}/installed/lib/${name})
    fail("the installed set lacks lib/${name}")
  endif()
endforeach()
set(headers NorvexaEntryPoints.h HostServices.h HostRecords.h HostStatusCodes.h)
foreach(name IN LISTS headers)
  if(NOT EXISTS ${WORK_DIR}/installed/include/${name})
    fail("the installed set lacks include/${name}")
  endif()
endforeach()
# The run path of every library is its own folder, exactly: never the
# build's, and no empty entry (the current folder).
find_program(READELF readelf)
if(READELF)
  foreach(name libnorvexa.so libplomkit.so libvosdecn.so libnorvexacobol.so libnorvexademangle.so)
    execute_process(COMMAND ${READELF} -d ${WORK_DIR}/installed/lib/${name} OUTPUT_VARIABLE dynamic)
    string(REGEX MATCHALL "Library (runpath|rpath): \\[[^]\n]*\\]" paths "${dynamic}")
    if(NOT paths STREQUAL "Library runpath: [$ORIGIN]" AND NOT paths STREQUAL "Library rpath: [$ORIGIN]")
      fail("the run path of ${name} is not $ORIGIN alone:\n${dynamic}")
    endif()
  endforeach()
endif()
# The installed headers name no header that is not installed.
file(GLOB installed_headers RELATIVE ${WORK_DIR}/installed/include ${WORK_DIR}/installed/include/*.h)
foreach(name IN LISTS installed_headers)
  file(READ ${WORK_DIR}/installed/include/${name} text)
  string(REGEX MATCHALL "[A-Za-z0-9_]+\\.h" named "${text}")
  foreach(other IN LISTS named)
    list(FIND installed_headers ${other} found)
    if(found EQUAL -1 AND NOT other MATCHES "^(stddef|stdint)\\.h$")
      fail("the installed ${name} names ${other}, which is not installed")
    endif()
  endforeach()
endforeach()

# The copy: the set in lib/, the two hosts in bin/ (the example host loads
# ../lib/libnorvexa.so beside itself).
set(copy ${WORK_DIR}/elsewhere)
file(COPY ${WORK_DIR}/installed/lib ${WORK_DIR}/installed/include DESTINATION ${copy})
file(COPY ${EVAL} ${MINIMAL_HOST} DESTINATION ${copy}/bin)
file(REMOVE_RECURSE ${WORK_DIR}/installed)
get_filename_component(eval_name ${EVAL} NAME)
get_filename_component(host_name ${MINIMAL_HOST} NAME)

# A program with an SQL DECFLOAT(16) host variable holding 1.5.
file(WRITE ${WORK_DIR}/decfloat.prog
  "language cobol\n       01 N PIC 9 VALUE 1.\n       SQL DF TYPE 996 LENGTH 8 VALUE X'2234000000000015'\n")

unset(ENV{NORVEXA_CATALOG_DIR})
unset(ENV{NORVEXA_LIBRARY_PATH})
unset(ENV{LD_LIBRARY_PATH})

# Hides the build's libraries and catalogue (the copy itself lies in the
# build folder) where unshare can make a user and mount namespace.
set(hide "")
file(MAKE_DIRECTORY ${WORK_DIR}/empty)
set(mounts "mount --bind '${WORK_DIR}/empty' '${BUILD_DIR}/lib' && mount --bind '${WORK_DIR}/empty' '${CATALOG_DIR}'")
find_program(UNSHARE unshare)
if(UNSHARE)
  execute_process(COMMAND ${UNSHARE} -rm sh -c "${mounts} && test ! -e '${BUILD_DIR}/lib/libnorvexa.so'"
    RESULT_VARIABLE hidden OUTPUT_QUIET ERROR_QUIET)
  if(hidden EQUAL 0)
    set(hide ${UNSHARE} -rm sh -c "${mounts} && exec \"$@\"" sh)
  endif()
endif()
if(NOT hide)
  message(STATUS "the build's libraries stay visible: no user namespace to hide them in")
endif()

function(run what expected)
  execute_process(COMMAND ${hide} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "${expected}")
    fail("${what}: exit ${rc}, expected output matching\n${expected}\ngot:\n${out}${err}")
  endif()
endfunction()

# The C host compiles against the installed headers alone.
if(C_COMPILER AND MINIMAL_HOST_SOURCE)
  execute_process(COMMAND ${C_COMPILER} -std=c11 -Wall -Wextra -Werror -pedantic -fsyntax-only
                          -I${copy}/include ${MINIMAL_HOST_SOURCE}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    fail("the C host does not compile against the installed headers:\n${out}${err}")
  endif()
endif()
run("the C host" "a \\+ b = 7\n.*ZEMT0003E The name c is not defined"
  ${copy}/bin/${host_name} ${copy}/lib/libnorvexa.so)
run("C" "^a \\+ b\t0\t0\t0\ttrue\ta \\+ b\t-\t7\t-\nnosuch\t0\t11002\t[^\n]*ZEMT0003E The name nosuch is not defined"
  ${copy}/bin/${eval_name} --tsv --program c "a + b" "nosuch")
run("COBOL" "^FLD OF GRP\t0\t0\t0\ttrue\tFLD OF GRP\t-\t\\+012\\.50\t-\n"
  ${copy}/bin/${eval_name} --tsv --program cobol "FLD OF GRP")
run("decimal floating point" "^DF\t0\t0\t0\t[^\t]*\tDF\t-\t\\+?1\\.5[^\t]*\t-\n"
  ${copy}/bin/${eval_name} --tsv --program ${WORK_DIR}/decfloat.prog "DF")
file(REMOVE_RECURSE ${WORK_DIR})
