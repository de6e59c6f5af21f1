# The browser's build (preset web): the whole program as WebAssembly in a static site,
# build/web/site/, and the same program for node, on which the tests run.

# emcc's optimiser of the generated script needs node's module acorn, which Debian keeps apart
# from node's own modules.
find_program(PONIRUN_NODE node REQUIRED)
find_path(PONIRUN_NODE_MODULES acorn/package.json HINTS /usr/share/nodejs
  NO_CMAKE_FIND_ROOT_PATH REQUIRED
  DOC "The folder of node's modules that holds acorn, for emcc's optimiser")
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=${PONIRUN_NODE_MODULES})
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The program's floors as the native build has them, with what the browser lacks left out by
# the build's choices (the top CMakeLists.txt): the terminal and the window, libpng (the built-in
# PNG writer), a CP932 iconv (the table), loadable modules and Graphviz (--map writes only .dot
# files).
include(${CMAKE_CURRENT_LIST_DIR}/floors.cmake)
target_compile_definitions(ponirun_shell PRIVATE PONIRUN_LOCALE_FROM_PROGRAM="../share/locale")

# The command-line program under node, with the host's files (NODERAWFS): its plain device is
# what the transcript tests run.
target_link_options(ponirun PRIVATE
  -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
set(PONIRUN_NODE_PROGRAM ${CMAKE_BINARY_DIR}/ponirun)
file(GENERATE OUTPUT ${PONIRUN_NODE_PROGRAM}
  CONTENT "#!/bin/sh\nexec ${PONIRUN_NODE} --no-experimental-fetch \"$<TARGET_FILE:ponirun>\" \"$@\"\n"
  FILE_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(${CMAKE_CURRENT_LIST_DIR}/web_site.cmake)

# The tests: the text floor's under node, the transcripts on the program for node, the page in
# headless Chromium.
if(NOT PONIRUN_TESTS)
  return()
endif()
enable_testing()
set(CMAKE_CROSSCOMPILING_EMULATOR ${PONIRUN_NODE} --no-experimental-fetch)
# GoogleTest is built from its sources here, for WebAssembly.
find_path(PONIRUN_GOOGLETEST_SOURCE googletest/include/gtest/gtest.h HINTS /usr/src/googletest
  NO_CMAKE_FIND_ROOT_PATH REQUIRED
  DOC "GoogleTest's sources (Debian's googletest package), built for the browser's tests")
add_subdirectory(${PONIRUN_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# The page's tests drive Chromium through selenium: the first python3 on PATH that has it.
function(ponirun_has_selenium result python)
  execute_process(COMMAND ${python} -c "import selenium" RESULT_VARIABLE failed
    OUTPUT_QUIET ERROR_QUIET)
  if(failed)
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()
find_program(PONIRUN_TEST_PYTHON python3 VALIDATOR ponirun_has_selenium REQUIRED
  DOC "A python3 with selenium, for the page's tests")
# The text floor's tests, the converter's among them; the table's own test needs the host's iconv.
file(GLOB PONIRUN_WEB_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/text/*_test.cpp)
list(FILTER PONIRUN_WEB_TEST_SOURCES EXCLUDE REGEX ".*/cp932_table_test\\.cpp$")
add_executable(web_tests ${PONIRUN_WEB_TEST_SOURCES})
target_link_libraries(web_tests PRIVATE ponirun_text gtest_main)
target_include_directories(web_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_options(web_tests PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
set_target_properties(web_tests PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_CROSSCOMPILING_EMULATOR}")
add_test(NAME text_tests_under_node COMMAND web_tests)
# The floors hold here as natively: an include against them does not build.
add_subdirectory(${CMAKE_SOURCE_DIR}/tests/layers ${CMAKE_BINARY_DIR}/tests/layers)

# The native build, whose programs the browser build's tests also run: its transcript tests on
# the program for node, and its program as the reference of the page's files and pictures.
set(PONIRUN_NATIVE_BUILD ${CMAKE_SOURCE_DIR}/build/release CACHE PATH
  "The native build that the web build's tests compare with")
add_test(NAME transcripts_under_node COMMAND ${PONIRUN_NATIVE_BUILD}/tests/transcripts_tests)
set_tests_properties(transcripts_under_node PROPERTIES
  ENVIRONMENT "PONIRUN_PROGRAM=${PONIRUN_NODE_PROGRAM}")
add_test(NAME page_in_chromium
  COMMAND ${PONIRUN_TEST_PYTHON} ${CMAKE_SOURCE_DIR}/tests/web/page_test.py ${PONIRUN_SITE}
          ${PONIRUN_NATIVE_BUILD}/ponirun ${CMAKE_SOURCE_DIR}/tests/transcripts/cases)
set_tests_properties(page_in_chromium PROPERTIES TIMEOUT 600)
add_test(NAME asyncify_list
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/asyncify_list_test.py
          ${CMAKE_SOURCE_DIR}/scripts/asyncify_list.py)
add_test(NAME site_compressed
  COMMAND ${CMAKE_SOURCE_DIR}/tests/web/site_compressed_test.sh ${PONIRUN_SITE})
# The page's program uses no C++ stream, which would bring the streams' locales in with it.
add_test(NAME page_program_without_streams
  COMMAND ${CMAKE_SOURCE_DIR}/tests/web/no_streams_test.sh ${PONIRUN_ASYNCIFY_PROBE}/ponirun.wasm)
# Japanese typed into the page through a real input method, in Chromium on a virtual display;
# skipped where the framework or its anthy engine is not installed.
set(PONIRUN_PAGE_IME_DISPLAY_ibus 210)
set(PONIRUN_PAGE_IME_DISPLAY_fcitx5 230)
foreach(framework ibus fcitx5)
  add_test(NAME page_input_method_${framework}
    COMMAND ${PONIRUN_TEST_PYTHON} ${CMAKE_SOURCE_DIR}/tests/web/input_method_page_test.py
            ${PONIRUN_SITE} ${framework} ${PONIRUN_PAGE_IME_DISPLAY_${framework}})
  set_tests_properties(page_input_method_${framework} PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 600 RUN_SERIAL TRUE)
endforeach()
add_test(NAME site_licences
  COMMAND ${CMAKE_SOURCE_DIR}/tests/web/site_licences_test.sh ${PONIRUN_SITE} ${CMAKE_SOURCE_DIR})
