# Lays a plug-in out as a `.fmplugin` bundle in the build's plug-in folder:
# Contents/Info.plist, Contents/MacOS/<name> (the module itself) and
# Contents/Resources/English.lproj/<resources>. Only the entry point is exported.
#
# tglot_bundle(TARGET NAME <name> INFO_PLIST <file> [RESOURCES <file>...])
function(tglot_bundle target)
  cmake_parse_arguments(ARG "" "NAME;INFO_PLIST" "RESOURCES" ${ARGN})
  set(contents ${TGLOT_PLUGIN_DIR}/${ARG_NAME}.fmplugin/Contents)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${ARG_NAME}
    PREFIX ""
    SUFFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${contents}/MacOS
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  configure_file(${ARG_INFO_PLIST} ${contents}/Info.plist COPYONLY)
  foreach(resource IN LISTS ARG_RESOURCES)
    get_filename_component(resource_name ${resource} NAME)
    configure_file(${resource} ${contents}/Resources/English.lproj/${resource_name} COPYONLY)
  endforeach()
endfunction()
