# Cross build for 32-bit x86 Windows with Debian's mingw-w64 toolchain
# (package g++-mingw-w64-i686):
#
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
#         -DORTULA_BUILD_TESTS=OFF -DORTULA_BUILD_TOOLS=OFF
#
# gives build-win32/ORTULA32.DLL.  The -win32 flavour of the compilers (the
# one with native Windows threads) is preferred when installed: the library
# starts no threads, and that flavour never drags in libwinpthread.
set(CMAKE_SYSTEM_NAME Windows)
# i686, so that the arithmetic model switches the doubles to SSE2.
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ORTULA_MINGW_PREFIX i686-w64-mingw32)

find_program(ORTULA_MINGW_CC NAMES ${ORTULA_MINGW_PREFIX}-gcc-win32 ${ORTULA_MINGW_PREFIX}-gcc)
find_program(ORTULA_MINGW_CXX NAMES ${ORTULA_MINGW_PREFIX}-g++-win32 ${ORTULA_MINGW_PREFIX}-g++)
find_program(ORTULA_MINGW_RC NAMES ${ORTULA_MINGW_PREFIX}-windres)
if(NOT ORTULA_MINGW_CC OR NOT ORTULA_MINGW_CXX)
  message(FATAL_ERROR "${ORTULA_MINGW_PREFIX} compilers not found: "
                      "apt-get install -y g++-mingw-w64-i686")
endif()

set(CMAKE_C_COMPILER ${ORTULA_MINGW_CC})
set(CMAKE_CXX_COMPILER ${ORTULA_MINGW_CXX})
if(ORTULA_MINGW_RC)
  set(CMAKE_RC_COMPILER ${ORTULA_MINGW_RC})
endif()

# Look for headers and libraries only in the target's tree, for programs
# only on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ORTULA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs built with this file can be run under Wine.
find_program(ORTULA_WINE NAMES wine)
if(ORTULA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORTULA_WINE})
endif()
