# Compiles the probes as a window library would (the flags of a target that
# links pardexa_data alone) and as data code would (the same flags with the
# kit's), and checks that only data code reaches the SQL kit.
#   cmake -DCXX=... -DFLAGS=window_flags.rsp -DKIT_FLAGS=kit_flags.rsp -DSOURCE_DIR=... -P check_kit_seal.cmake

# Compiles `source` with `flags`: it must build (expect empty) or fail with
# output matching `expect`.
function(expect source flags expect what)
  execute_process(COMMAND ${CXX} @${flags} -std=c++17 -fPIC -fsyntax-only ${SOURCE_DIR}/${source}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect STREQUAL "")
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${what}:\n${out}${err}")
    endif()
  elseif(rc EQUAL 0 OR NOT "${out}${err}" MATCHES "${expect}")
    message(FATAL_ERROR "${what} (exit ${rc}):\n${out}${err}")
  endif()
endfunction()

expect(window_uses_facade.cpp ${FLAGS} "" "a window cannot include the facade")
expect(window_includes_kit.cpp ${FLAGS} "USqlKit.h" "a window library found the SQL kit by its name")
expect(window_includes_kit_by_path.cpp ${FLAGS} "only data code" "the kit's seal did not stop a window reaching it by its path")
expect(window_includes_kit.cpp ${KIT_FLAGS} "" "data code cannot include the SQL kit")
message(STATUS "the SQL kit is sealed from window libraries")
