# What only the Linux server build has: the built Transglot.fmx checked as the server's loader
# meets it (machine, needed libraries, binding at load, exports, glibc versions, stripping), and
# the plug-in loaded with both dlopen flags beside the host library held in every way a process
# can hold it, and beside none.
if(NOT TGLOT_PLATFORM STREQUAL "linux")
  return()
endif()

if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(TGLOT_ELF_MACHINE AArch64)
else()
  set(TGLOT_ELF_MACHINE X86-64)
endif()
add_test(NAME linux_fmx_binary
         COMMAND ${CMAKE_COMMAND} -DREADELF=${CMAKE_READELF} -DPLUGIN=$<TARGET_FILE:Transglot>
                 -DMACHINE=${TGLOT_ELF_MACHINE} -P ${CMAKE_CURRENT_LIST_DIR}/linux/check_fmx.cmake)

# Not linked against FMWrapper: the program opens the library itself.
tglot_add_test(host_library_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/linux/host_library_test.cpp
               LIBS ${CMAKE_DL_LIBS})
target_include_directories(host_library_test PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(host_library_test PRIVATE
  TGLOT_FMWRAPPER_PATH="$<TARGET_FILE:FMWrapper>" TGLOT_PLUGIN_PATH="$<TARGET_FILE:Transglot>")
add_dependencies(host_library_test Transglot FMWrapper)
