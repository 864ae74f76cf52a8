# Checks the built Linux server plug-in as the server's loader will meet it: the ELF machine of
# the build's architecture, needed libraries that are glibc's alone (the C++ runtime and libgcc
# are linked in, libFMWrapper.so is not named), no search path, bound at load (BIND_NOW: nothing
# left to resolve on a first call), FMExternCallProc as the one export, every undefined symbol
# glibc's and none newer than the glibc the guide names for the machine (2.14 on x86_64, for
# memcpy; 2.17 on aarch64, the port's first version), no FM_ symbol left for the loader
# (the plug-in finds the host's functions when it is initialised), and stripped of its symbol
# table with its build ID kept.
#
# cmake -DREADELF=<readelf> -DPLUGIN=<Transglot.fmx> -DMACHINE=<AArch64|X86-64> -P check_fmx.cmake
cmake_minimum_required(VERSION 3.25)
if(MACHINE STREQUAL "AArch64")
  set(newest_glibc 2.17)
else()
  set(newest_glibc 2.14)
endif()
set(glibc_libraries libc.so.6 libm.so.6 libpthread.so.0 libdl.so.2 librt.so.1
                    ld-linux-x86-64.so.2 ld-linux-aarch64.so.1)
set(failures "")

function(read_elf out)
  execute_process(COMMAND ${READELF} ${ARGN} ${PLUGIN} OUTPUT_VARIABLE text
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${READELF} ${ARGN} ${PLUGIN} failed")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

read_elf(header --file-header)
if(NOT header MATCHES "Machine:[^\n]*${MACHINE}")
  string(REGEX MATCH "Machine:[^\n]*" machine "${header}")
  list(APPEND failures "the ELF machine is [${machine}], not ${MACHINE}")
endif()
if(NOT header MATCHES "Type:[ ]+DYN")
  list(APPEND failures "not a shared object")
endif()

read_elf(dynamic --dynamic)
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]]*\\]" needed "${dynamic}")
foreach(entry IN LISTS needed)
  string(REGEX REPLACE ".*\\[(.*)\\]" "\\1" library "${entry}")
  if(NOT library IN_LIST glibc_libraries)
    list(APPEND failures "needs ${library}, which is not glibc's")
  endif()
endforeach()
if(dynamic MATCHES "\\((RPATH|RUNPATH)\\)")
  list(APPEND failures "carries a library search path")
endif()
if(NOT dynamic MATCHES "\\(FLAGS\\)[^\n]*BIND_NOW" OR NOT dynamic MATCHES "\\(FLAGS_1\\)[^\n]*NOW")
  list(APPEND failures "not bound at load (no FLAGS BIND_NOW and FLAGS_1 NOW)")
endif()

read_elf(sections --section-headers --wide)
if(sections MATCHES "[ ]\\.symtab[ ]")
  list(APPEND failures "keeps its symbol table (.symtab): not stripped")
endif()
if(NOT sections MATCHES "[ ]\\.note\\.gnu\\.build-id[ ]")
  list(APPEND failures "has no build ID (.note.gnu.build-id)")
endif()

# The dynamic symbols: "Num: Value Size Type Bind Vis Ndx Name[@version]".
read_elf(symbols --dyn-syms --wide)
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(exports "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^ *[0-9]+: +[0-9a-f]+ +[0-9]+ +([A-Z_]+) +([A-Z_]+) +([A-Z_]+) +([A-Z0-9_]+) *(.*)$")
    continue()
  endif()
  set(bind ${CMAKE_MATCH_2})
  set(section ${CMAKE_MATCH_4})
  set(name "${CMAKE_MATCH_5}")
  string(REGEX REPLACE " \\([0-9]+\\)$" "" name "${name}")
  if(name STREQUAL "")
    continue()
  endif()
  if(section STREQUAL "UND")
    if(name MATCHES "@GLIBC_([0-9]+)\\.([0-9]+)(\\.[0-9]+)?$")
      set(version ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}${CMAKE_MATCH_3})
      if(version VERSION_GREATER newest_glibc)
        list(APPEND failures "needs ${name}, newer than glibc ${newest_glibc}")
      endif()
    elseif(name MATCHES "^FM_")
      list(APPEND failures "leaves the host function ${name} to the dynamic loader")
    elseif(NOT bind STREQUAL "WEAK")
      list(APPEND failures "needs ${name}, which glibc does not provide")
    endif()
  elseif(NOT bind STREQUAL "LOCAL")
    list(APPEND exports ${name})
  endif()
endforeach()
if(NOT exports STREQUAL "FMExternCallProc")
  list(APPEND failures "exports [${exports}] instead of FMExternCallProc alone")
endif()

if(failures)
  list(JOIN failures "\n  " report)
  message(FATAL_ERROR "${PLUGIN}:\n  ${report}")
endif()
message(STATUS "${PLUGIN}: ${MACHINE}, glibc's libraries alone, glibc <= ${newest_glibc}, "
               "bound at load, FMExternCallProc alone, stripped with its build ID")
