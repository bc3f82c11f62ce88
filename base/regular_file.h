// Opening only regular files: a directory would open and read as empty,
// and a pipe would wait for a writer for ever. Needs nothing but POSIX, so
// the tools of a machine-only build use it too.
#pragma once

#include <cstdio>

// Opens path for reading in binary mode when it is a regular file; null for
// anything else.
std::FILE *open_regular_file(const char *path);

// 1 when nothing is at path or a regular file is, so that a file may be
// written there; 0 for a directory, a pipe or any other kind of file.
int writable_as_regular_file(const char *path);
