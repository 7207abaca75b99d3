# Compiles the probes as a window library would (the flags of a target that
# links pardexa_data alone) and as data code would (the same flags with the
# kit's), and checks that only data code reaches the SQL kit.
#   cmake -DCXX=... -DFLAGS=window_flags.rsp -DKIT_FLAGS=kit_flags.rsp -DSOURCE_DIR=... -P check_kit_seal.cmake

function(compile name source flags outvar)
  execute_process(COMMAND ${CXX} @${flags} -std=c++17 -fPIC -fsyntax-only ${SOURCE_DIR}/${source}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${outvar}_rc ${rc} PARENT_SCOPE)
  set(${outvar}_out "${out}${err}" PARENT_SCOPE)
endfunction()

compile(facade window_uses_facade.cpp ${FLAGS} facade)
if(NOT facade_rc EQUAL 0)
  message(FATAL_ERROR "a window cannot include the facade:\n${facade_out}")
endif()

compile(byname window_includes_kit.cpp ${FLAGS} byname)
if(byname_rc EQUAL 0)
  message(FATAL_ERROR "a window library found the SQL kit by its name")
endif()
if(NOT byname_out MATCHES "USqlKit.h")
  message(FATAL_ERROR "the kit probe failed for another reason:\n${byname_out}")
endif()

compile(bypath window_includes_kit_by_path.cpp ${FLAGS} bypath)
if(bypath_rc EQUAL 0)
  message(FATAL_ERROR "a window library compiled the SQL kit reached by its path")
endif()
if(NOT bypath_out MATCHES "only data code")
  message(FATAL_ERROR "the kit's seal did not stop the window:\n${bypath_out}")
endif()

compile(data window_includes_kit.cpp ${KIT_FLAGS} data)
if(NOT data_rc EQUAL 0)
  message(FATAL_ERROR "data code cannot include the SQL kit:\n${data_out}")
endif()
message(STATUS "the SQL kit is sealed from window libraries")
