# The CP932 table of the build host's iconv, made at build time: the converter of a C library
# without CP932 (the browser's) and the test that holds it to the host's.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(PONIRUN_CP932_TABLE ${CMAKE_BINARY_DIR}/generated/cp932_table_data.cpp)
add_custom_command(
  OUTPUT ${PONIRUN_CP932_TABLE}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/make_cp932_table.py ${PONIRUN_CP932_TABLE}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make_cp932_table.py
  COMMENT "Making the CP932 table from the host's iconv"
  VERBATIM)
# Targets of other folders that compile the table wait for it.
add_custom_target(ponirun_cp932_table DEPENDS ${PONIRUN_CP932_TABLE})
