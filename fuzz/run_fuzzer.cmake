# Runs one fuzz target for a while, as a test of the fuzz build: libFuzzer starts from the seed
# corpus, keeps what it finds in a working corpus in the build folder (never in the
# repository's), and writes any failing input into the artifacts folder. Only the summary is
# printed: the modules and counters found, the seed corpus, the final status line (executions,
# coverage, features, corpus) and the statistics; on a finding, the end of the report as well.
#
# cmake -DFUZZER=<program> -DSEEDS=<folder> -DWORK=<folder> -DARTIFACTS=<folder>
#       -DSECONDS=<n> -P run_fuzzer.cmake
foreach(variable FUZZER SEEDS WORK ARTIFACTS SECONDS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "run_fuzzer.cmake needs -D${variable}=...")
  endif()
endforeach()
file(MAKE_DIRECTORY ${WORK} ${ARTIFACTS})
# A single input that runs longer than this is a finding (a hang).
set(per_input_timeout 30)
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=${per_input_timeout}
          -print_final_stats=1 -artifact_prefix=${ARTIFACTS}/ ${WORK} ${SEEDS}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)

# The summary's lines hold no brackets or semicolons, so they can be picked out as a list.
set(summary_lines "INFO: Loaded [0-9]+ modules +\\([^)]*\\)" "INFO: seed corpus:[^\n]*"
                  "#[0-9]+\tDONE [^\n]*" "stat::[^\n]*")
list(JOIN summary_lines "|" summary_pattern)
string(REGEX MATCHALL "${summary_pattern}" summary "${output}")
list(JOIN summary "\n" summary)
message("${summary}")
if(NOT result EQUAL 0)
  set(tail_length 8000)
  string(LENGTH "${output}" length)
  if(length GREATER tail_length)
    math(EXPR start "${length} - ${tail_length}")
    string(SUBSTRING "${output}" ${start} -1 output)
  endif()
  message("... the end of the report:\n${output}")
  message(FATAL_ERROR "${FUZZER} found a failing input (exit ${result}); it is in ${ARTIFACTS}")
endif()
