# Cross build for 32-bit x86 Windows with Debian's mingw-w64 toolchain
# (package g++-mingw-w64-i686):
#
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
#         -DORTULA_BUILD_TESTS=OFF -DORTULA_BUILD_TOOLS=OFF
#
# gives build-win32/ORTULA32.DLL.
set(ORTULA_MINGW_PREFIX i686-w64-mingw32)
set(ORTULA_MINGW_PACKAGE g++-mingw-w64-i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# i686, so that the arithmetic model switches the doubles to SSE2
# (-msse2 -mfpmath=sse).
set(CMAKE_SYSTEM_PROCESSOR i686)

# Test programs built with this file can be run under Wine.
find_program(ORTULA_WINE NAMES wine)
if(ORTULA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORTULA_WINE})
endif()
