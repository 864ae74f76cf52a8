# Checks the export and import tables of the Windows builds' binaries with the cross objdump:
# each plug-in exports FMExternCallProc and nothing else, and no binary imports a DLL beyond the
# Windows system ones and FMWrapper.dll (no C or C++ runtime DLL of the compiler).
#
# cmake -DOBJDUMP=<objdump> -DPLUGINS=<file;...> -DOTHERS=<file;...> -P check_binaries.cmake
cmake_minimum_required(VERSION 3.25)
set(allowed_imports kernel32.dll user32.dll msvcrt.dll advapi32.dll shell32.dll fmwrapper.dll)

function(read_headers file out)
  execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE text RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${file} failed")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(failures "")
foreach(file IN LISTS PLUGINS OTHERS)
  read_headers(${file} headers)
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
  foreach(line IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${line}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" dll_lower)
    if(NOT dll_lower IN_LIST allowed_imports)
      list(APPEND failures "${file} imports ${dll}")
    endif()
  endforeach()
  if(file IN_LIST PLUGINS)
    # The name table: lines of the form "[   0] Name" after "[Ordinal/Name Pointer] Table".
    string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(.*)" table "${headers}")
    string(REGEX MATCHALL "\n?\t\\[ *[0-9]+\\] [^\n]+" names "${CMAKE_MATCH_1}")
    set(exported "")
    foreach(name IN LISTS names)
      string(REGEX REPLACE "^\n?\t\\[ *[0-9]+\\] " "" name "${name}")
      list(APPEND exported "${name}")
    endforeach()
    if(NOT exported STREQUAL "FMExternCallProc")
      list(APPEND failures "${file} exports [${exported}] instead of FMExternCallProc alone")
    endif()
  endif()
  message(STATUS "${file}: checked")
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Windows binaries:\n  ${text}")
endif()
