# Runs one fuzz target for a while, as a test of the fuzz build: libFuzzer starts from the seed
# corpus, keeps what it finds in a working corpus in the build folder (never in the
# repository's), and writes any failing input into the artifacts folder. Only the summary is
# printed: the modules and counters found, the last status line (executions, coverage,
# features, corpus) and the final statistics; on a finding, the end of the report as well.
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

string(REPLACE ";" "\\;" output "${output}")
string(REPLACE "\n" ";" lines "${output}")
set(summary "")
set(last_status "")
foreach(line IN LISTS lines)
  if(line MATCHES "^INFO: Loaded |^INFO: seed corpus|^stat::|DONE ")
    string(APPEND summary "${line}\n")
  elseif(line MATCHES "^#[0-9]+.*cov: ")
    set(last_status "${line}")
  endif()
endforeach()
message("${summary}last status: ${last_status}")
if(NOT result EQUAL 0)
  list(LENGTH lines count)
  math(EXPR first "${count} - 80")
  if(first LESS 0)
    set(first 0)
  endif()
  list(SUBLIST lines ${first} 80 tail)
  list(JOIN tail "\n" tail)
  message(FATAL_ERROR "${FUZZER} found a failing input (exit ${result}); its report ends:\n"
                      "${tail}\nThe input is in ${ARTIFACTS}.")
endif()
