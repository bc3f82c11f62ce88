// The core's own folder: data/ with the images, local/ with what the
// machine writes (printer output, screenshots, save states). The layers
// below reach it by full paths below their home folder, which is set to
// it: the core never changes the process's working folder, which the
// frontend's other threads use at the same time.
#include <sys/stat.h>

#include <cstdio>

#include "core_folder.h"

#include "core_host.h"
#include "core_images.h"
#include "base/dirs.h"
#include "base/paths.h"
#include "base/regular_file.h"
#include "base/replace_file.h"

namespace {

char core_folder[PATH_BUFFER_SIZE];

constexpr char CORE_FOLDER_NAME[] = "vemix";

// Whether the file at path holds exactly these bytes.
bool file_holds(const char *path, const unsigned char *data, int size) {
  std::FILE *fp = open_regular_file(path);
  if (!fp) return false;
  bool same = true;
  for (int n = 0; n < size && same; n++) same = std::fgetc(fp) == data[n];
  same = same && std::fgetc(fp) == EOF;
  std::fclose(fp);
  return same;
}

}  // namespace

int core_folder_prepare(const char *parent) {
  const char *parts[] = {parent, CORE_FOLDER_NAME};
  char data_dir[PATH_BUFFER_SIZE];
  const char *data_parts[] = {core_folder, PACKAGE_DATA_DIR};
  if (path_join(core_folder, sizeof core_folder, parts, 2) ||
      path_join(data_dir, sizeof data_dir, data_parts, 2) || home_folder_set(core_folder)) {
    core_message("vemix: the path of the core's folder is too long");
    return 1;
  }
  mkdir(core_folder, 0755);
  mkdir(data_dir, 0755);
  for (int n = 0; n < CORE_IMAGE_COUNT; n++) {
    const core_image_t &image = CORE_IMAGES[n];
    char path[PATH_BUFFER_SIZE];
    const char *image_parts[] = {data_dir, image.name};
    if (path_join(path, sizeof path, image_parts, 2) ||
        (!file_holds(path, image.data, image.size) && write_file_replacing(path, image.data, image.size))) {
      char text[PATH_BUFFER_SIZE + 32];
      std::snprintf(text, sizeof text, "vemix: cannot write %s", path);
      core_message(text);
      return 1;
    }
  }
  return 0;
}

const char *core_folder_path(void) { return core_folder; }

void core_folder_release(void) {
  core_folder[0] = '\0';
  home_folder_set("");
}
