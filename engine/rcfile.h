// The configuration file: the settings kept between runs as key=value lines.
#pragma once

#include "engine/version.h"
#include "ui/config.h"  // the configuration file's record

// The version a file must carry to be taken; the writer stamps it.
constexpr const char RCFILE_VERSION[] = VEMIX_VERSION;
constexpr int RCFILE_LINE_MAX = 255;

// Reads the configuration file and applies it over the current settings.
// Returns 0 when a file of this version was applied, 1 otherwise. A missing
// file asks for a rewrite; a file that is there but not taken (another
// version, not a regular file, a read error) asks for a rewrite that first
// keeps it as filename.bak; a file that is there but cannot be opened (no
// permission) is never written over.
int rcfile_read(void);

// Writes every setting. The new file replaces the old one only once it has
// been written whole. Returns 0, or 1 when it was not written.
int rcfile_write(void);
