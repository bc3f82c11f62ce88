#include "resources/sdl_dirs.h"

#include <sys/stat.h>
#include <sys/types.h>

#include "files/paths.h"

namespace {

constexpr const char *LOCAL_SUBDIRS[] = {
    LOCAL_PRTOUT_DIR, LOCAL_SAVSTA_DIR, LOCAL_SCNSHT_DIR, LOCAL_PROGRM_DIR, LOCAL_INDSET_DIR,
};

// mkdir that accepts an existing directory; a failure is left to the
// modules that later write into it, which report their own errors.
int make_dir(const char *path) {
  // The result is ignored because stat decides: an existing directory passes, a plain file of that
  // name fails.
  mkdir(path, 0755);
  struct stat st;
  return (stat(path, &st) == 0 && S_ISDIR(st.st_mode)) ? 0 : 1;
}

}  // namespace

int local_data_dir_init(void) {
  // The parent comes first, since mkdir creates a single level.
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
