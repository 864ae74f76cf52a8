# The committed generated sources held to their generators: each generator that builds here runs
# in a test and its output is compared with the committed file, so that a change of the data it
# reads (the stand-in host's converters) shows as a failing test, never as a silent drift. The
# generators that read Debian's word lists and Perl's data run in scripts/generate/check.sh.
if(CMAKE_CROSSCOMPILING OR NOT TARGET hostsim_codecs)
  return()
endif()
add_executable(dump_single_byte_sets ${PROJECT_SOURCE_DIR}/scripts/generate/dump_single_byte_sets.cpp)
tglot_warnings(dump_single_byte_sets)
target_include_directories(dump_single_byte_sets PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(dump_single_byte_sets PRIVATE hostsim_codecs)
add_test(NAME generated_single_byte_sets
         COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:dump_single_byte_sets>
                 -DCOMMITTED=${PROJECT_SOURCE_DIR}/functions/single_byte_sets_data.cpp
                 -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/single_byte_sets_data.cpp
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_generated.cmake)
