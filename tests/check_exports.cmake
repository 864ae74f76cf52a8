# Checks that each plug-in bundle's module exports FMExternCallProc and nothing else, so that the
# host finds its one entry point and no symbol of the plug-in can clash with another's.
#
# cmake -DNM=<nm> -DPLUGINS=<file;...> -P check_exports.cmake
cmake_minimum_required(VERSION 3.25)
set(failures "")
foreach(file IN LISTS PLUGINS)
  execute_process(COMMAND ${NM} -D --defined-only --format=posix ${file}
                  OUTPUT_VARIABLE text RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} -D ${file} failed")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${text}")
  set(exports "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE " .*" "" symbol "${line}")
    list(APPEND exports ${symbol})
  endforeach()
  if(NOT exports STREQUAL "FMExternCallProc")
    list(APPEND failures "${file} exports [${exports}] instead of FMExternCallProc alone")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n" report)
  message(FATAL_ERROR "${report}")
endif()
message(STATUS "each plug-in exports FMExternCallProc alone")
