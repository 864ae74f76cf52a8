# What only the Windows builds have: the LoadStringW loaders with the plug-in's sources linked in
# (and strings longer than the text loader's buffer), the version resource, the call block as the
# DLL meets it, and the export and import tables of every binary.
if(NOT WIN32)
  return()
endif()

tglot_add_test(windows_test
               SOURCES ${CMAKE_CURRENT_LIST_DIR}/windows/windows_test.cpp
                       ${CMAKE_CURRENT_LIST_DIR}/windows/long_strings.rc
               LIBS transglot_objects FMWrapper version)
target_include_directories(windows_test PRIVATE ${PROJECT_SOURCE_DIR}
                                                ${CMAKE_CURRENT_LIST_DIR}/windows)
add_dependencies(windows_test Transglot)

add_test(NAME windows_binaries
         COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP}
                 "-DPLUGINS=$<TARGET_FILE:Transglot>;$<TARGET_FILE:probe>"
                 "-DHOST=$<TARGET_FILE:FMWrapper>;$<TARGET_FILE:fmxhost>;$<TARGET_FILE:fmwrapper_test>"
                 "-DRUNTIME_DLLS=${TGLOT_WINDOWS_RUNTIME_DLLS}"
                 -P ${CMAKE_CURRENT_LIST_DIR}/windows/check_binaries.cmake)
