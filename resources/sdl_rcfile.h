// The configuration file: the settings kept between runs as key=value lines.
#pragma once

#include "files/paths.h"

struct rcfile_t {
  char filename[PATH_BUFFER_SIZE];  // "local/vemixrc.4", relative to the working directory
  int rewrite;                      // nonzero: write the file at exit
};
extern rcfile_t rcfile;

// The version a file must carry to be taken; the writer stamps it.
constexpr const char RCFILE_VERSION[] = "2.1.7";
constexpr int RCFILE_LINE_MAX = 255;

// Reads the configuration file and applies it over the current settings.
// Returns 0 when a file of this version was applied, 1 otherwise.
int sdl_rcfile_read(void);

// Writes every setting. The new file replaces the old one only once it has
// been written whole. Returns 0, or 1 when it could not be written.
int rcfile_write(void);
