# Tests of fmxhost, run as a subprocess with the probe, and of its UTF-8 conversion and output
# formats.
if(NOT TARGET fmxhost)
  return()
endif()
# Its fixtures are bundles and it runs programs with posix_spawn: the Windows builds test fmxhost
# through tests/windows.cmake instead.
if(WIN32)
  return()
endif()
tglot_add_test(cli_test
               SOURCES ${CMAKE_CURRENT_LIST_DIR}/cli_test.cpp
                       ${PROJECT_SOURCE_DIR}/hostsim/cli/report.cpp
                       ${PROJECT_SOURCE_DIR}/hostsim/cli/utf8.cpp
               LIBS hostsim_loader)
add_dependencies(cli_test fmxhost probe fixture_faulty)
target_include_directories(cli_test PRIVATE ${PROJECT_SOURCE_DIR}/hostsim/cli)
target_compile_definitions(cli_test PRIVATE
  FMXHOST_PATH="$<TARGET_FILE:fmxhost>"
  TGLOT_FIXTURE_PLUGIN_DIR="${TGLOT_FIXTURE_PLUGIN_DIR}"
  TGLOT_BUILD_PLUGIN_DIR="${TGLOT_PLUGIN_DIR}")
