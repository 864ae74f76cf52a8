# GoogleTest built from the sources that Debian ships, with the project's own flags (and
# sanitizers), and a helper that declares one test program run by CTest.
set(TGLOT_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${TGLOT_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

# tglot_add_test(NAME SOURCES src... [LIBS lib...])
function(tglot_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  tglot_warnings(${name})
  target_link_libraries(${name} PRIVATE GTest::gtest_main ${ARG_LIBS})
  if(CMAKE_CROSSCOMPILING)
    # Under an emulator (Wine) each start of a program costs most of a second: one CTest test
    # runs the whole program, and GoogleTest names each failing case in its output.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "TGLOT_PLUGIN_DIR=${TGLOT_PLUGIN_DIR}")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "TGLOT_PLUGIN_DIR=${TGLOT_PLUGIN_DIR}")
  endif()
endfunction()
