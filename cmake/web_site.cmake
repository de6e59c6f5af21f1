# The site: the page, its script, the program and its data (the font's glyphs of CP932, in the
# font's binary form).
set(PONIRUN_SITE ${CMAKE_BINARY_DIR}/site)
set(PONIRUN_FONT_SUBSET ${CMAKE_BINARY_DIR}/generated/unifont_cp932.glyphs)
# The font as Debian's unifont package has it.
find_file(PONIRUN_UNIFONT unifont_jp.hex HINTS /usr/share/unifont
  NO_CMAKE_FIND_ROOT_PATH REQUIRED
  DOC "The font's glyphs (unifont_jp.hex of Debian's unifont package)")
find_file(PONIRUN_UNIFONT_NOTICE copyright HINTS /usr/share/doc/unifont NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH REQUIRED
  DOC "The font's copyright notice (Debian's of the unifont package)")
find_file(PONIRUN_GPL2 GPL-2 HINTS /usr/share/common-licenses NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH REQUIRED
  DOC "The GPL, version 2, that the font's notice names")
# D3, which the page loads to lay out the map of what she knows, as Debian's libjs-d3 has it.
find_file(PONIRUN_D3 d3.min.js HINTS /usr/share/javascript/d3 NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH REQUIRED
  DOC "D3, minified (d3.min.js of Debian's libjs-d3 package)")
find_file(PONIRUN_D3_NOTICE copyright HINTS /usr/share/doc/libjs-d3 NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH REQUIRED
  DOC "D3's copyright notice (Debian's of the libjs-d3 package)")
add_custom_command(
  OUTPUT ${PONIRUN_FONT_SUBSET}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/make_font_subset.py
          ${PONIRUN_UNIFONT} ${PONIRUN_FONT_SUBSET}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make_font_subset.py
  COMMENT "Taking the glyphs of CP932's characters from the font"
  VERBATIM)
add_custom_target(ponirun_font_subset DEPENDS ${PONIRUN_FONT_SUBSET})

# The program of the page. Only the functions that can be on the stack when it waits (for a key,
# a pause, a store into IndexedDB) are instrumented to unwind and rewind the stack: a probe, the
# same link with the names kept and only main instrumented, shows which those are
# (scripts/asyncify_list.py), and the site's program is linked with their list.
add_library(ponirun_web_program OBJECT ${CMAKE_SOURCE_DIR}/web/src/main.cpp
  ${CMAKE_SOURCE_DIR}/web/src/web_device.cpp ${CMAKE_SOURCE_DIR}/web/src/store_flush.cpp
  ${CMAKE_SOURCE_DIR}/web/src/knowledge_text.cpp
  ${CMAKE_SOURCE_DIR}/web/src/knowledge_map_page.cpp)
set(PONIRUN_WEB_FLOORS ponirun_dialogue ponirun_exchange ponirun_map ponirun_shell)
target_link_libraries(ponirun_web_program PRIVATE ${PONIRUN_WEB_FLOORS})
set(PONIRUN_WEB_LINK_OPTIONS
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency
  # In the browser's file system, where the program looks for the font.
  --preload-file ${PONIRUN_FONT_SUBSET}@/usr/share/unifont/unifont_cp932.glyphs)
set(PONIRUN_ASYNCIFY_PROBE ${CMAKE_BINARY_DIR}/asyncify_probe)
set(PONIRUN_ASYNCIFY_LIST ${CMAKE_BINARY_DIR}/generated/asyncify_functions.txt)
foreach(target ponirun_web_probe ponirun_web)
  add_executable(${target} $<TARGET_OBJECTS:ponirun_web_program>)
  target_link_libraries(${target} PRIVATE ${PONIRUN_WEB_FLOORS})
  add_dependencies(${target} ponirun_font_subset)
  target_link_options(${target} PRIVATE ${PONIRUN_WEB_LINK_OPTIONS})
endforeach()
target_link_options(ponirun_web_probe PRIVATE -sASYNCIFY_ONLY=main --profiling-funcs)
set_target_properties(ponirun_web_probe PROPERTIES
  OUTPUT_NAME ponirun SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${PONIRUN_ASYNCIFY_PROBE}
  LINK_DEPENDS ${PONIRUN_FONT_SUBSET})
add_custom_command(
  OUTPUT ${PONIRUN_ASYNCIFY_LIST}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/asyncify_list.py
          ${PONIRUN_ASYNCIFY_PROBE}/ponirun.wasm ${PONIRUN_ASYNCIFY_PROBE}/ponirun.js
          ${PONIRUN_ASYNCIFY_LIST}
  DEPENDS ponirun_web_probe ${CMAKE_SOURCE_DIR}/scripts/asyncify_list.py
  COMMENT "Listing the functions of the page's program that can wait"
  VERBATIM)
add_custom_target(ponirun_asyncify_list DEPENDS ${PONIRUN_ASYNCIFY_LIST})
add_dependencies(ponirun_web ponirun_asyncify_list)
target_link_options(ponirun_web PRIVATE -sASYNCIFY_ONLY=@${PONIRUN_ASYNCIFY_LIST})
set_target_properties(ponirun_web PROPERTIES
  OUTPUT_NAME ponirun SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${PONIRUN_SITE}
  LINK_DEPENDS "${PONIRUN_FONT_SUBSET};${PONIRUN_ASYNCIFY_LIST}")

file(GLOB PONIRUN_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/site/*)
foreach(page_file ${PONIRUN_PAGE_FILES})
  get_filename_component(name ${page_file} NAME)
  configure_file(${page_file} ${PONIRUN_SITE}/${name} COPYONLY)
endforeach()

# The licences beside what the site ships: the program's own, the font's for the glyphs that
# ponirun.data carries (Debian's notice of the unifont package and the licence it names); and D3,
# which the page loads to lay out the map of what she knows, with the notice of its package.
foreach(pair "${CMAKE_SOURCE_DIR}/LICENSE:LICENSE.txt"
             "${PONIRUN_UNIFONT_NOTICE}:unifont-copyright.txt"
             "${PONIRUN_GPL2}:GPL-2.txt"
             "${PONIRUN_D3}:d3.min.js"
             "${PONIRUN_D3_NOTICE}:d3-copyright.txt")
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 source)
  list(GET pair 1 name)
  configure_file(${source} ${PONIRUN_SITE}/${name} COPYONLY)
endforeach()

# Each of the site's files also compressed beside it (.gz, .br), for servers that serve those to
# the browsers that take them.
set(PONIRUN_SITE_COMPRESSED)
foreach(name ponirun.js ponirun.wasm ponirun.data LICENSE.txt unifont-copyright.txt GPL-2.txt
             d3.min.js d3-copyright.txt ${PONIRUN_PAGE_FILES})
  get_filename_component(name ${name} NAME)
  set(file ${PONIRUN_SITE}/${name})
  # The program's own three files come from its link, which no rule names them as outputs of: a
  # dependence on the target (its link) stands for them. The others are copied when configuring.
  if(name MATCHES "^ponirun\\.(js|wasm|data)$")
    set(made_by ponirun_web)
  else()
    set(made_by ${file} ponirun_web)
  endif()
  add_custom_command(
    OUTPUT ${file}.gz ${file}.br
    COMMAND gzip -9 -n -k -f ${file}
    COMMAND brotli -q 11 -k -f ${file}
    DEPENDS ${made_by}
    COMMENT "Compressing ${name} of the site"
    VERBATIM)
  list(APPEND PONIRUN_SITE_COMPRESSED ${file}.gz ${file}.br)
endforeach()
add_custom_target(ponirun_site_compressed ALL DEPENDS ${PONIRUN_SITE_COMPRESSED})
