/*
 * Tells regular files from other kinds, on an open descriptor or by name.
 */
#include "base/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

std::FILE *open_regular_file(const char *path) {
  // O_NONBLOCK: opening a pipe must not wait for its writer.
  int fd = open(path, O_RDONLY | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat st;
  std::FILE *fp = nullptr;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) fp = fdopen(fd, "rb");
  // Closes fd after a wrong kind or a failed fdopen; otherwise fp owns it.
  if (!fp) close(fd);
  return fp;
}

int writable_as_regular_file(const char *path) {
  struct stat st;
  if (stat(path, &st) != 0) return errno == ENOENT ? 1 : 0;
  return S_ISREG(st.st_mode) ? 1 : 0;
}
