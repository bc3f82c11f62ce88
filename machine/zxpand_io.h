// The ZXpand+'s transfer state and the steps on it that its save state
// needs: private to the interface's own files (zxpand.cpp, zxpand_state.cpp).
#pragma once

#include "machine/zxpand_codes.h"  // ZXPAND_PATH_SIZE

constexpr int ZXPAND_BUFFER_SIZE = 512;

enum zxpand_file_mode { ZXPAND_FILE_NONE = 0, ZXPAND_FILE_READING = 1, ZXPAND_FILE_WRITING = 2 };

struct zxpand_io_t {
  unsigned char buffer[ZXPAND_BUFFER_SIZE];
  int pointer;
  unsigned char result;
  int result_pending;  // the next IN gives the result, not the buffer
  int ram_high;
  int file;  // zxpand_file_mode
  unsigned long position;
  char file_path[ZXPAND_PATH_SIZE];
  int listing;  // a folder listing is under way
  int listed;   // its entries read so far
  char dir_path[ZXPAND_PATH_SIZE];
  int booted;  // the power-on autoload point has passed
};
extern zxpand_io_t zxpand_io;

// Closes the file open, if any; one being written does not replace its old
// file.
void zxpand_drop_file(void);
// Opens a file to read in place of any open; the result.
int zxpand_open_read(const char *path, unsigned long *length);
// Tells the card to close its file without replacing anything.
void zxpand_host_abandon(void);
// Maps the RAM as zxpand_io.ram_high says.
void zxpand_map_ram(void);
