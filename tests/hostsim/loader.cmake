# Tests of the loader: with the probe, and with fixture plug-ins that misbehave on purpose. The
# fixtures are laid out in a folder of their own, so that fmxhost never loads them by default:
# as bundles on Linux, as DLLs named <name>.fmx or <name>.fmx64 in the Windows builds.
if(NOT TARGET hostsim_loader)
  return()
endif()
set(TGLOT_FIXTURE_PLUGIN_DIR ${CMAKE_BINARY_DIR}/fixture-plugins)

# The test helpers that know the platform's plug-in layout, shared with the tests of fmxhost.
if(WIN32)
  set(TGLOT_PLUGIN_LAYOUT_SOURCE ${CMAKE_CURRENT_LIST_DIR}/plugin_layout_win.cpp)
  set(TGLOT_LOADER_PLATFORM_TEST ${CMAKE_CURRENT_LIST_DIR}/loader_dll_test.cpp)
else()
  set(TGLOT_PLUGIN_LAYOUT_SOURCE ${CMAKE_CURRENT_LIST_DIR}/plugin_layout_posix.cpp)
  set(TGLOT_LOADER_PLATFORM_TEST ${CMAKE_CURRENT_LIST_DIR}/loader_bundle_test.cpp)
endif()

# tglot_fixture_plugin(TARGET NAME SOURCE [DEF <file>] [LIBS lib...] [THROWS])
# A fixture that THROWS out of its entry point shares the host side's runtime in the Windows
# builds: a plug-in with a runtime of its own cannot unwind into the host on 32-bit Windows, and
# the test is of what the host does with the exception once it arrives.
function(tglot_fixture_plugin target name source)
  cmake_parse_arguments(ARG "THROWS" "DEF" "LIBS" ${ARGN})
  set(TGLOT_PLUGIN_DIR ${TGLOT_FIXTURE_PLUGIN_DIR})
  set(kind MODULE)
  set(runtime_option "")
  if(WIN32 AND ARG_THROWS)
    set(kind SHARED)
    set(runtime_option HOST_RUNTIME)
  endif()
  add_library(${target} ${kind} ${CMAKE_CURRENT_LIST_DIR}/fixtures/${source})
  tglot_warnings(${target})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  if(WIN32)
    set(def_option "")
    if(ARG_DEF)
      set(def_option DEF ${CMAKE_CURRENT_LIST_DIR}/fixtures/${ARG_DEF})
    endif()
    tglot_windows_plugin(${target} NAME ${name} ${def_option} ${runtime_option})
  else()
    set(FIXTURE_NAME ${name})
    configure_file(${CMAKE_CURRENT_LIST_DIR}/fixtures/Info.plist.in
                   ${CMAKE_CURRENT_BINARY_DIR}/fixtures/${name}.plist @ONLY)
    tglot_bundle(${target} NAME ${name}
                 INFO_PLIST ${CMAKE_CURRENT_BINARY_DIR}/fixtures/${name}.plist)
  endif()
endfunction()

tglot_fixture_plugin(fixture_faulty Faulty faulty_plugin.cpp LIBS FMWrapper THROWS)
tglot_fixture_plugin(fixture_no_entry NoEntry no_entry_plugin.cpp DEF no_entry.def)

set(loader_test_libs hostsim_loader FMWrapper)
if(NOT WIN32)
  list(APPEND loader_test_libs hostsim_corefoundation_controls)
endif()
tglot_add_test(loader_test
               SOURCES ${CMAKE_CURRENT_LIST_DIR}/loader_test.cpp
                       ${TGLOT_LOADER_PLATFORM_TEST}
                       ${TGLOT_PLUGIN_LAYOUT_SOURCE}
               LIBS ${loader_test_libs})
add_dependencies(loader_test probe fixture_faulty fixture_no_entry)
target_compile_definitions(loader_test PRIVATE
  TGLOT_FIXTURE_PLUGIN_DIR="${TGLOT_FIXTURE_PLUGIN_DIR}"
  TGLOT_BUILD_PLUGIN_DIR="${TGLOT_PLUGIN_DIR}")
