# The shipped set: the plug-in, the libraries it links and loads by name, and
# its message catalogue, all in one folder. Each library finds the others,
# and the catalogue, beside itself ($ORIGIN), so the folder may be copied
# anywhere: nothing in it names the build folder.
#
#     cmake --install build --prefix DIR     # DIR/lib holds the set
set(NORVEXA_SHIPPED_LIBRARIES norvexa plomkit vosdecn norvexacobol norvexademangle)
set_target_properties(${NORVEXA_SHIPPED_LIBRARIES} PROPERTIES
  BUILD_RPATH_USE_ORIGIN ON
  INSTALL_RPATH "\$ORIGIN")
install(TARGETS ${NORVEXA_SHIPPED_LIBRARIES} LIBRARY DESTINATION lib)
install(FILES ${NORVEXA_CATALOG_DIR}/rmq.cat DESTINATION lib)
