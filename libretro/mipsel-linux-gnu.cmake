# The libretro core for the handheld's processor (32-bit little-endian MIPS):
# the cross toolchain of every MIPS build, with programs linked dynamically (a
# frontend loads the core with dlopen) and run under qemu-mipsel with
# Debian's MIPS C library.
include(${CMAKE_CURRENT_LIST_DIR}/../tools/mipsel-linux-gnu.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT "")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-mipsel -L /usr/mipsel-linux-gnu)
