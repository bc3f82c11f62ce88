#include "base/replace_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

int file_replacement_open(file_replacement_t *r, const char *path) {
  r->fp = nullptr;
  r->temporary[0] = '\0';
  // The buffer holds any path that fits a path buffer, and the suffix.
  if (path_append(r->temporary, sizeof r->temporary, path) ||
      path_append(r->temporary, sizeof r->temporary, ".XXXXXX"))
    return 1;
  int fd = mkstemp(r->temporary);
  if (fd < 0) {
    r->temporary[0] = '\0';
    return 1;
  }
  // mkstemp creates the file for its owner alone; the file it replaces
  // would have been created as any other of the user's files.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  r->fp = fdopen(fd, "wb");
  if (!r->fp) {
    close(fd);
    unlink(r->temporary);
    r->temporary[0] = '\0';
    return 1;
  }
  return 0;
}

int file_replacement_commit(file_replacement_t *r, const char *path) {
  bool ok = std::ferror(r->fp) == 0;
  ok = std::fclose(r->fp) == 0 && ok;
  r->fp = nullptr;
  if (ok) ok = std::rename(r->temporary, path) == 0;
  if (!ok) unlink(r->temporary);
  r->temporary[0] = '\0';
  return ok ? 0 : 1;
}

void file_replacement_abandon(file_replacement_t *r) {
  if (r->fp) std::fclose(r->fp);
  r->fp = nullptr;
  if (r->temporary[0]) unlink(r->temporary);
  r->temporary[0] = '\0';
}

int write_file_replacing(const char *path, const unsigned char *data, std::size_t size) {
  file_replacement_t replacement;
  if (file_replacement_open(&replacement, path)) return 1;
  if (size && std::fwrite(data, 1, size, replacement.fp) != size) {
    file_replacement_abandon(&replacement);
    return 1;
  }
  return file_replacement_commit(&replacement, path);
}
