# Cross build for 64-bit x86 Windows with Debian's mingw-w64 toolchain
# (package g++-mingw-w64-x86-64):
#
#   cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DORTULA_BUILD_TESTS=OFF -DORTULA_BUILD_TOOLS=OFF
#
# gives build-win64/ORTULA64.DLL.
set(ORTULA_MINGW_PREFIX x86_64-w64-mingw32)
set(ORTULA_MINGW_PACKAGE g++-mingw-w64-x86-64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# x86-64 computes doubles in SSE2 registers anyway, so the arithmetic model
# needs no extra switch here.
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# Test programs built with this file run under 64-bit Wine (package wine64,
# which installs its loader outside PATH).
find_program(ORTULA_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(ORTULA_WINE64 NAMES wine64)
if(ORTULA_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORTULA_WINE64})
endif()
