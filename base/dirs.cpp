#include "base/dirs.h"

#include <sys/stat.h>
#include <dirent.h>
#include <sys/types.h>

#include <cstdio>
#include <cstring>

#include "base/paths.h"

namespace {

char image_dir[PATH_BUFFER_SIZE];  // "" for PACKAGE_DATA_DIR

constexpr const char *LOCAL_SUBDIRS[] = {
    LOCAL_PRTOUT_DIR, LOCAL_SAVSTA_DIR, LOCAL_SCNSHT_DIR, LOCAL_PROGRM_DIR, LOCAL_INDSET_DIR,
};

// mkdir that accepts an existing directory; a failure is left to the
// modules that later write into it, which report their own errors.
int make_dir(const char *path) {
  mkdir(path, 0755);
  struct stat st;
  return (stat(path, &st) == 0 && S_ISDIR(st.st_mode)) ? 0 : 1;
}

}  // namespace

const char *image_data_dir(void) { return image_dir[0] ? image_dir : PACKAGE_DATA_DIR; }

int image_data_dir_set(const char *dir) {
  if (std::strlen(dir) >= sizeof image_dir) return 1;
  std::strcpy(image_dir, dir);
  return 0;
}

int local_data_dir_init(void) {
  int failed = make_dir(LOCAL_DATA_DIR);
  for (const char *sub : LOCAL_SUBDIRS) {
    char path[PATH_BUFFER_SIZE];
    const char *parts[] = {LOCAL_DATA_DIR, sub};
    if (path_join(path, sizeof path, parts, 2)) {
      failed = 1;
      continue;
    }
    failed |= make_dir(path);
  }
  return failed;
}

int local_numbered_file(const char *subdir, const char *prefix, const char *ext, local_numbered_file_t *file) {
  const char *dir_parts[] = {LOCAL_DATA_DIR, subdir, ""};
  if (path_join(file->path, sizeof file->path, dir_parts, 3)) return 1;
  char scan_format[32];
  int length = std::snprintf(scan_format, sizeof scan_format, "%s%%4d", prefix);
  if (length < 0 || length >= static_cast<int>(sizeof scan_format)) return 1;
  file->number = get_filename_next_highest(file->path, scan_format);
  // 0: the directory cannot be listed, so no number is known to be free.
  if (file->number < 1) return 1;
  length = std::snprintf(file->name, sizeof file->name, "%s%04i%s", prefix, file->number, ext);
  if (length < 0 || length >= static_cast<int>(sizeof file->name)) return 1;
  return path_append(file->path, sizeof file->path, file->name);
}

int get_filename_next_highest(const char *directory, const char *scan_format) {
  DIR *dir = opendir(directory);
  if (!dir) {
    std::fprintf(stderr, "%s: Cannot read from directory %s\n", "get_filename_next_highest", directory);
    return 0;
  }
  int next = 1;
  while (const dirent *entry = readdir(dir)) {
    int number;
    if (std::sscanf(entry->d_name, scan_format, &number) == 1 && number >= next) next = number + 1;
  }
  closedir(dir);
  return next;
}
