# Cross build for the handheld's processor: 32-bit little-endian MIPS with
# Debian's cross compiler. Executables are linked statically, so that
# qemu-mipsel runs them without a MIPS C library installed; ctest and the
# build's own generators run them through qemu-mipsel.
#
#   cmake -S . -B build-mipsel -DCMAKE_TOOLCHAIN_FILE=tools/mipsel-linux-gnu.cmake \
#         [-DVEMIX_MIPSEL_PREFIX=DIR]
#
# VEMIX_MIPSEL_PREFIX is where tools/mipsel-libs.sh installed the MIPS
# libraries (SDL 1.2, zlib, libpng); pkg-config and the find commands look
# there, and only there, for libraries and headers.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mipsel)
set(CMAKE_C_COMPILER mipsel-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER mipsel-linux-gnu-g++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

find_program(VEMIX_QEMU_MIPSEL qemu-mipsel)
if(VEMIX_QEMU_MIPSEL)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VEMIX_QEMU_MIPSEL})
endif()

# try_compile projects see the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VEMIX_MIPSEL_PREFIX)
if(VEMIX_MIPSEL_PREFIX)
  set(CMAKE_FIND_ROOT_PATH ${VEMIX_MIPSEL_PREFIX})
  set(ENV{PKG_CONFIG_LIBDIR} ${VEMIX_MIPSEL_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
