# Tests of the stand-in host's codecs.
tglot_add_test(codecs_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/codecs_test.cpp LIBS hostsim_codecs)
