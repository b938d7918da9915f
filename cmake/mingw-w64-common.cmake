# The part of the mingw-w64 cross builds both targets share; included by
# mingw-w64-i686.cmake and mingw-w64-x86_64.cmake after they set
# ORTULA_MINGW_PREFIX (the target triplet) and ORTULA_MINGW_PACKAGE (the
# Debian package with its compilers).  The -win32 flavour of the compilers
# (the one with native Windows threads) is preferred when installed: the
# library starts no threads, and that flavour never drags in libwinpthread.
# -DORTULA_MINGW_THREADS=posix takes the -posix flavour instead, whose C++
# library has std::thread (GCC 12's win32 flavour has not), for test
# programs that start threads; they link libwinpthread statically.
set(CMAKE_SYSTEM_NAME Windows)

if(NOT ORTULA_MINGW_THREADS)
  set(ORTULA_MINGW_THREADS win32)
endif()
# try_compile reads this file again and must pick the same compilers.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORTULA_MINGW_THREADS)
find_program(ORTULA_MINGW_CC NAMES ${ORTULA_MINGW_PREFIX}-gcc-${ORTULA_MINGW_THREADS}
                                   ${ORTULA_MINGW_PREFIX}-gcc)
find_program(ORTULA_MINGW_CXX NAMES ${ORTULA_MINGW_PREFIX}-g++-${ORTULA_MINGW_THREADS}
                                    ${ORTULA_MINGW_PREFIX}-g++)
find_program(ORTULA_MINGW_RC NAMES ${ORTULA_MINGW_PREFIX}-windres)
if(NOT ORTULA_MINGW_CC OR NOT ORTULA_MINGW_CXX)
  message(FATAL_ERROR "${ORTULA_MINGW_PREFIX} compilers not found: "
                      "apt-get install -y ${ORTULA_MINGW_PACKAGE}")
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
