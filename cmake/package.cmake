# The Debian package: `cpack -G DEB` in a build folder makes ponirun_<version>_<arch>.deb of what
# `cmake --install` puts in place, with the libraries the program links as Depends (found by
# dpkg-shlibdeps when the package is made) and those of the modules of the terminal, the PNG
# writer and the map as Depends, the font as Depends and the window's libraries as Recommends,
# since the program runs without them.
set(PONIRUN_PACKAGE_MAINTAINER "ponirun maintainers <ponirun@example.org>"
  CACHE STRING "The Maintainer of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ponirun)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${PONIRUN_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Japanese chatterbot that learns what you teach it")
# The synopsis line is the summary; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "ぽにるん, a chatterbot of the PC-9801 days, talks with you in a restricted
Japanese grammar of subject, verb and predicate. She answers questions from
what she knows, reasoning along chains of sentences, asks about statements she
does not know and keeps what you teach her in a knowledge file that only grows.
The dialogue runs on an emulated 80x25 text screen over a 640x400 picture, in
the terminal, in a desktop window, or as plain text on stdin and stdout.")

# Read by cpack: the dependencies of the binaries as they were built.
set(PONIRUN_DEPENDED_MODULES)
foreach(module ponirun_terminal_module ponirun_png_module ponirun_map_layout)
  if(TARGET ${module})
    list(APPEND PONIRUN_DEPENDED_MODULES $<TARGET_FILE:${module}>)
  endif()
endforeach()
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/ponirun_package_options.cmake)
file(GENERATE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT "
set(PONIRUN_PROGRAM \"$<TARGET_FILE:ponirun>\")
set(PONIRUN_WINDOW_MODULE \"$<TARGET_FILE:ponirun_window_module>\")
set(PONIRUN_DEPENDED_MODULES \"${PONIRUN_DEPENDED_MODULES}\")
set(PONIRUN_SHLIBDEPS_DIR \"${CMAKE_BINARY_DIR}/shlibdeps\")
include(\"${CMAKE_SOURCE_DIR}/cmake/package_depends.cmake\")
")
include(CPack)

if(PONIRUN_TESTS)
  add_test(NAME DebianPackage.BuildsUnpacksAndTalks
    COMMAND ${CMAKE_SOURCE_DIR}/tests/packaging/package_test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION}
            $<TARGET_FILE:ponirun>)
  # A whole release build of its own: alone, so that its load slows no test that watches a
  # screen.
  add_test(NAME DebianPackage.TheReadmeCommandsMakeItOnAFreshClone
    COMMAND ${CMAKE_SOURCE_DIR}/tests/packaging/clean_clone_test.sh ${CMAKE_SOURCE_DIR}
            ${PROJECT_VERSION})
  set_tests_properties(DebianPackage.TheReadmeCommandsMakeItOnAFreshClone PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 1800 RUN_SERIAL TRUE LABELS "slow;package")
endif()
