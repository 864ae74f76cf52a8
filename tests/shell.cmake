# The plug-in shell's suites: the entry point, the strings for the host, the registration and
# the version function met through the built bundle as a host meets it, the same and the
# lifecycle under injected host failures, and the shell's state and the Mac string loaders with
# their sources linked in.
set(TGLOT_BUNDLE_TEST_LIBS hostsim_loader FMWrapper)
if(NOT WIN32)
  list(APPEND TGLOT_BUNDLE_TEST_LIBS hostsim_corefoundation_controls)
endif()

foreach(suite shell_entry shell_strings shell_registration shell_faults shell_lifecycle version)
  tglot_add_test(${suite}_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/${suite}_test.cpp
                 LIBS ${TGLOT_BUNDLE_TEST_LIBS})
  target_include_directories(${suite}_test PRIVATE ${PROJECT_SOURCE_DIR})
  add_dependencies(${suite}_test Transglot)
endforeach()

if(NOT WIN32)
  foreach(suite shell_state mac_strings)
    tglot_add_test(${suite}_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/${suite}_test.cpp
                   LIBS transglot_objects ${TGLOT_BUNDLE_TEST_LIBS})
    add_dependencies(${suite}_test Transglot)
  endforeach()
endif()

if(NOT WIN32)
  add_test(NAME bundle_exports
           COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM}
                   "-DPLUGINS=$<TARGET_FILE:Transglot>;$<TARGET_FILE:probe>"
                   -P ${CMAKE_CURRENT_LIST_DIR}/check_exports.cmake)
endif()
