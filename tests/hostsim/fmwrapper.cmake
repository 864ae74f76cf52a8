# The FMWrapper stand-in's own tests: text operations, values, registry, evaluator and the test
# controls, met through the FM_ functions and the hostsim.h interface.
tglot_add_test(fmwrapper_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/fmwrapper_text_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fmwrapper_data_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fmwrapper_registry_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fmwrapper_evaluator_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fmwrapper_faults_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fmwrapper_prepared_call_test.cpp
  LIBS FMWrapper)
