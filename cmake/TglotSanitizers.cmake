# The sanitizer build: the stand-in host, the plug-ins and the tests all carry ASan and UBSan,
# UBSan stops at its first report, and loaders keep plug-ins mapped after unloading so that leak
# reports can name their code.
if(TGLOT_SANITIZE)
  set(TGLOT_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
                            -fno-omit-frame-pointer)
  add_compile_options(${TGLOT_SANITIZER_FLAGS})
  add_link_options(${TGLOT_SANITIZER_FLAGS})
  add_compile_definitions(TGLOT_KEEP_PLUGINS_MAPPED=1)
endif()
