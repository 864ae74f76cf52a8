# What the two mingw-w64 toolchain files share: the cross tools of the triplet that includes this
# file, a static C and C++ runtime (so that every DLL and program imports only Windows system
# DLLs and the project's own), and Wine, with a private prefix in the build folder, as the
# emulator through which CTest runs the test programs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 10)

# The POSIX thread model gives the whole C++ thread library; -static links its winpthread too.
set(CMAKE_C_COMPILER ${TGLOT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TGLOT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TGLOT_MINGW_TRIPLET}-windres)
set(CMAKE_OBJDUMP ${TGLOT_MINGW_TRIPLET}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${TGLOT_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
