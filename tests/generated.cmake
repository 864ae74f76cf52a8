# The committed generated sources held to their generators: each generator that builds here runs
# in a test and its output is compared with the committed file, so that a change of the data it
# reads (the stand-in host's converters, Perl's Encode) shows as a failing test, never as a silent
# drift. The generator of the model of real text, which reads Debian's word lists, runs in
# scripts/generate/check.sh.
if(CMAKE_CROSSCOMPILING OR NOT TARGET hostsim_codecs)
  return()
endif()
add_executable(dump_single_byte_sets ${PROJECT_SOURCE_DIR}/scripts/generate/dump_single_byte_sets.cpp)
tglot_warnings(dump_single_byte_sets)
target_include_directories(dump_single_byte_sets PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(dump_single_byte_sets PRIVATE hostsim_codecs)
add_test(NAME generated_single_byte_sets
         COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:dump_single_byte_sets>
                 -DSTDOUT_FILE=${CMAKE_CURRENT_BINARY_DIR}/single_byte_sets_data.cpp
                 -DOUTPUTS=${CMAKE_CURRENT_BINARY_DIR}/single_byte_sets_data.cpp
                 -DCOMMITTED=${PROJECT_SOURCE_DIR}/functions/single_byte_sets_data.cpp
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_generated.cmake)

find_package(Perl REQUIRED)
set(codec_outputs ${CMAKE_CURRENT_BINARY_DIR}/codec_tables_data.cpp
                  ${CMAKE_CURRENT_BINARY_DIR}/codec_table_sentinels.h)
set(codec_committed ${PROJECT_SOURCE_DIR}/hostsim/fmwrapper/codec_tables_data.cpp
                    ${PROJECT_SOURCE_DIR}/hostsim/fmwrapper/codec_table_sentinels.h)
add_test(NAME generated_codec_tables
         COMMAND ${CMAKE_COMMAND} -DGENERATOR=${PERL_EXECUTABLE}
                 "-DARGUMENTS=${PROJECT_SOURCE_DIR}/scripts/generate/gen-encoding-tables.pl;${codec_outputs}"
                 "-DOUTPUTS=${codec_outputs}" "-DCOMMITTED=${codec_committed}"
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_generated.cmake)
