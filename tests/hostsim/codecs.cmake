# Tests of the stand-in host's codecs and of the UTF-8 of its own texts.
tglot_add_test(codecs_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/codecs_test.cpp LIBS hostsim_codecs)
tglot_add_test(utf_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/utf_test.cpp LIBS hostsim_codecs)
