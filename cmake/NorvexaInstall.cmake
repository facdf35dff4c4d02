# The shipped set: the plug-in, the libraries it links and loads by name, and
# its message catalogue, all in one folder. Each library finds the others,
# and the catalogue, beside itself ($ORIGIN), so the folder may be copied
# anywhere: nothing in it names the build folder. The headers a host is
# built against go to include/.
#
#     cmake --install build --prefix DIR     # DIR/lib the set, DIR/include the headers
# The build tree holds them in one folder too, so they are built with the
# run path they are installed with: exactly $ORIGIN. (A build run path that
# the install rewrites is padded with empty entries, which the loader reads
# as the current folder.)
set(NORVEXA_SHIPPED_LIBRARIES norvexa plomkit vosdecn norvexacobol norvexademangle)
set_target_properties(${NORVEXA_SHIPPED_LIBRARIES} PROPERTIES
  BUILD_WITH_INSTALL_RPATH ON
  INSTALL_RPATH "\$ORIGIN")
install(TARGETS ${NORVEXA_SHIPPED_LIBRARIES} LIBRARY DESTINATION lib)
install(FILES ${NORVEXA_CATALOG_DIR}/rmq.cat DESTINATION lib)
set(NORVEXA_HOST_HEADERS NorvexaEntryPoints.h HostServices.h HostRecords.h HostCallStackRecords.h
    HostSymbolRecords.h HostTypeRecords.h HostStatusCodes.h)
list(TRANSFORM NORVEXA_HOST_HEADERS PREPEND ${PROJECT_SOURCE_DIR}/Engine/eval/include/)
install(FILES ${NORVEXA_HOST_HEADERS} DESTINATION include)
