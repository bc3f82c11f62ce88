#include "base/replace_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr mode_t PERMISSION_BITS = 0777;
constexpr mode_t WRITE_BITS = 0222;
constexpr char READ_ONLY[] = "it is read-only";
constexpr char LINK_TOO_LONG[] = "the file its link names has too long a path";

// The file that a symbolic link at path names, into target, when the link
// is the user's and names a regular file of the user's directly (not
// through another link): *st is then that file's. false for any other link.
bool users_linked_file(const char *path, char *target, struct stat *st, bool *too_long) {
  struct stat link;
  if (lstat(path, &link) != 0 || link.st_uid != getuid()) return false;
  char named[PATH_BUFFER_SIZE];
  const ssize_t n = readlink(path, named, sizeof named);
  if (n <= 0 || n >= static_cast<ssize_t>(sizeof named)) {
    *too_long = n >= static_cast<ssize_t>(sizeof named);
    return false;
  }
  named[n] = '\0';
  // A relative link names a file from the link's own folder.
  const char *slash = std::strrchr(path, '/');
  target[0] = '\0';
  if (named[0] != '/' && slash) {
    const std::size_t folder = static_cast<std::size_t>(slash - path) + 1;
    if (folder >= PATH_BUFFER_SIZE) {
      *too_long = true;
      return false;
    }
    std::memcpy(target, path, folder);
    target[folder] = '\0';
  }
  if (path_append(target, PATH_BUFFER_SIZE, named)) {
    *too_long = true;
    return false;
  }
  return lstat(target, st) == 0 && S_ISREG(st->st_mode) && st->st_uid == getuid();
}

// Whether the user may write the regular file: the system allows it, and
// its mode does not make it read-only (which binds the superuser too).
bool writable(const char *path, const struct stat &st) {
  return access(path, W_OK) == 0 && (st.st_mode & WRITE_BITS) != 0;
}

// The replacements whose temporaries exist, for a signal's handler.
constexpr int UNDER_WAY_MAX = 8;
file_replacement_t *volatile under_way[UNDER_WAY_MAX];

void mark_under_way(file_replacement_t *r) {
  for (file_replacement_t *volatile &slot : under_way)
    if (!slot) {
      slot = r;
      return;
    }
}

void mark_done(file_replacement_t *r) {
  for (file_replacement_t *volatile &slot : under_way)
    if (slot == r) slot = nullptr;
}

mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

int file_replacement_open(file_replacement_t *r, const char *path) {
  r->fp = nullptr;
  r->temporary[0] = '\0';
  r->target[0] = '\0';
  r->failure = nullptr;
  struct stat st;
  const bool found = lstat(path, &st) == 0;
  bool replaces = found && S_ISREG(st.st_mode);
  bool too_long = false;
  if (found && S_ISLNK(st.st_mode)) {
    replaces = users_linked_file(path, r->target, &st, &too_long);
    if (!replaces) r->target[0] = '\0';
    if (too_long) {
      r->failure = LINK_TOO_LONG;
      return 1;
    }
  }
  if (!r->target[0] && path_append(r->target, sizeof r->target, path)) {
    r->failure = std::strerror(ENAMETOOLONG);
    return 1;
  }
  if (replaces && !writable(r->target, st)) {
    r->failure = READ_ONLY;
    return 1;
  }
  // The buffer holds any path that fits a path buffer, and the suffix.
  if (path_append(r->temporary, sizeof r->temporary, r->target) ||
      path_append(r->temporary, sizeof r->temporary, ".XXXXXX")) {
    r->temporary[0] = '\0';
    r->failure = std::strerror(ENAMETOOLONG);
    return 1;
  }
  int fd = mkstemp(r->temporary);
  if (fd < 0) {
    r->failure = std::strerror(errno);
    r->temporary[0] = '\0';
    return 1;
  }
  // mkstemp creates the file for its owner alone: it gets the old file's
  // permissions (and group, where the user may give it), or those any new
  // file of the user's gets.
  fchmod(fd, replaces ? st.st_mode & PERMISSION_BITS : new_file_mode());
  // Outside the old file's group the new one keeps the user's.
  if (replaces && fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) errno = 0;
  mark_under_way(r);
  r->fp = fdopen(fd, "wb");
  if (!r->fp) {
    mark_done(r);
    r->failure = std::strerror(errno);
    close(fd);
    unlink(r->temporary);
    r->temporary[0] = '\0';
    return 1;
  }
  return 0;
}

int file_replacement_commit(file_replacement_t *r) {
  bool ok = std::ferror(r->fp) == 0;
  if (!ok) r->failure = std::strerror(EIO);
  // Every byte on the disk before the name moves: a crash leaves the old
  // file or the new one, never a part of the new.
  if (ok && (std::fflush(r->fp) != 0 || fsync(fileno(r->fp)) != 0)) ok = false, r->failure = std::strerror(errno);
  if (std::fclose(r->fp) != 0 && ok) ok = false, r->failure = std::strerror(errno);
  r->fp = nullptr;
  if (ok && std::rename(r->temporary, r->target) != 0) ok = false, r->failure = std::strerror(errno);
  if (!ok) unlink(r->temporary);
  mark_done(r);
  r->temporary[0] = '\0';
  return ok ? 0 : 1;
}

void file_replacement_abandon(file_replacement_t *r) {
  if (r->fp) std::fclose(r->fp);
  r->fp = nullptr;
  if (r->temporary[0]) unlink(r->temporary);
  mark_done(r);
  r->temporary[0] = '\0';
}

void file_replacements_remove_under_way(void) {
  for (file_replacement_t *r : under_way)
    if (r && r->temporary[0]) unlink(r->temporary);
}

int write_file_replacing(const char *path, const unsigned char *data, std::size_t size, const char **failure) {
  file_replacement_t replacement;
  int result = file_replacement_open(&replacement, path);
  if (result == 0 && size && std::fwrite(data, 1, size, replacement.fp) != size) {
    replacement.failure = std::strerror(errno);
    file_replacement_abandon(&replacement);
    result = 1;
  }
  if (result == 0) result = file_replacement_commit(&replacement);
  if (result && failure) *failure = replacement.failure;
  return result;
}
