# What the two mingw-w64 toolchain files share: the cross tools of the triplet that includes this
# file, the split of the C and C++ runtime between the host side and the plug-ins, and Wine, with
# a private prefix in the build folder, as the emulator through which CTest runs the test
# programs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 10)

# The POSIX thread model gives the whole C++ thread library (through winpthread).
set(CMAKE_C_COMPILER ${TGLOT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TGLOT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TGLOT_MINGW_TRIPLET}-windres)
set(CMAKE_OBJDUMP ${TGLOT_MINGW_TRIPLET}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${TGLOT_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The host side (FMWrapper.dll, a SHARED library, and every program) shares one libgcc and one
# libstdc++, the compiler's DLLs, so that exceptions cross between its modules: with a static
# runtime each module would carry its own unwinder and its own type information, and on 32-bit
# Windows (DWARF-2 unwinding) an exception leaving a module would end the process. Plug-ins,
# MODULE libraries, carry their runtime inside (-static) and import only Windows system DLLs and
# FMWrapper.dll, as a plug-in that ships must. TglotWindowsRuntime.cmake lays the runtime DLLs
# beside the programs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-shared-libgcc")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-shared-libgcc")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
