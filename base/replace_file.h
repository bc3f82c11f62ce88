// Writing a file so that a failure never destroys the one it replaces: the
// data goes to a new file with a unique name beside it (mkstemp, so a link
// planted under any name is never followed), which is flushed to the disk
// and renamed over the old one only once every byte has been written.
//
// The new file keeps the old one's permissions, so a private file stays
// private; a file that its mode makes read-only is not replaced. Where the
// name is a symbolic link of the user's to a regular file of the user's,
// that file is replaced in its own folder and the link stays, as editors
// do; any other link is replaced by the file, never followed.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdio>

#include "base/paths.h"

struct file_replacement_t {
  std::FILE *fp;                          // open for writing in binary mode
  char temporary[PATH_BUFFER_SIZE + 8];   // the unique name beside the file
  char target[PATH_BUFFER_SIZE];          // the file it replaces
  const char *failure;                    // why the last step failed, for a message
};

// Creates the temporary file for path, with the old file's permissions or
// those a new file of the user's gets. Returns 0, or 1 (with the failure)
// when the file is read-only or the temporary cannot be created.
int file_replacement_open(file_replacement_t *r, const char *path);

// Flushes and closes the temporary file and renames it over the file it
// replaces; on any write, flush, close or rename failure removes it
// instead and leaves the old file as it was. Returns 0, or 1 (with the
// failure).
int file_replacement_commit(file_replacement_t *r);

// Closes and removes the temporary file without touching the old one.
void file_replacement_abandon(file_replacement_t *r);

// Removes the temporary files of the replacements under way, from a
// signal's handler (it only unlinks), so that a run ended by a signal
// leaves none behind.
void file_replacements_remove_under_way(void);

// Writes size bytes to path as above. 0 on success, 1 otherwise, with the
// reason in *failure when it is given.
int write_file_replacing(const char *path, const unsigned char *data, std::size_t size,
                         const char **failure = nullptr);
