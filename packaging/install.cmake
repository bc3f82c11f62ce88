# Installation and the Debian package. The program itself goes to
# libexec/vemix; the vemix command on the PATH is the launcher, which runs it
# in a per-user directory holding data/ and local/.
include(GNUInstallDirs)

set(VEMIX_MAINTAINER "vemix developers <vemix-developers@example.org>" CACHE STRING
    "The package's maintainer, as Debian's Maintainer field: name <address>")

configure_file(${CMAKE_SOURCE_DIR}/packaging/vemix.6.in ${CMAKE_BINARY_DIR}/vemix.6 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
# The manual page and the package's change log are installed compressed; -n
# leaves the name and time out, so the same text gives the same bytes.
find_program(VEMIX_GZIP gzip REQUIRED)
foreach(text vemix.6 changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${text}.gz
    COMMAND ${VEMIX_GZIP} -9nfk ${CMAKE_BINARY_DIR}/${text}
    DEPENDS ${CMAKE_BINARY_DIR}/${text}
    VERBATIM)
  list(APPEND VEMIX_COMPRESSED_TEXTS ${CMAKE_BINARY_DIR}/${text}.gz)
endforeach()
add_custom_target(vemix-compressed-texts ALL DEPENDS ${VEMIX_COMPRESSED_TEXTS})

install(TARGETS vemix RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/vemix)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/packaging/vemix-launcher.sh
        DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME vemix)
install(FILES ${VEMIX_IMAGES} DESTINATION ${CMAKE_INSTALL_DATADIR}/vemix/data)
install(FILES ${CMAKE_BINARY_DIR}/vemix.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/vemix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${VEMIX_DESKTOP_ICON_SIZES})
  install(FILES ${VEMIX_IMAGE_DIR}/vemix-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME vemix.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vemix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sinclair ZX80 and ZX81 emulator for SDL 1.2")
set(CPACK_PACKAGE_DESCRIPTION "vemix runs programs of the Sinclair ZX80 and ZX81 with 1 to 56 KiB of RAM,
draws the picture as the machines' video logic does, loads and saves
program files through their own LOAD and SAVE, keeps save states, plays
the TV speaker and two AY sound boards and prints on the ZX Printer.
It works with a keyboard, a mouse, a joystick or a handheld's buttons.
The ROM images are not included.")
set(CPACK_PACKAGE_CONTACT "${VEMIX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VEMIX_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian files emulators under otherosfs; games holds programs in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION otherosfs)
# The libraries' packages with the versions this build linked against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
