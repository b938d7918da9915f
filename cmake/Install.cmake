# cmake --install: headers, shared libraries with their SONAME links, a CMake
# package (find_package(ortula) -> ortula::ortula32 and ortula::ortula) and
# the pkg-config files ortula32 and ortula.
include(CMakePackageConfigHelpers)

set(ORTULA_INSTALLED_LIBRARIES ortula32)
if(TARGET ortula_shared)
  list(APPEND ORTULA_INSTALLED_LIBRARIES ortula_shared)
endif()
install(TARGETS ${ORTULA_INSTALLED_LIBRARIES} EXPORT ortulaTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES include/ortula32.h include/ortula.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(WIN32 AND TARGET ortula_shared)
  # ortula.dll's list of exports, for toolchains that make their own import
  # library from it (lib /def:ortula.def).
  install(FILES ${PROJECT_BINARY_DIR}/ortula.def DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

set(ORTULA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ortula)
install(EXPORT ortulaTargets NAMESPACE ortula:: DESTINATION ${ORTULA_CMAKE_DIR})
configure_package_config_file(cmake/ortulaConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ortulaConfig.cmake INSTALL_DESTINATION ${ORTULA_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ortulaConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ortulaConfig.cmake
              ${PROJECT_BINARY_DIR}/ortulaConfigVersion.cmake
        DESTINATION ${ORTULA_CMAKE_DIR})

# The pkg-config file finds its prefix relative to itself, so an installed
# tree can be moved (or installed with --prefix) without editing it.
file(RELATIVE_PATH ORTULA_PC_TO_PREFIX
     "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
configure_file(cmake/ortula32.pc.in ${PROJECT_BINARY_DIR}/ortula32.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/ortula32.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(TARGET ortula_shared)
  configure_file(cmake/ortula.pc.in ${PROJECT_BINARY_DIR}/ortula.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/ortula.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()
