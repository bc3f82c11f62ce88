// The ROM records of the two machines, which initmem copies into memory.
// Kept apart from the reader so that the machine reaches them without
// anything else of resources/.
#pragma once

constexpr int ZX80_ROM_SIZE = 4096;
constexpr int ZX81_ROM_SIZE = 8192;

// state is 1 once the image has been read; a ROM never read stays all zero.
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
