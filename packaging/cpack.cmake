# The Debian packages, set up once the program and the core are known:
# vemix, the program, and libretro-vemix, the core for libretro frontends,
# as Debian packages its own cores.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vemix)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL vemix)
set(CPACK_DEBIAN_VEMIX_PACKAGE_NAME vemix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_VEMIX_DESCRIPTION "Sinclair ZX80 and ZX81 emulator for SDL 1.2
vemix runs programs of the Sinclair ZX80 and ZX81 with 1 to 56 KiB of RAM,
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
set(CPACK_DEBIAN_VEMIX_PACKAGE_SECTION otherosfs)
# The libraries' packages with the versions this build linked against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
if(TARGET vemix_libretro)
  list(APPEND CPACK_COMPONENTS_ALL libretro)
  set(CPACK_DEBIAN_LIBRETRO_PACKAGE_NAME libretro-vemix)
  # Debian's own cores are games, like the frontends that load them.
  set(CPACK_DEBIAN_LIBRETRO_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_LIBRETRO_DESCRIPTION "Sinclair ZX81 and ZX80 core for libretro frontends
The vemix emulator as a core for RetroArch and the other libretro
frontends: ZX81 and ZX80 programs and tapes with exact processor and
picture timing, the Quicksilva and ZON X-81 sound boards, save states,
rewind and run-ahead, and an on-screen keyboard on the pad.
The ROM images are not included.")
endif()
include(CPack)
