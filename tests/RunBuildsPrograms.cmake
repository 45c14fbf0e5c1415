cmake_minimum_required(VERSION 3.25)
# Run by CTest: the target `programs` (what scripts/run.sh builds) stands for
# exactly the programs and the database tool.
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t query programs
                OUTPUT_VARIABLE query RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "ninja cannot tell what `programs` needs:\n${query}")
endif()
# The inputs of the phony target, one a line after "input: phony".
string(REGEX REPLACE ".*input: phony\n(.*)outputs:.*" "\\1" inputs "${query}")
string(REGEX MATCHALL "[^ \n]+" inputs "${inputs}")
set(names)
foreach(path IN LISTS inputs)
  get_filename_component(name "${path}" NAME)
  list(APPEND names "${name}")
endforeach()
# Every program is there, and nothing that is not one (a test, benchmark,
# fuzzer or a control's demo).
foreach(program CustCallApp CustEntryApp NameMergeApp PettyCashApp shopdb)
  if(NOT program IN_LIST names)
    message(FATAL_ERROR "`programs` does not build ${program}: ${names}")
  endif()
endforeach()
foreach(name IN LISTS names)
  if(name MATCHES "^(tst_|bench_|fuzz)|Demo$")
    message(FATAL_ERROR "`programs` builds ${name}, which is no program")
  endif()
endforeach()
file(READ "${SOURCE_DIR}/scripts/run.sh" run)
if(NOT run MATCHES "SHOP_BUILD_TARGETS=programs")
  message(FATAL_ERROR "scripts/run.sh does not build the target `programs` alone")
endif()
