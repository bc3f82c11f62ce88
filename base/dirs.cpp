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

char home_folder[PATH_BUFFER_SIZE];

// The most parts a path below the home folder is made of.
constexpr int HOME_PATH_PARTS_MAX = 7;

}  // namespace

const char *image_data_dir(void) { return image_dir[0] ? image_dir : PACKAGE_DATA_DIR; }

int image_data_dir_set(const char *dir) {
  if (std::strlen(dir) >= sizeof image_dir) return 1;
  std::strcpy(image_dir, dir);
  return 0;
}

int home_folder_set(const char *folder) {
  if (std::strlen(folder) >= sizeof home_folder) return 1;
  std::strcpy(home_folder, folder);
  return 0;
}

int home_path(char *out, std::size_t size, const char *const *parts, int count) {
  // A path that begins with a full one stands on its own.
  if (!home_folder[0] || (count > 0 && parts[0][0] == '/')) return path_join(out, size, parts, count);
  if (count < 1 || count >= HOME_PATH_PARTS_MAX) {
    if (size) out[0] = '\0';
    return 1;
  }
  const char *all[HOME_PATH_PARTS_MAX] = {home_folder};
  for (int n = 0; n < count; n++) all[n + 1] = parts[n];
  // "./data" is "data" below a folder named in full.
  if (std::strncmp(all[1], "./", 2) == 0) all[1] += 2;
  return path_join(out, size, all, count + 1);
}

int local_data_dir_init(void) {
  char local[PATH_BUFFER_SIZE];
  const char *local_parts[] = {LOCAL_DATA_DIR};
  int failed = home_path(local, sizeof local, local_parts, 1) || make_dir(local);
  for (const char *sub : LOCAL_SUBDIRS) {
    char path[PATH_BUFFER_SIZE];
    const char *parts[] = {LOCAL_DATA_DIR, sub};
    if (home_path(path, sizeof path, parts, 2)) {
      failed = 1;
      continue;
    }
    failed |= make_dir(path);
  }
  return failed;
}

int local_numbered_file(const char *subdir, const char *prefix, const char *ext, local_numbered_file_t *file) {
  const char *dir_parts[] = {LOCAL_DATA_DIR, subdir, ""};
  if (home_path(file->path, sizeof file->path, dir_parts, 3)) return 1;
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
