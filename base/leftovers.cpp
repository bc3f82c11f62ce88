/*
 * Deletes stale temporaries and empty printouts by two routes that share one age limit. One walks
 * a fixed table of folders below the local tree, descending a set number of levels; the other
 * looks only beside a single path, for names derived from it. Both delete while reading the
 * directory, pass over whatever they cannot examine, and return a count instead of an error.
 */
#include "base/leftovers.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/dirs.h"
#include "base/paths.h"

namespace {

// The temporary names the replacing writes make beside each kind of file
// (mkstemp's six characters after a dot), and the printouts, which are
// leftovers only when empty.
struct leftover_kind {
  const char *subdir;  // below LOCAL_DATA_DIR; "" for itself
  // Files are matched at exactly this level; those met on the way down are passed over.
  int depth;           // directory levels below subdir to the files
  const char *pattern;
  bool only_empty;
};
constexpr leftover_kind LEFTOVER_KINDS[] = {
    {"", 0, "vemixrc.4.??????", false},
    {LOCAL_SCNSHT_DIR, 0, "scnsht*.bmp.??????", false},
    {LOCAL_SAVSTA_DIR, 2, "savsta?.ss?.??????", false},  // savsta/<letter>/<program>/
    {LOCAL_PRTOUT_DIR, 0, "prtout*.pbm", true},
};

int remove_in(const char *dir, int depth, const leftover_kind &kind, std::time_t now) {
  DIR *d = opendir(dir);
  if (!d) return 0;
  int removed = 0;
  while (const dirent *entry = readdir(d)) {
    // Keeps the recursion away from "." and "..", which would revisit dir or climb out of it;
    // hidden names are skipped too.
    if (entry->d_name[0] == '.') continue;
    char path[PATH_BUFFER_SIZE];
    const char *parts[] = {dir, entry->d_name};
    struct stat st;
    // lstat reports a link itself, so a symbolic link is neither descended into nor removed.
    if (path_join(path, sizeof path, parts, 2) || lstat(path, &st) != 0) continue;
    if (depth > 0) {
      if (S_ISDIR(st.st_mode)) removed += remove_in(path, depth - 1, kind, now);
      continue;
    }
    if (!S_ISREG(st.st_mode) || fnmatch(kind.pattern, entry->d_name, 0) != 0) continue;
    if (kind.only_empty && st.st_size != 0) continue;
    // At now = 1000 a file changed at 941 stays and one from 940 goes; a time in the future gives
    // a negative age and stays.
    if (now - st.st_mtime < LEFTOVER_AGE_SECONDS) continue;
    if (unlink(path) == 0) removed++;
  }
  closedir(d);
  return removed;
}

}  // namespace

int local_leftovers_remove(std::time_t now) {
  int removed = 0;
  for (const leftover_kind &kind : LEFTOVER_KINDS) {
    char dir[PATH_BUFFER_SIZE];
    const char *parts[] = {LOCAL_DATA_DIR, kind.subdir};
    if (home_path(dir, sizeof dir, parts, kind.subdir[0] ? 2 : 1)) continue;
    removed += remove_in(dir, kind.depth, kind, now);
  }
  return removed;
}

namespace {

// The characters mkstemp puts in place of "XXXXXX".
constexpr std::size_t TEMPORARY_SUFFIX = 6;

// Whether name is a temporary of the file base: base, a dot, six letters
// or digits.
bool is_temporary_of(const char *name, const char *base, std::size_t base_length) {
  // The length test comes first, so that reading name[base_length] stays inside the name.
  if (std::strlen(name) != base_length + 1 + TEMPORARY_SUFFIX || std::strncmp(name, base, base_length) != 0 ||
      name[base_length] != '.')
    return false;
  for (const char *p = name + base_length + 1; *p; p++)
    if (!std::isalnum(static_cast<unsigned char>(*p))) return false;
  return true;
}

}  // namespace

int replacement_leftovers_remove(const char *path, std::time_t now) {
  const char *slash = std::strrchr(path, '/');
  const char *base = slash ? slash + 1 : path;
  char dir[PATH_BUFFER_SIZE];
  // Counts the slash: "a/b.sav" gives 2 and dir "a/", to which a name is appended directly.
  // Without a slash dir stays empty and "." is opened instead.
  const std::size_t dir_length = slash ? static_cast<std::size_t>(slash - path) + 1 : 0;
  if (dir_length >= sizeof dir || !*base) return 0;
  std::memcpy(dir, path, dir_length);
  dir[dir_length] = '\0';
  DIR *d = opendir(dir_length ? dir : ".");
  if (!d) return 0;
  const std::size_t base_length = std::strlen(base);
  int removed = 0;
  while (const dirent *entry = readdir(d)) {
    if (!is_temporary_of(entry->d_name, base, base_length)) continue;
    char leftover[PATH_BUFFER_SIZE];
    struct stat st;
    if (std::snprintf(leftover, sizeof leftover, "%s%s", dir, entry->d_name) >= static_cast<int>(sizeof leftover) ||
        lstat(leftover, &st) != 0)
      continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != getuid() || now - st.st_mtime < LEFTOVER_AGE_SECONDS) continue;
    if (unlink(leftover) == 0) removed++;
  }
  closedir(d);
  return removed;
}
