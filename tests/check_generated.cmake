# Runs GENERATOR, writing its standard output to OUTPUT, and fails unless OUTPUT is the same as
# the COMMITTED file, naming the command that regenerates it.
execute_process(COMMAND ${GENERATOR} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${COMMITTED}
                RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${COMMITTED} is not what ${GENERATOR} writes now (${OUTPUT}): "
                      "regenerate it with scripts/generate/check.sh --update")
endif()
