# Included by the main build: when clang and its fuzzer runtime are there
# (Debian's clang-14 and libclang-rt-14-dev), the fuzz targets are built as a
# project of their own in build/fuzz, and the test "fuzz_regression" runs each
# over its seed corpus and its regression corpus. The program and its tests
# stay a gcc build.
find_program(PARDEXA_FUZZ_CLANG NAMES clang-14 clang)
find_program(PARDEXA_FUZZ_CLANGXX NAMES clang++-14 clang++)
set(fuzz_runtime)
if(PARDEXA_FUZZ_CLANG)
  execute_process(COMMAND ${PARDEXA_FUZZ_CLANG} -print-runtime-dir
                  OUTPUT_VARIABLE fuzz_runtime_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(EXISTS "${fuzz_runtime_dir}/libclang_rt.fuzzer-${CMAKE_SYSTEM_PROCESSOR}.a")
    set(fuzz_runtime "${fuzz_runtime_dir}")
  endif()
endif()
if(NOT PARDEXA_FUZZ_CLANG OR NOT PARDEXA_FUZZ_CLANGXX OR NOT fuzz_runtime)
  message(STATUS "No clang with its fuzzer runtime: the fuzz targets are not built")
  # The test still stands, and says what is missing.
  add_test(NAME fuzz_regression COMMAND sh -c
    "echo 'fuzz targets not built: install the Debian packages clang-14 and libclang-rt-14-dev' >&2; exit 1")
  return()
endif()

include(ExternalProject)
set(PARDEXA_FUZZ_BINARY_DIR ${CMAKE_BINARY_DIR}/fuzz)
set(fuzz_launcher)
if(CCACHE_PROGRAM)
  set(fuzz_launcher -DCMAKE_C_COMPILER_LAUNCHER=${CCACHE_PROGRAM} -DCMAKE_CXX_COMPILER_LAUNCHER=${CCACHE_PROGRAM})
endif()
ExternalProject_Add(pardexa_fuzz
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/fuzz
  BINARY_DIR ${PARDEXA_FUZZ_BINARY_DIR}
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS -DCMAKE_C_COMPILER=${PARDEXA_FUZZ_CLANG} -DCMAKE_CXX_COMPILER=${PARDEXA_FUZZ_CLANGXX}
             -DCMAKE_BUILD_TYPE=RelWithDebInfo ${fuzz_launcher}
             -DPARDEXA_NET_VERSION=${PARDEXA_NET_VERSION} -DPARDEXA_YIBAO_JIEKOU=${PARDEXA_YIBAO_JIEKOU}
             -DPARDEXA_ANDROID_PHONE=${PARDEXA_ANDROID_PHONE} -DPARDEXA_ANDROID_TV=${PARDEXA_ANDROID_TV}
  # The same job limit as the main build (PARDEXA_JOBS), read when building.
  BUILD_COMMAND ${PROJECT_SOURCE_DIR}/fuzz/build.sh ${CMAKE_COMMAND} ${PARDEXA_FUZZ_BINARY_DIR}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
)

add_test(NAME fuzz_regression
  COMMAND ${PROJECT_SOURCE_DIR}/fuzz/run_regression.sh ${PARDEXA_FUZZ_BINARY_DIR} ${PROJECT_SOURCE_DIR}/fuzz)
