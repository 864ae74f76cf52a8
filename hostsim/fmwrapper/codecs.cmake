# The stand-in host's codecs (hostsim_codecs): the 37 numbered encodings, and the UTF-8 of the
# host's own texts, linked into the FMWrapper and Core Foundation stand-ins and fmxhost. The
# sets that ICU lacks come from mapping tables that scripts/gen-encoding-tables.pl generates at
# build time from Perl's Encode module, in every build; the others go through ICU on Linux and
# through the system's code pages on Windows.
find_package(Perl REQUIRED)

set(TGLOT_CODEC_TABLES ${CMAKE_CURRENT_BINARY_DIR}/codec_tables_data.cpp)
get_filename_component(TGLOT_CODEC_TABLES_SCRIPT
  ${CMAKE_CURRENT_LIST_DIR}/../../scripts/gen-encoding-tables.pl ABSOLUTE)
add_custom_command(
  OUTPUT ${TGLOT_CODEC_TABLES}
  COMMAND ${PERL_EXECUTABLE} ${TGLOT_CODEC_TABLES_SCRIPT} ${TGLOT_CODEC_TABLES}
  DEPENDS ${TGLOT_CODEC_TABLES_SCRIPT}
  COMMENT "Generating the codecs' mapping tables from Perl's Encode"
  VERBATIM)

add_library(hostsim_codecs STATIC
  ${CMAKE_CURRENT_LIST_DIR}/codecs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/codec_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utf.cpp
  ${TGLOT_CODEC_TABLES})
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
