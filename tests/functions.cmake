# Tests of the encoding functions. The shared pieces (text editing, literal escaping, results,
# byte buffers, round trips), the name lookup, the validity test, the single-byte sets' data and
# the pieces of TGlot_Repair's judging (the model of real text and its character data, the
# refusals, the readable sets, the changes in cost, the candidates' readings) are linked into
# their programs from the plug-in's object library, with the stand-in host; the calculation
# functions are met as a host meets them, in the built plug-in loaded beside the
# probe, where the stand-in host has a loader for this platform.
add_library(functions_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/functions_support.cpp)
tglot_warnings(functions_test_support)
target_include_directories(functions_test_support PUBLIC ${PROJECT_SOURCE_DIR}
                                                         ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(functions_test_support PUBLIC GTest::gtest FMWrapper)
if(NOT WIN32)
  target_link_libraries(functions_test_support PUBLIC hostsim_corefoundation_controls)
endif()

foreach(unit text_editing literal_escaping results byte_buffers round_trips checked_size encodings
             validity single_byte_sets character_data text_model plausibility readable_sets
             cost_changes candidate_readings reading_stretches encoding_scripts sequence_forms)
  tglot_add_test(${unit}_test
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/${unit}_test.cpp
                 LIBS transglot_objects functions_test_support)
endforeach()

if(TARGET hostsim_loader)
  foreach(function transcode external bytes from_bytes check encoding_list repair repair_properties
                  detect
                  character_round_trip)
    tglot_add_test(${function}_test
                   SOURCES ${CMAKE_CURRENT_LIST_DIR}/${function}_test.cpp
                           ${CMAKE_CURRENT_LIST_DIR}/plugin_folder.cpp
                   LIBS functions_test_support hostsim_loader)
    add_dependencies(${function}_test Transglot probe)
  endforeach()
  # The repair's tests hold it to mis-reads that the host writes as the sets' table does.
  foreach(function repair repair_properties)
    target_sources(${function}_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/sets_table.cpp)
    target_link_libraries(${function}_test PRIVATE transglot_objects)
  endforeach()
endif()
target_sources(candidate_readings_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/sets_table.cpp)

# The platform probe of this build, held to the results committed for it in docs/.
if(TARGET hostsim_loader)
  tglot_add_test(platform_probe_test
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform_probe_test.cpp
                         ${CMAKE_CURRENT_LIST_DIR}/plugin_folder.cpp
                 LIBS functions_test_support hostsim_loader)
  add_dependencies(platform_probe_test Transglot probe)
  target_compile_definitions(platform_probe_test PRIVATE
    TGLOT_PROBES_DIR="${PROJECT_SOURCE_DIR}/docs/platform-probes"
    TGLOT_PROBE_OUTPUT_DIR="${CMAKE_BINARY_DIR}")
endif()
