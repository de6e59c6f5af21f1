# The toolchain of the browser's build (preset web): emscripten's own, found beside the emcc on
# PATH (or named by EMSCRIPTEN_ROOT, the folder that holds emcc and its cmake/ folder).
find_program(PONIRUN_EMCC emcc REQUIRED)
get_filename_component(PONIRUN_EMCC_FOLDER ${PONIRUN_EMCC} REALPATH)
get_filename_component(PONIRUN_EMCC_FOLDER ${PONIRUN_EMCC_FOLDER} DIRECTORY)
set(EMSCRIPTEN_ROOT ${PONIRUN_EMCC_FOLDER} CACHE PATH "The folder of emscripten's emcc and cmake/")
include(${EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
