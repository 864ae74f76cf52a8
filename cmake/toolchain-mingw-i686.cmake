# Cross toolchain for the 32-bit Windows build (Transglot.fmx): mingw-w64 for i686, tests run
# under Wine.
set(TGLOT_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/TglotMingw.cmake)
