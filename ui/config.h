// The configuration file's record: where it is, and whether it is to be
// written at exit. Every option a user changes marks it for rewriting;
// engine/rcfile.h reads and writes the file.
#pragma once

#include "base/paths.h"  // PATH_BUFFER_SIZE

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
