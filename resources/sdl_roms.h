// The ROM images of the two machines and the package data directory.
#pragma once

#include "resources/rom_images.h"  // sdl_zx80rom, sdl_zx81rom

// Creates the local directory tree. 0 success, 1 failure.
int local_data_dir_init(void);
// Reads the ROM images not yet read from the data directory. 0 success, 1 failure.
int sdl_zxroms_init(void);

// Reads up to size bytes of the file at path into data; the bytes a short
// file does not cover are left as they were. 0 success, 1 when the file
// cannot be opened or is not a regular file (nothing printed).
int sdl_zxrom_read(const char *path, unsigned char *data, int size);
