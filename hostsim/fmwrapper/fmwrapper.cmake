# The FMWrapper stand-in library: the host's objects, text operations, registry, evaluator and
# test controls behind the FM_ functions. Only the FM_ functions and the hostsim.h API are
# exported; ICU's case mapping sits in a file of its own so that another build can swap it.
if(WIN32)
  set(TGLOT_CASEMAP_SOURCE ${CMAKE_CURRENT_LIST_DIR}/casemap_win.cpp)
else()
  find_package(ICU REQUIRED COMPONENTS uc)
  set(TGLOT_CASEMAP_SOURCE ${CMAKE_CURRENT_LIST_DIR}/casemap_icu.cpp)
endif()

add_library(FMWrapper SHARED
  ${TGLOT_CASEMAP_SOURCE}
  ${CMAKE_CURRENT_LIST_DIR}/decimal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/decimal_arithmetic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/evaluator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/expression_parser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fm_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fm_exprenv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fm_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host_objects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hostsim_api.cpp
  ${CMAKE_CURRENT_LIST_DIR}/operators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/prepared_call.cpp
  ${CMAKE_CURRENT_LIST_DIR}/registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_ops.cpp)
set_target_properties(FMWrapper PROPERTIES
  OUTPUT_NAME FMWrapper
  CXX_VISIBILITY_PRESET hidden
  C_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
target_compile_definitions(FMWrapper PRIVATE FMX_BUILDING_HOST)
target_include_directories(FMWrapper PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(FMWrapper PRIVATE hostsim_codecs)
if(WIN32)
  set_target_properties(FMWrapper PROPERTIES PREFIX "") # FMWrapper.dll, as plug-ins expect
else()
  target_link_libraries(FMWrapper PRIVATE ICU::uc)
endif()
tglot_warnings(FMWrapper)
