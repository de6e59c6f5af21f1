# The program's floors (src/), and the CP932 table that the text floor compiles: the same for
# the native build and the browser's.
include(${CMAKE_CURRENT_LIST_DIR}/cp932_table.cmake)
add_subdirectory(${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/src)
target_sources(ponirun_text PRIVATE ${PONIRUN_CP932_TABLE})
add_dependencies(ponirun_text ponirun_cp932_table)
