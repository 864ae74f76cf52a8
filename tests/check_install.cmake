# Installs a build into a fresh prefix, checks that the expected files are there, and runs the
# installed fmxhost with the plug-in folder left to its default.
#
# cmake -DBUILD=<build> -DPREFIX=<prefix> -DFMXHOST=<path under prefix> [-DEMULATOR=<runner>]
#       -DEXPECTED=<path under prefix;...> -P check_install.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD} failed")
endif()
foreach(file IN LISTS EXPECTED FMXHOST)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "the installation lacks ${file}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=TGLOT_PLUGIN_DIR
                        ${EMULATOR} ${PREFIX}/${FMXHOST} -e "TGlot_Version ( \"long\" )"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT out STREQUAL "Korvane Transglot Plug-In 2.2\n")
  message(FATAL_ERROR "the installed fmxhost answered [${out}], status ${result}: ${err}")
endif()
file(REMOVE_RECURSE ${PREFIX})
