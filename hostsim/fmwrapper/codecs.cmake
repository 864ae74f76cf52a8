# The stand-in host's codecs (hostsim_codecs): the 37 numbered encodings, and the UTF-8 of the
# host's own texts, linked into the FMWrapper and Core Foundation stand-ins and fmxhost. The
# sets that ICU lacks come from mapping tables generated once from Perl's Encode module by
# scripts/generate/gen-encoding-tables.pl and committed (codec_tables_data.cpp; the test
# generated_codec_tables holds them to the generator), in every build; the others go through
# ICU on Linux and through the system's code pages on Windows.
add_library(hostsim_codecs STATIC
  ${CMAKE_CURRENT_LIST_DIR}/codecs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/codec_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utf.cpp
  ${CMAKE_CURRENT_LIST_DIR}/codec_tables_data.cpp)
if(WIN32)
  target_sources(hostsim_codecs PRIVATE ${CMAKE_CURRENT_LIST_DIR}/codecs_win.cpp)
else()
  find_package(ICU REQUIRED COMPONENTS uc i18n data)
  target_sources(hostsim_codecs PRIVATE ${CMAKE_CURRENT_LIST_DIR}/codecs_icu.cpp)
  target_link_libraries(hostsim_codecs PRIVATE ICU::uc ICU::i18n ICU::data)
endif()
target_include_directories(hostsim_codecs PUBLIC ${CMAKE_CURRENT_LIST_DIR})
set_target_properties(hostsim_codecs PROPERTIES
  POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
tglot_warnings(hostsim_codecs)
