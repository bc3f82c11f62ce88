// The ROM images of the two machines and the package data directory.
#pragma once

constexpr int ZX80_ROM_SIZE = 4096;
constexpr int ZX81_ROM_SIZE = 8192;

// state is 1 once the image has been read; a ROM never read stays all zero.
struct sdl_zx80rom_t {
  int state;
  unsigned char data[ZX80_ROM_SIZE];
};
struct sdl_zx81rom_t {
  int state;
  unsigned char data[ZX81_ROM_SIZE];
};
extern sdl_zx80rom_t sdl_zx80rom;
extern sdl_zx81rom_t sdl_zx81rom;

// Creates the local directory tree. 0 success, 1 failure.
int local_data_dir_init(void);
// Reads the ROM images not yet read from the data directory. 0 success, 1 failure.
int sdl_zxroms_init(void);

// Reads up to size bytes of the file at path into data; the bytes a short
// file does not cover are left as they were. 0 success, 1 when the file
// cannot be opened or is not a regular file (nothing printed).
int sdl_zxrom_read(const char *path, unsigned char *data, int size);
