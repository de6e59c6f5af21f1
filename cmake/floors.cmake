# The program's floors (src/), and the CP932 table that the text floor compiles: the same for
# the native build and the browser's, but for the code of every code point, which only the native
# program holds (the browser's makes its encoder from the decoding tables at first use).
include(${CMAKE_CURRENT_LIST_DIR}/cp932_table.cmake)
add_subdirectory(${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/src)
target_sources(ponirun_text PRIVATE ${PONIRUN_CP932_TABLE})
if(NOT EMSCRIPTEN)
  target_sources(ponirun_text PRIVATE ${PONIRUN_CP932_ENCODINGS})
endif()
target_compile_definitions(ponirun_text PRIVATE PONIRUN_CP932_EVERY_CODE=$<NOT:$<BOOL:${EMSCRIPTEN}>>)
add_dependencies(ponirun_text ponirun_cp932_table)
