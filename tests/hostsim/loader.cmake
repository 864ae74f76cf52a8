# Tests of the loader: with the probe, and with fixture plug-ins that misbehave on purpose. The
# fixtures are laid out in a folder of their own, so that fmxhost never loads them by default.
if(NOT TARGET hostsim_loader)
  return()
endif()
# Its fixtures are bundles and it runs programs with posix_spawn: the Windows builds test the loader
# through tests/windows.cmake instead.
if(WIN32)
  return()
endif()
set(TGLOT_FIXTURE_PLUGIN_DIR ${CMAKE_BINARY_DIR}/fixture-plugins)

function(tglot_fixture_plugin target name source)
  set(TGLOT_PLUGIN_DIR ${TGLOT_FIXTURE_PLUGIN_DIR})
  set(FIXTURE_NAME ${name})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/fixtures/Info.plist.in
                 ${CMAKE_CURRENT_BINARY_DIR}/fixtures/${name}.plist @ONLY)
  add_library(${target} MODULE ${CMAKE_CURRENT_LIST_DIR}/fixtures/${source})
  tglot_warnings(${target})
  target_link_libraries(${target} PRIVATE ${ARGN})
  tglot_bundle(${target} NAME ${name} INFO_PLIST ${CMAKE_CURRENT_BINARY_DIR}/fixtures/${name}.plist)
endfunction()

tglot_fixture_plugin(fixture_faulty Faulty faulty_plugin.cpp FMWrapper)
tglot_fixture_plugin(fixture_no_entry NoEntry no_entry_plugin.cpp)

tglot_add_test(loader_test
               SOURCES ${CMAKE_CURRENT_LIST_DIR}/loader_test.cpp
               LIBS hostsim_loader FMWrapper hostsim_corefoundation_controls)
add_dependencies(loader_test probe fixture_faulty fixture_no_entry)
target_compile_definitions(loader_test PRIVATE
  TGLOT_FIXTURE_PLUGIN_DIR="${TGLOT_FIXTURE_PLUGIN_DIR}"
  TGLOT_BUILD_PLUGIN_DIR="${TGLOT_PLUGIN_DIR}")
