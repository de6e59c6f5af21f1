# Run by cpack before it makes the Debian package: what the program and the modules of the
# terminal, the PNG writer and the map link becomes Depends, what only the window module links
# becomes Recommends.
if(CPACK_GENERATOR STREQUAL "DEB")
  # dpkg-shlibdeps wants to stand in a source package; an empty control file is enough.
  file(MAKE_DIRECTORY ${PONIRUN_SHLIBDEPS_DIR}/debian)
  file(TOUCH ${PONIRUN_SHLIBDEPS_DIR}/debian/control)
  set(depended -e${PONIRUN_PROGRAM})
  foreach(module ${PONIRUN_DEPENDED_MODULES})
    list(APPEND depended -e${module})
  endforeach()
  execute_process(
    COMMAND dpkg-shlibdeps -O ${depended} -dRecommends -e${PONIRUN_WINDOW_MODULE}
    WORKING_DIRECTORY ${PONIRUN_SHLIBDEPS_DIR}
    OUTPUT_VARIABLE fields
    ERROR_VARIABLE complaints
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-shlibdeps failed: ${complaints}")
  endif()
  string(REGEX MATCH "shlibs:Depends=([^\n]*)" found "${fields}")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}, unifont")
  string(REGEX MATCH "shlibs:Recommends=([^\n]*)" found "${fields}")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${CMAKE_MATCH_1}")
endif()
