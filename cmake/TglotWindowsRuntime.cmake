# The compiler's C and C++ runtime DLLs that the host side of the mingw-w64 builds shares
# (libgcc, libstdc++, winpthread), found at configure time in the toolchain's folders and laid
# out in the build's bin folder beside FMWrapper.dll and the programs, where Windows (and Wine)
# looks first. TGLOT_WINDOWS_RUNTIME_DLLS names them, for the check of what binaries import.

# libgcc's DLL is named after the unwinder: DWARF-2 (32-bit), SEH (64-bit) or setjmp/longjmp.
set(TGLOT_LIBGCC_CANDIDATES libgcc_s_dw2-1.dll libgcc_s_seh-1.dll libgcc_s_sjlj-1.dll)
set(TGLOT_OTHER_RUNTIME_DLLS libstdc++-6.dll libwinpthread-1.dll)

# Sets out to the full path of the toolchain's DLL called name, or to "" when it has none.
function(tglot_find_runtime_dll name out)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  # The compiler echoes the bare name back when it finds no such file.
  if(result EQUAL 0 AND IS_ABSOLUTE "${path}" AND EXISTS "${path}")
    set(${out} "${path}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

set(runtime_paths "")
foreach(candidate IN LISTS TGLOT_LIBGCC_CANDIDATES)
  tglot_find_runtime_dll(${candidate} libgcc)
  if(libgcc)
    list(APPEND runtime_paths ${libgcc})
    break()
  endif()
endforeach()
if(NOT runtime_paths)
  message(FATAL_ERROR "${CMAKE_CXX_COMPILER} has none of ${TGLOT_LIBGCC_CANDIDATES}")
endif()
foreach(name IN LISTS TGLOT_OTHER_RUNTIME_DLLS)
  tglot_find_runtime_dll(${name} path)
  if(NOT path)
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} has no ${name}")
  endif()
  list(APPEND runtime_paths ${path})
endforeach()

set(TGLOT_WINDOWS_RUNTIME_DLLS "")
foreach(path IN LISTS runtime_paths)
  get_filename_component(name ${path} NAME)
  configure_file(${path} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name} COPYONLY)
  list(APPEND TGLOT_WINDOWS_RUNTIME_DLLS ${name})
endforeach()
message(STATUS "Windows runtime DLLs beside the programs: ${TGLOT_WINDOWS_RUNTIME_DLLS}")
