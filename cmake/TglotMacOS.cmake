# The Mac OS X build, made on a Mac only: Transglot.fmplugin as a Mach-O loadable bundle, linked
# against the system's Core Foundation and the host's FMWrapper framework (its folder given in
# TGLOT_FMWRAPPER_FRAMEWORK), in the layout that the Linux build lays out: Contents/Info.plist,
# Contents/MacOS/Transglot, Contents/Resources/English.lproj/Localizable.strings, with only
# FMExternCallProc exported. Nothing of the stand-in host is built and no test runs here: the
# same sources are tested in the Linux and Windows builds. No CI machine builds this path.
set(TGLOT_FMWRAPPER_FRAMEWORK "" CACHE PATH
    "The host's FMWrapper.framework folder, which the Mac OS X plug-in links against")
if(NOT IS_DIRECTORY "${TGLOT_FMWRAPPER_FRAMEWORK}")
  message(FATAL_ERROR
          "The Mac OS X build links against the host's FMWrapper framework: give its folder with "
          "-DTGLOT_FMWRAPPER_FRAMEWORK=/path/to/FMWrapper.framework")
endif()
add_library(FMWrapper INTERFACE IMPORTED)
set_target_properties(FMWrapper PROPERTIES INTERFACE_LINK_LIBRARIES "${TGLOT_FMWRAPPER_FRAMEWORK}")
find_library(TGLOT_COREFOUNDATION_FRAMEWORK CoreFoundation REQUIRED)

# tglot_mac_bundle(TARGET NAME <name> INFO_PLIST <file> [RESOURCES <file>...]), the Mach-O form of
# tglot_bundle (TglotBundle.cmake).
function(tglot_mac_bundle target)
  cmake_parse_arguments(ARG "" "NAME;INFO_PLIST" "RESOURCES" ${ARGN})
  set_target_properties(${target} PROPERTIES
    BUNDLE TRUE
    BUNDLE_EXTENSION fmplugin
    OUTPUT_NAME ${ARG_NAME}
    MACOSX_BUNDLE_INFO_PLIST ${ARG_INFO_PLIST}
    LIBRARY_OUTPUT_DIRECTORY ${TGLOT_PLUGIN_DIR}
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_sources(${target} PRIVATE ${ARG_RESOURCES})
  set_source_files_properties(${ARG_RESOURCES} PROPERTIES
    MACOSX_PACKAGE_LOCATION Resources/English.lproj)
  set(exports ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.exported)
  file(CONFIGURE OUTPUT ${exports} CONTENT "_FMExternCallProc\n")
  target_link_options(${target} PRIVATE -Wl,-exported_symbols_list,${exports})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${exports})
  install(TARGETS ${target} LIBRARY DESTINATION plugins)
endfunction()
