# Runs GENERATOR with ARGUMENTS (a list; its standard output written to STDOUT_FILE when that is
# given), and fails unless each file of OUTPUTS is the same as the file at the same place in
# COMMITTED, naming the command that regenerates them.
if(DEFINED STDOUT_FILE)
  execute_process(COMMAND ${GENERATOR} ${ARGUMENTS} OUTPUT_FILE ${STDOUT_FILE}
                  RESULT_VARIABLE status)
else()
  execute_process(COMMAND ${GENERATOR} ${ARGUMENTS} RESULT_VARIABLE status)
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} ${ARGUMENTS} failed: ${status}")
endif()
foreach(output committed IN ZIP_LISTS OUTPUTS COMMITTED)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${output} ${committed}
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${committed} is not what ${GENERATOR} writes now (${output}): "
                        "regenerate it with scripts/generate/check.sh --update")
  endif()
endforeach()
