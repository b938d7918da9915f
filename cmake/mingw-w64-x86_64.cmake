# Cross build for 64-bit x86 Windows with Debian's mingw-w64 toolchain
# (package g++-mingw-w64-x86-64):
#
#   cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DORTULA_BUILD_TESTS=OFF -DORTULA_BUILD_TOOLS=OFF
#
# gives build-win64/ORTULA64.DLL.  As for the 32-bit build, the -win32
# flavour of the compilers is preferred, so that libwinpthread never comes
# in.  x86-64 computes doubles in SSE2 registers anyway, so the arithmetic
# model needs no extra switch here.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORTULA_MINGW_PREFIX x86_64-w64-mingw32)

find_program(ORTULA_MINGW_CC NAMES ${ORTULA_MINGW_PREFIX}-gcc-win32 ${ORTULA_MINGW_PREFIX}-gcc)
find_program(ORTULA_MINGW_CXX NAMES ${ORTULA_MINGW_PREFIX}-g++-win32 ${ORTULA_MINGW_PREFIX}-g++)
find_program(ORTULA_MINGW_RC NAMES ${ORTULA_MINGW_PREFIX}-windres)
if(NOT ORTULA_MINGW_CC OR NOT ORTULA_MINGW_CXX)
  message(FATAL_ERROR "${ORTULA_MINGW_PREFIX} compilers not found: "
                      "apt-get install -y g++-mingw-w64-x86-64")
endif()

set(CMAKE_C_COMPILER ${ORTULA_MINGW_CC})
set(CMAKE_CXX_COMPILER ${ORTULA_MINGW_CXX})
if(ORTULA_MINGW_RC)
  set(CMAKE_RC_COMPILER ${ORTULA_MINGW_RC})
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${ORTULA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs built with this file run under 64-bit Wine (package wine64,
# which installs its loader outside PATH).
find_program(ORTULA_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(ORTULA_WINE64 NAMES wine64)
if(ORTULA_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORTULA_WINE64})
endif()
