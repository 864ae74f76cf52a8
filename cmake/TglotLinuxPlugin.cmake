# The host's Linux server build of a plug-in: <name>.fmx in the build's plug-in folder, an ELF
# shared object that the server opens with dlopen.
#
# How the FM_ functions are found. The plug-in names no host library (no DT_NEEDED entry for
# libFMWrapper.so, no search path) and leaves no FM_ symbol undefined: it defines the FM_ names
# itself (platform/linux/host_forwarders.cpp), and when the host initialises it, it finds the
# host's functions in the process: in the global scope, else in libFMWrapper.so already loaded
# whatever its visibility or folder, else in any loaded object that holds them all
# (platform/linux/host_binding.cpp). Where they are nowhere it refuses to initialise, and every
# forwarder fails its call without calling anything. A needed entry would make the loader look
# for the library by name, through a RUNPATH and the system's paths, wherever the process's copy
# does not match that name, and refuse the plug-in when that search fails ("libFMWrapper.so:
# cannot open shared object file"); undefined FM_ symbols would leave the plug-in's fate to the
# host's dlopen flags (refused with RTLD_NOW, loaded and then ending the process at its first
# call with RTLD_LAZY) wherever the library is not in the global scope. The plug-in is bound at
# load (-z now: nothing is left to resolve on a first call), and its link fails on any symbol
# that neither its own code nor glibc defines (-z defs). The stand-in host's tests load it with
# both flags and the host library global, local, elsewhere, renamed and absent
# (tests/linux/host_library_test.cpp).
#
# The file is stripped of its symbol table (-s), as the DLLs are; its build ID stays, so that a
# crash report still names the build.
#
# The C++ runtime and libgcc are linked in statically, so that the only needed libraries are
# glibc's; a version script exports FMExternCallProc alone.
#
# The glibc versions: Debian 12's compiler links its static C++ runtime and libgcc, built against
# glibc 2.36, which reference symbols of glibc 2.32 to 2.36 (__libc_single_threaded,
# _dl_find_object, arc4random, pthread_once@2.34) whatever headers the plug-in is compiled with.
# TGLOT_LINUX_SYSROOT names a folder holding an older GCC and the C library it was built against
# (scripts/install-linux-sysroot.sh makes one from Debian 11's packages: GCC 10, glibc 2.31);
# when it is set, the plug-in's objects are compiled and the plug-in linked by that compiler,
# against that library, through a compiler launcher (sysroot-compiler.sh), while the stand-in
# host and the tests keep the build's own compiler. Source paths are mapped to "." so that no
# build folder gets into the binary.
#
# Also here: the compiled-in string table, generated from resources/Transglot.rc at build time.
set(TGLOT_LINUX_SYSROOT "" CACHE PATH "Older C library to build the Linux plug-in against")
set(TGLOT_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(TGLOT_LINUX_STRING_TABLE ${TGLOT_GENERATED_DIR}/platform/linux/string_table.inc)
add_custom_command(
  OUTPUT ${TGLOT_LINUX_STRING_TABLE}
  COMMAND ${CMAKE_COMMAND} -DRC=${PROJECT_SOURCE_DIR}/resources/Transglot.rc
          -DOUTPUT=${TGLOT_LINUX_STRING_TABLE}
          -P ${PROJECT_SOURCE_DIR}/cmake/generate-string-table.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/Transglot.rc
          ${PROJECT_SOURCE_DIR}/cmake/generate-string-table.cmake
  COMMENT "Generating the compiled-in string table from Transglot.rc"
  VERBATIM)

# Compiles the objects of `target` with the older toolchain when there is one.
function(tglot_linux_objects target)
  target_compile_options(${target} PRIVATE -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                                           -ffile-prefix-map=${CMAKE_BINARY_DIR}/=)
  if(TGLOT_LINUX_SYSROOT)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${TGLOT_LINUX_LAUNCHER}")
  endif()
endfunction()

if(TGLOT_LINUX_SYSROOT)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(triplet aarch64-linux-gnu)
    # Debian 12's cross binutils, which Debian 11's cross compiler runs as its own.
    set(extra -B/usr/aarch64-linux-gnu/bin/)
  else()
    set(triplet x86_64-linux-gnu)
    set(extra "")
  endif()
  set(TGLOT_LINUX_COMPILER ${TGLOT_LINUX_SYSROOT}/usr/bin/${triplet}-g++-10)
  if(NOT EXISTS ${TGLOT_LINUX_COMPILER})
    message(FATAL_ERROR "TGLOT_LINUX_SYSROOT: no ${TGLOT_LINUX_COMPILER} "
                        "(bash scripts/install-deps.sh linux-sysroot makes it)")
  endif()
  set(TGLOT_LINUX_LAUNCHER sh ${PROJECT_SOURCE_DIR}/cmake/sysroot-compiler.sh
                           ${TGLOT_LINUX_COMPILER} ${TGLOT_LINUX_SYSROOT} ${extra} --)
endif()

# tglot_linux_plugin(TARGET NAME <name>); TARGET is a MODULE library.
function(tglot_linux_plugin target)
  cmake_parse_arguments(ARG "" "NAME" "" ${ARGN})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${ARG_NAME}
    PREFIX ""
    SUFFIX .fmx
    LIBRARY_OUTPUT_DIRECTORY ${TGLOT_PLUGIN_DIR}
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  set(exports ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.fmx.exports)
  # Written only when its text changes, so that configuring again relinks nothing.
  file(CONFIGURE OUTPUT ${exports} CONTENT "{\n  global: FMExternCallProc;\n  local: *;\n};\n")
  target_link_options(${target} PRIVATE -Wl,--version-script=${exports} -static-libstdc++
                      -static-libgcc -Wl,--as-needed -Wl,-z,now -Wl,-z,defs -s)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${exports})
  if(TGLOT_LINUX_SYSROOT)
    set_target_properties(${target} PROPERTIES CXX_LINKER_LAUNCHER "${TGLOT_LINUX_LAUNCHER}")
  endif()
endfunction()
