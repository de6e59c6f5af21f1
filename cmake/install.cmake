# What `cmake --install` puts where: the program in bin/, its modules (the terminal, the window,
# the PNG writer, the map's layout) in a folder of their own under lib/, the manual pages (English and Japanese), the README, the package's notes, the
# bash completion, the desktop entry and its icons under share/.
include(GNUInstallDirs)

set(PONIRUN_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/ponirun)
set(PONIRUN_MODULES ponirun_window_module)
if(TARGET ponirun_terminal_module)
  list(APPEND PONIRUN_MODULES ponirun_terminal_module)
endif()
if(TARGET ponirun_png_module)
  list(APPEND PONIRUN_MODULES ponirun_png_module)
endif()
if(TARGET ponirun_map_layout)
  list(APPEND PONIRUN_MODULES ponirun_map_layout)
endif()
set(PONIRUN_DOC_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/doc/ponirun)

# The installed program looks for its modules relative to where it lies itself.
file(RELATIVE_PATH PONIRUN_MODULE_FROM_PROGRAM
  /${CMAKE_INSTALL_BINDIR} /${PONIRUN_MODULE_INSTALL_DIR})
target_compile_definitions(ponirun_text PRIVATE
  PONIRUN_MODULE_FROM_PROGRAM="${PONIRUN_MODULE_FROM_PROGRAM}")
# And the message catalogues likewise.
file(RELATIVE_PATH PONIRUN_LOCALE_FROM_PROGRAM
  /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LOCALEDIR})
target_compile_definitions(ponirun_shell PRIVATE
  PONIRUN_LOCALE_FROM_PROGRAM="${PONIRUN_LOCALE_FROM_PROGRAM}")

# Built hardened, as Debian builds its packages: in the optimised builds checked string functions
# where the sizes are known (not under the sanitizers, which check those calls their own way), and
# a read-only table of imports.
if(NOT PONIRUN_SANITIZE AND NOT PONIRUN_FUZZ)
  get_property(PONIRUN_LAYERS GLOBAL PROPERTY PONIRUN_LAYERS)
  foreach(target ${PONIRUN_LAYERS} ponirun ${PONIRUN_MODULES})
    target_compile_definitions(${target} PRIVATE
      $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  endforeach()
endif()
foreach(target ponirun ${PONIRUN_MODULES})
  target_link_options(${target} PRIVATE -Wl,-z,relro,-z,now)
endforeach()

# Manual pages and changelogs are installed compressed, as Debian keeps them.
set(PONIRUN_COMPRESSED_DOCS)
foreach(pair "docs/ponirun.1:ponirun.1" "docs/ja/ponirun.1:ja/ponirun.1"
             "packaging/changelog:changelog")
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 source)
  list(GET pair 1 name)
  set(copy ${CMAKE_BINARY_DIR}/installed/${name})
  get_filename_component(folder ${copy} DIRECTORY)
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/${source} ${copy}
    COMMAND gzip -9nf ${copy}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND PONIRUN_COMPRESSED_DOCS ${copy}.gz)
endforeach()
add_custom_target(ponirun_compressed_docs ALL DEPENDS ${PONIRUN_COMPRESSED_DOCS})

install(TARGETS ponirun RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ${PONIRUN_MODULES} LIBRARY DESTINATION ${PONIRUN_MODULE_INSTALL_DIR})
# A stripped install (`--strip`, and the package) drops the compilers' notes too, as Debian's
# packages do.
set(PONIRUN_STRIPPED ${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:ponirun>)
foreach(module ${PONIRUN_MODULES})
  list(APPEND PONIRUN_STRIPPED ${PONIRUN_MODULE_INSTALL_DIR}/$<TARGET_FILE_NAME:${module}>)
endforeach()
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(file ${PONIRUN_STRIPPED})
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${file}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")
install(FILES ${CMAKE_BINARY_DIR}/installed/ponirun.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/installed/ja/ponirun.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
install(FILES README.md packaging/copyright ${CMAKE_BINARY_DIR}/installed/changelog.gz
  DESTINATION ${PONIRUN_DOC_INSTALL_DIR})
install(FILES packaging/ponirun.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ponirun)

# The desktop entry starts the window; its icon, cut from the screen (scripts/make_icons.py), in
# the sizes of the hicolor theme and as an SVG.
install(FILES packaging/ponirun.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32 48 64 128 256)
  install(FILES packaging/icons/ponirun-${size}.png RENAME ponirun.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES packaging/icons/ponirun.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The messages in Japanese: po/ja.po made into a catalogue in the build folder's locale/, where
# the program as built finds it, and installed under share/locale/.
find_program(PONIRUN_MSGFMT msgfmt REQUIRED)
set(PONIRUN_CATALOGUE ${CMAKE_BINARY_DIR}/locale/ja/LC_MESSAGES/ponirun.mo)
add_custom_command(OUTPUT ${PONIRUN_CATALOGUE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/ja/LC_MESSAGES
  COMMAND ${PONIRUN_MSGFMT} --check -o ${PONIRUN_CATALOGUE} ${CMAKE_SOURCE_DIR}/po/ja.po
  DEPENDS ${CMAKE_SOURCE_DIR}/po/ja.po
  VERBATIM)
add_custom_target(ponirun_catalogues ALL DEPENDS ${PONIRUN_CATALOGUE})
install(FILES ${PONIRUN_CATALOGUE} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/ja/LC_MESSAGES)
add_dependencies(ponirun ponirun_catalogues)
