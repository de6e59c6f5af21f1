# The CP932 table of the build host's iconv, made at build time: the converter of a C library
# without CP932 (the browser's) and the test that holds it to the host's. The code of every code
# point is a table of its own, which the native program compiles; the browser's makes its
# encoder at first use from the decoding tables instead.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(PONIRUN_CP932_TABLE ${CMAKE_BINARY_DIR}/generated/cp932_table_data.cpp)
set(PONIRUN_CP932_ENCODINGS ${CMAKE_BINARY_DIR}/generated/cp932_encodings_data.cpp)
add_custom_command(
  OUTPUT ${PONIRUN_CP932_TABLE} ${PONIRUN_CP932_ENCODINGS}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/make_cp932_table.py
          ${PONIRUN_CP932_TABLE} ${PONIRUN_CP932_ENCODINGS}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make_cp932_table.py
  COMMENT "Making the CP932 table from the host's iconv"
  VERBATIM)
# Targets of other folders that compile the table wait for it.
add_custom_target(ponirun_cp932_table DEPENDS ${PONIRUN_CP932_TABLE} ${PONIRUN_CP932_ENCODINGS})
