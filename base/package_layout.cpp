#include "base/package_layout.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/dirs.h"

namespace {

// The data folder's name below a folder (PACKAGE_DATA_DIR without "./").
constexpr char DATA_FOLDER[] = "data";

bool is_dir(const char *path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether the program may create files in folder; a read-only mount says
// no even to root.
bool writable(const char *folder) { return access(folder, W_OK) == 0; }

int join2(char *out, const char *folder, const char *name) {
  const char *parts[] = {folder, name};
  return path_join(out, PATH_BUFFER_SIZE, parts, 2);
}

bool holds_data(const char *folder) {
  char path[PATH_BUFFER_SIZE];
  return join2(path, folder, DATA_FOLDER) == 0 && is_dir(path);
}

int copy_path(char *out, const char *text) {
  if (std::strlen(text) >= PATH_BUFFER_SIZE) return 1;
  std::strcpy(out, text);
  return 0;
}

// The folder part of an absolute path: "/" for a name at the root.
int folder_of(char *out, const char *path) {
  const char *slash = std::strrchr(path, '/');
  if (!slash) return 1;
  std::size_t length = slash == path ? 1 : static_cast<std::size_t>(slash - path);
  if (length >= PATH_BUFFER_SIZE) return 1;
  std::memcpy(out, path, length);
  out[length] = '\0';
  return 0;
}

// The executable's folder, "" when the system does not tell.
void executable_folder(char *out) {
  char exe[PATH_BUFFER_SIZE];
  ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
  out[0] = '\0';
  if (length <= 0) return;
  exe[length] = '\0';
  if (exe[0] != '/' || folder_of(out, exe)) out[0] = '\0';
}

}  // namespace

int package_layout_choose(const char *start, const char *exe_dir, const char *home, const char *program,
                          package_layout_t *layout) {
  layout->images[0] = layout->work[0] = '\0';
  if (program ? folder_of(layout->selector, program) : copy_path(layout->selector, start)) {
    layout->selector[0] = '\0';
    return 1;
  }
  if (holds_data(start) && writable(start)) return 0;
  if (!exe_dir[0]) return 0;
  if (join2(layout->images, exe_dir, DATA_FOLDER) || !is_dir(layout->images)) {
    const bool fits = layout->images[0] != '\0';
    layout->images[0] = '\0';
    return fits ? 0 : 1;
  }
  int failed = 0;
  if (writable(exe_dir)) failed = copy_path(layout->work, exe_dir);
  else if (home && home[0] == '/') failed = join2(layout->work, home, PACKAGE_HOME_FOLDER);
  if (failed) layout->images[0] = layout->work[0] = '\0';
  return failed;
}

void package_layout_enter(int argc, char **argv) {
  char start[PATH_BUFFER_SIZE];
  if (!getcwd(start, sizeof start)) return;
  char exe_dir[PATH_BUFFER_SIZE];
  executable_folder(exe_dir);
  // The program file: the first argument that is no option, made absolute
  // against the start folder.
  static char program[PATH_BUFFER_SIZE];
  int program_arg = 0;
  for (int n = 1; n < argc && !program_arg; n++)
    if (argv[n][0] != '-') program_arg = n;
  if (program_arg && (argv[program_arg][0] == '/' ? copy_path(program, argv[program_arg])
                                                   : join2(program, start, argv[program_arg])))
    program_arg = 0;

  package_layout_t layout;
  package_layout_choose(start, exe_dir, std::getenv("HOME"), program_arg ? program : nullptr, &layout);
  if (layout.work[0]) {
    char data[PATH_BUFFER_SIZE];
    mkdir(layout.work, 0755);
    // data/ is where the user puts the ROM images.
    if (join2(data, layout.work, DATA_FOLDER) == 0) mkdir(data, 0755);
    if (chdir(layout.work) == 0) {
      std::printf("Working in %s\n", layout.work);
      if (program_arg) argv[program_arg] = program;
    } else {
      std::fprintf(stderr, "%s: Cannot work in %s: %s\n", "package_layout_enter", layout.work, std::strerror(errno));
    }
  }
  if (layout.images[0]) image_data_dir_set(layout.images);
  if (layout.selector[0]) setenv("VEMIX_PROGRAM_DIR", layout.selector, 0);
}
