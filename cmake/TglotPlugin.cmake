# The Transglot plug-in: shell, functions and the platform layer of this build, compiled once
# into an object library and laid out from it as the plug-in module. Test programs that reach
# helpers no host call reaches link the object library themselves; the module keeps its own
# copy, so the two never share a symbol.
#
# Off Windows, TGLOT_PLATFORM chooses the platform layer: `mac`, the Mac OS X code path against
# the Core Foundation stand-in, laid out as Transglot.fmplugin; or `linux`, the host's Linux
# server build, Transglot.fmx (TglotLinuxPlugin.cmake). The Windows builds are `win` by their
# toolchain. The sources and the platform lists they are chosen from: TglotSources.cmake.
include(TglotSources)

if(WIN32)
  set(TGLOT_PLATFORM win)
elseif(APPLE)
  set(TGLOT_PLATFORM mac)
else()
  set(TGLOT_PLATFORM mac CACHE STRING "Platform layer of the plug-in built here: mac or linux")
  set_property(CACHE TGLOT_PLATFORM PROPERTY STRINGS mac linux)
  if(NOT TGLOT_PLATFORM MATCHES "^(mac|linux)$")
    message(FATAL_ERROR "TGLOT_PLATFORM is ${TGLOT_PLATFORM}: mac or linux")
  endif()
endif()

if(TGLOT_PLATFORM STREQUAL "win")
  enable_language(RC)
  set(TGLOT_PLATFORM_SOURCES ${TGLOT_WIN_SOURCES})
  set(TGLOT_PLATFORM_LIBS "")
elseif(TGLOT_PLATFORM STREQUAL "linux")
  include(TglotLinuxPlugin)
  set(TGLOT_PLATFORM_SOURCES ${TGLOT_LINUX_SOURCES} ${TGLOT_LINUX_STRING_TABLE})
  set(TGLOT_PLATFORM_LIBS "")
elseif(APPLE)
  set(TGLOT_PLATFORM_SOURCES ${TGLOT_MAC_SOURCES})
  set(TGLOT_PLATFORM_LIBS ${TGLOT_COREFOUNDATION_FRAMEWORK})
else()
  set(TGLOT_PLATFORM_SOURCES ${TGLOT_MAC_SOURCES})
  set(TGLOT_PLATFORM_LIBS hostsim_corefoundation)
endif()

add_library(transglot_objects OBJECT ${TGLOT_SHARED_SOURCES} ${TGLOT_PLATFORM_SOURCES})
tglot_warnings(transglot_objects)
# Each function and datum in a section of its own, so that the module's link leaves out what no
# function calls (tglot_bundle, tglot_windows_plugin).
target_compile_options(transglot_objects PRIVATE -ffunction-sections -fdata-sections)
set_target_properties(transglot_objects PROPERTIES
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(transglot_objects PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(transglot_objects PUBLIC FMWrapper ${TGLOT_PLATFORM_LIBS})

add_library(Transglot MODULE $<TARGET_OBJECTS:transglot_objects>)
if(TGLOT_PLATFORM STREQUAL "linux")
  # The host functions are found in the host process when it initialises the plug-in: no link
  # to libFMWrapper, the forwarders of the FM_ names in the module itself.
  target_include_directories(transglot_objects PUBLIC ${TGLOT_GENERATED_DIR})
  target_link_libraries(transglot_objects PUBLIC ${CMAKE_DL_LIBS})
  tglot_linux_objects(transglot_objects)
  target_sources(Transglot PRIVATE ${TGLOT_LINUX_MODULE_SOURCES})
  tglot_warnings(Transglot)
  tglot_linux_objects(Transglot)
  target_link_libraries(Transglot PRIVATE ${CMAKE_DL_LIBS})
  tglot_linux_plugin(Transglot NAME Transglot)
  return()
endif()
target_link_libraries(Transglot PRIVATE FMWrapper ${TGLOT_PLATFORM_LIBS})
if(APPLE)
  tglot_mac_bundle(Transglot NAME Transglot
                   INFO_PLIST ${PROJECT_SOURCE_DIR}/resources/Info.plist
                   RESOURCES ${PROJECT_SOURCE_DIR}/resources/Localizable.strings)
elseif(NOT WIN32)
  tglot_bundle(Transglot NAME Transglot
               INFO_PLIST ${PROJECT_SOURCE_DIR}/resources/Info.plist
               RESOURCES ${PROJECT_SOURCE_DIR}/resources/Localizable.strings)
else()
  tglot_windows_plugin(Transglot NAME Transglot DEF ${PROJECT_SOURCE_DIR}/platform/win/Transglot.def)
endif()
