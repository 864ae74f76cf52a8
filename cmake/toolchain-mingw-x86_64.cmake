# Cross toolchain for the 64-bit Windows build (Transglot.fmx64): mingw-w64 for x86_64, tests run
# under Wine.
set(TGLOT_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/TglotMingw.cmake)
