# Installation and the Debian packages. The program itself goes to
# libexec/vemix; the vemix command on the PATH is the launcher, which runs it
# in a per-user directory holding data/ and local/. The libretro core is a
# package of its own (libretro/CMakeLists.txt installs it); CPack is set up
# once both are known (packaging/cpack.cmake).
include(GNUInstallDirs)

set(VEMIX_MAINTAINER "vemix developers <vemix-developers@example.org>" CACHE STRING
    "The package's maintainer, as Debian's Maintainer field: name <address>")

configure_file(${CMAKE_SOURCE_DIR}/packaging/vemix.6.in ${CMAKE_BINARY_DIR}/vemix.6 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/vemix-run.1.in ${CMAKE_BINARY_DIR}/vemix-run.1 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
# The manual page and the package's change log are installed compressed; -n
# leaves the name and time out, so the same text gives the same bytes.
find_program(VEMIX_GZIP gzip REQUIRED)
foreach(text vemix.6 vemix-run.1 changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${text}.gz
    COMMAND ${VEMIX_GZIP} -9nfk ${CMAKE_BINARY_DIR}/${text}
    DEPENDS ${CMAKE_BINARY_DIR}/${text}
    VERBATIM)
  list(APPEND VEMIX_COMPRESSED_TEXTS ${CMAKE_BINARY_DIR}/${text}.gz)
endforeach()
add_custom_target(vemix-compressed-texts ALL DEPENDS ${VEMIX_COMPRESSED_TEXTS})

install(TARGETS vemix RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/vemix COMPONENT vemix)
# The headless runner, for scripts and tools: it keeps no folders of its own.
install(TARGETS vemix-run RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT vemix)
install(FILES ${CMAKE_BINARY_DIR}/vemix-run.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT vemix)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/packaging/vemix-launcher.sh
        DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME vemix COMPONENT vemix)
install(FILES ${VEMIX_IMAGES} DESTINATION ${CMAKE_INSTALL_DATADIR}/vemix/data COMPONENT vemix)
install(FILES ${CMAKE_BINARY_DIR}/vemix.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT vemix)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/vemix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT vemix)
foreach(size ${VEMIX_DESKTOP_ICON_SIZES})
  install(FILES ${VEMIX_IMAGE_DIR}/vemix-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME vemix.png COMPONENT vemix)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vemix COMPONENT vemix)

