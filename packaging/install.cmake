# Installation and the Debian package. The program itself goes to
# libexec/vemix; the vemix command on the PATH is the launcher, which runs it
# in a per-user directory holding data/ and local/.
include(GNUInstallDirs)

configure_file(${CMAKE_SOURCE_DIR}/packaging/vemix.6.in ${CMAKE_BINARY_DIR}/vemix.6 @ONLY)

install(TARGETS vemix RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/vemix)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/packaging/vemix-launcher.sh
        DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME vemix)
install(FILES ${VEMIX_IMAGES} DESTINATION ${CMAKE_INSTALL_DATADIR}/vemix/data)
install(FILES ${CMAKE_BINARY_DIR}/vemix.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vemix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sinclair ZX80 and ZX81 emulator for SDL 1.2")
set(CPACK_PACKAGE_CONTACT "vemix developers <vemix@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl1.2debian, libc6, libstdc++6")
include(CPack)
