# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers. The Qt-free
# core and its tests:
#   cmake -S . -B build-windows-core -DCMAKE_TOOLCHAIN_FILE=tools/mingw-w64.cmake -DTOMBOLA_GUI=OFF
# The whole program is built against the Qt of tools/windows-kit.sh, whose
# toolchain file loads this one (tools/windows-build.sh).
# The posix thread model: GCC 12's win32 model has no std::thread, std::mutex
# or std::condition_variable.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TOMBOLA_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TOMBOLA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOMBOLA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TOMBOLA_MINGW}-windres)

# Libraries and headers of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TOMBOLA_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's runtime linked in, so that an executable runs on its own,
# with no DLL of the compiler's beside it; not against Qt, whose DLLs import
# the runtime's DLLs: a second C++ library would live in the same process.
if(NOT DEFINED TOMBOLA_MINGW_STATIC_RUNTIME)
  set(TOMBOLA_MINGW_STATIC_RUNTIME ON)
endif()
if(TOMBOLA_MINGW_STATIC_RUNTIME)
  set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
endif()

# ctest runs the cross-built tests through Wine where it is installed
# (Debian's wine64 keeps its loader off the PATH).
find_program(TOMBOLA_WINE NAMES wine64 wine HINTS /usr/lib/wine)
if(TOMBOLA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TOMBOLA_WINE})
endif()
