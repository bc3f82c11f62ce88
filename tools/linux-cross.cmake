# Cross build of the libretro core and its check program for another
# processor of Linux with Debian's cross compilers: the triplet chooses the
# compiler, the frontend loads the core with dlopen, and the programs run
# under qemu with Debian's C library for that processor.
#
#   cmake -S . -B build-core-aarch64 -DCMAKE_TOOLCHAIN_FILE=tools/linux-cross.cmake \
#         -DVEMIX_CROSS_TRIPLET=aarch64-linux-gnu -DVEMIX_CROSS_QEMU=qemu-aarch64
set(CMAKE_SYSTEM_NAME Linux)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VEMIX_CROSS_TRIPLET VEMIX_CROSS_QEMU)
if(NOT VEMIX_CROSS_TRIPLET)
  message(FATAL_ERROR "tools/linux-cross.cmake needs -DVEMIX_CROSS_TRIPLET (aarch64-linux-gnu, arm-linux-gnueabihf)")
endif()
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR ${VEMIX_CROSS_TRIPLET})
set(CMAKE_C_COMPILER ${VEMIX_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${VEMIX_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${VEMIX_CROSS_TRIPLET})
if(VEMIX_CROSS_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VEMIX_CROSS_QEMU} -L /usr/${VEMIX_CROSS_TRIPLET})
endif()
# The cross compiler finds Debian's libraries for its processor itself; the
# core's SDL comes from its own prefix through pkg-config.
