# The one list of the plug-in's sources, read by every build that makes the plug-in: the
# in-tree builds (TglotPlugin.cmake) and any build that compiles the same sources for another
# system. Kept in lists by where they apply: what every build shares, what only the Mac OS X
# path compiles (Core Foundation loaders and the decoder step: against the stand-in on Linux,
# the system's framework for a Mac), what only the Windows builds compile (LoadStringW
# loaders, string table and version resource), and what only the Linux server build compiles
# (its strings compiled in, generated from the string table: TglotLinuxPlugin.cmake; the binding
# of the host's functions, and their forwarders in the module alone). Two of the shared sources
# are generated, and committed: the single-byte sets' data and the model of real text
# (scripts/generate/).
set(TGLOT_SHARED_SOURCES
    ${PROJECT_SOURCE_DIR}/shell/entry.cpp
    ${PROJECT_SOURCE_DIR}/shell/registration.cpp
    ${PROJECT_SOURCE_DIR}/shell/strings.cpp
    ${PROJECT_SOURCE_DIR}/functions/version.cpp
    ${PROJECT_SOURCE_DIR}/functions/text_editing.cpp
    ${PROJECT_SOURCE_DIR}/functions/literal_escaping.cpp
    ${PROJECT_SOURCE_DIR}/functions/results.cpp
    ${PROJECT_SOURCE_DIR}/functions/parameters.cpp
    ${PROJECT_SOURCE_DIR}/functions/byte_buffers.cpp
    ${PROJECT_SOURCE_DIR}/functions/round_trips.cpp
    ${PROJECT_SOURCE_DIR}/functions/encodings.cpp
    ${PROJECT_SOURCE_DIR}/functions/encoding_lists.cpp
    ${PROJECT_SOURCE_DIR}/functions/validity.cpp
    ${PROJECT_SOURCE_DIR}/functions/transcode.cpp
    ${PROJECT_SOURCE_DIR}/functions/external.cpp
    ${PROJECT_SOURCE_DIR}/functions/bytes.cpp
    ${PROJECT_SOURCE_DIR}/functions/hex_pairs.cpp
    ${PROJECT_SOURCE_DIR}/functions/from_bytes.cpp
    ${PROJECT_SOURCE_DIR}/functions/check.cpp
    ${PROJECT_SOURCE_DIR}/functions/encoding_list.cpp
    ${PROJECT_SOURCE_DIR}/functions/single_byte_sets.cpp
    ${PROJECT_SOURCE_DIR}/functions/single_byte_sets_data.cpp
    ${PROJECT_SOURCE_DIR}/functions/plausibility.cpp
    ${PROJECT_SOURCE_DIR}/functions/character_data.cpp
    ${PROJECT_SOURCE_DIR}/functions/text_model.cpp
    ${PROJECT_SOURCE_DIR}/functions/text_model_data.cpp
    ${PROJECT_SOURCE_DIR}/functions/readable_sets.cpp
    ${PROJECT_SOURCE_DIR}/functions/candidate_readings.cpp
    ${PROJECT_SOURCE_DIR}/functions/cost_changes.cpp
    ${PROJECT_SOURCE_DIR}/functions/repair.cpp
    ${PROJECT_SOURCE_DIR}/functions/sequence_forms.cpp
    ${PROJECT_SOURCE_DIR}/functions/reading_stretches.cpp
    ${PROJECT_SOURCE_DIR}/functions/encoding_scripts.cpp
    ${PROJECT_SOURCE_DIR}/functions/detect.cpp)
set(TGLOT_MAC_SOURCES
    ${PROJECT_SOURCE_DIR}/platform/mac/host_binding.cpp
    ${PROJECT_SOURCE_DIR}/platform/mac/mac_strings.cpp
    ${PROJECT_SOURCE_DIR}/platform/mac/platform_name.cpp
    ${PROJECT_SOURCE_DIR}/platform/mac/decoder.cpp)
set(TGLOT_WIN_SOURCES
    ${PROJECT_SOURCE_DIR}/resources/Transglot.rc
    ${PROJECT_SOURCE_DIR}/platform/win/host_binding.cpp
    ${PROJECT_SOURCE_DIR}/platform/win/win_strings.cpp
    ${PROJECT_SOURCE_DIR}/platform/win/platform_name.cpp
    ${PROJECT_SOURCE_DIR}/platform/win/dll_main.cpp
    ${PROJECT_SOURCE_DIR}/platform/win/decoder.cpp)
set(TGLOT_LINUX_SOURCES
    ${PROJECT_SOURCE_DIR}/platform/linux/host_binding.cpp
    ${PROJECT_SOURCE_DIR}/platform/linux/compiled_strings.cpp
    ${PROJECT_SOURCE_DIR}/platform/linux/platform_name.cpp
    ${PROJECT_SOURCE_DIR}/platform/linux/decoder.cpp)
# The Linux plug-in's own definitions of the FM_ functions, which call the host's through the
# binding: compiled into the module alone, never into a program that links the stand-in host.
set(TGLOT_LINUX_MODULE_SOURCES ${PROJECT_SOURCE_DIR}/platform/linux/host_forwarders.cpp)
