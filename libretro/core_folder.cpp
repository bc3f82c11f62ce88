// The core's own folder: data/ with the images, local/ with what the
// machine writes (printer output, saved programs).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core_host.h"
#include "core_images.h"
#include "base/paths.h"
#include "base/regular_file.h"
#include "base/replace_file.h"
#include "base/dirs.h"

namespace {

char core_folder[PATH_BUFFER_SIZE];
// Open folders, so that moving between them takes no path lookups.
int core_folder_fd = -1;
int frontend_folder_fd = -1;
struct stat frontend_folder_id;  // the folder frontend_folder_fd holds
int depth;  // nested core_in_folder scopes

int open_folder(const char *path) { return open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

// The frontend's working folder as an open descriptor. It is kept between
// calls, since opening and closing a folder each frame costs more than the
// frame's composition, and opened again only when the frontend has moved
// to another folder.
bool frontend_folder_known(void) {
  struct stat now;
  if (stat(".", &now) != 0) return false;
  if (frontend_folder_fd >= 0 && now.st_dev == frontend_folder_id.st_dev && now.st_ino == frontend_folder_id.st_ino)
    return true;
  if (frontend_folder_fd >= 0) close(frontend_folder_fd);
  frontend_folder_fd = open_folder(".");
  if (frontend_folder_fd >= 0 && fstat(frontend_folder_fd, &frontend_folder_id) == 0) return true;
  if (frontend_folder_fd >= 0) close(frontend_folder_fd);
  frontend_folder_fd = -1;
  return false;
}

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
      path_join(data_dir, sizeof data_dir, data_parts, 2)) {
    core_message("vemix: the path of the core's folder is too long");
    return 1;
  }
  mkdir(core_folder, 0755);
  mkdir(data_dir, 0755);
  if (core_folder_fd >= 0) close(core_folder_fd);
  core_folder_fd = open_folder(core_folder);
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

core_in_folder::core_in_folder() : entered(false) {
  if (depth++ > 0) {
    entered = true;
    return;
  }
  // Without a way back the frontend would be left in the core's folder.
  entered = frontend_folder_known() && core_folder_fd >= 0 && fchdir(core_folder_fd) == 0;
  if (!entered) core_message("vemix: cannot enter the core's folder");
}

core_in_folder::~core_in_folder() {
  if (--depth > 0) return;
  if (entered && fchdir(frontend_folder_fd) != 0) core_host.log(RETRO_LOG_ERROR, "vemix: cannot return to the frontend's folder\n");
}

void core_folder_release(void) {
  for (int *fd : {&core_folder_fd, &frontend_folder_fd}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}
