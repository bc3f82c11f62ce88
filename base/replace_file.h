// Writing a file so that a failure never destroys the one it replaces: the
// data goes to a new file with a unique name beside it (mkstemp, so a link
// planted under any name is never followed), which is renamed over the old
// one only once every byte has been written.
#pragma once

#include <cstddef>
#include <cstdio>

#include "base/paths.h"

struct file_replacement_t {
  std::FILE *fp;                          // open for writing in binary mode
  char temporary[PATH_BUFFER_SIZE + 8];   // the unique name beside the file
};

// Creates the temporary file for path, with the mode a new file of the
// user's gets. Returns 0, or 1 when it cannot be created.
int file_replacement_open(file_replacement_t *r, const char *path);

// Closes the temporary file and renames it to path; on any write, close or
// rename failure removes it instead and leaves path as it was. Returns 0,
// or 1 on failure.
int file_replacement_commit(file_replacement_t *r, const char *path);

// Closes and removes the temporary file without touching path.
void file_replacement_abandon(file_replacement_t *r);

// Writes size bytes to path through a new file beside it (mkstemp) that then
// replaces path, so a failed write leaves an earlier file as it was and a
// link planted at path is replaced, not followed. 0 on success, 1 otherwise.
int write_file_replacing(const char *path, const unsigned char *data, std::size_t size);
