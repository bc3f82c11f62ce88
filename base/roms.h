// Reading the ROM images of the two machines from the package data
// directory into the records the machine copies into memory.
#pragma once

#include "machine/common.h"  // ZX80_ROM_SIZE, ZX81_ROM_SIZE

// The ROM records of the two machines: state is 1 once the image has been
// read; a ROM never read stays all zero.
struct zx80rom_t {
  int state;
  unsigned char data[ZX80_ROM_SIZE];
};
struct zx81rom_t {
  int state;
  unsigned char data[ZX81_ROM_SIZE];
};
extern zx80rom_t zx80rom;
extern zx81rom_t zx81rom;

// The model's image as the machine is built with it: null while it has not
// been read.
const unsigned char *zxrom_of_model(int is_zx80);
// Reads the ROM images not yet read from the data directory. 0 success, 1 failure.
int zxroms_init(void);

// Reads up to size bytes of the file at path into data; the bytes a short
// file does not cover are left as they were. A file of another size is
// still used, with one line on standard error naming its size and the
// expected one. 0 success, 1 when the file cannot be opened or is not a
// regular file (nothing printed).
int zxrom_read(const char *path, unsigned char *data, int size);

// Where the current model's ROM image goes (data/zx81.rom or
// data/zx80.rom) while it has not been read, else null. The screen says so
// for as long as it lasts.
const char *zxrom_missing(void);
