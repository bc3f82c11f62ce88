// The configuration file: the settings kept between runs as key=value lines.
#pragma once

#include "engine/version.h"
#include "base/paths.h"

// Where the settings are kept, relative to the working directory, and
// where a file that is replaced unread is kept.
constexpr const char RCFILE_PATH[] = "local/vemixrc.4";
constexpr const char RCFILE_BACKUP_SUFFIX[] = ".bak";

struct rcfile_t {
  char filename[PATH_BUFFER_SIZE];  // RCFILE_PATH
  int rewrite;                      // nonzero: write the file at exit
  int backup;        // nonzero: the file there was not taken; keep it as filename.bak when replacing it
  int leave_alone;   // nonzero: the file exists but cannot be opened; never write over it
};
extern rcfile_t rcfile;

// The version a file must carry to be taken; the writer stamps it.
constexpr const char RCFILE_VERSION[] = VEMIX_VERSION;
constexpr int RCFILE_LINE_MAX = 255;

// Reads the configuration file and applies it over the current settings.
// Returns 0 when a file of this version was applied, 1 otherwise. A missing
// file asks for a rewrite; a file that is there but not taken (another
// version, not a regular file, a read error) asks for a rewrite that first
// keeps it as filename.bak; a file that is there but cannot be opened (no
// permission) is never written over.
int sdl_rcfile_read(void);

// Writes every setting. The new file replaces the old one only once it has
// been written whole. Returns 0, or 1 when it was not written.
int rcfile_write(void);
