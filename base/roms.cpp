#include "base/roms.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "base/dirs.h"
#include "base/paths.h"
#include "base/regular_file.h"
#include "machine/common.h"

zx80rom_t zx80rom;
zx81rom_t zx81rom;

int zxrom_read(const char *path, unsigned char *data, int size) {
  std::FILE *fp = open_regular_file(path);
  if (!fp) return 1;
  struct stat st;
  if (fstat(fileno(fp), &st) == 0 && st.st_size != size)
    std::fprintf(stderr, "%s: %s is %lld bytes, expected %d\n", "sdl_zxrom_read", path,
                 static_cast<long long>(st.st_size), size);
  std::fread(data, 1, static_cast<std::size_t>(size), fp);
  std::fclose(fp);
  return 0;
}

namespace {

// The path of a ROM image in the data directory, "" when it does not fit.
const char *zxrom_path(const char *name) {
  static char path[PATH_BUFFER_SIZE];
  const char *parts[] = {PACKAGE_DATA_DIR, name};
  if (home_path(path, sizeof path, parts, 2)) path[0] = '\0';
  return path;
}

// The full path of a ROM image, as the user needs it to put the image
// there (the screen and standard error give the same); the relative one
// when the working directory cannot be told.
const char *zxrom_full_path(const char *name) {
  const char *path = zxrom_path(name);
  if (std::strncmp(path, "./", 2) == 0) path += 2;
  static char full[PATH_BUFFER_SIZE];
  char cwd[PATH_BUFFER_SIZE];
  const char *parts[] = {cwd, path};
  if (path[0] == '/' || !getcwd(cwd, sizeof cwd) || path_join(full, sizeof full, parts, 2)) return path;
  return full;
}

// Reads one ROM image from the data directory unless it was read before.
int zxrom_init(int *state, unsigned char *data, int size, const char *name) {
  if (*state) return 0;
  const char *path = zxrom_path(name);
  if (!path[0] || zxrom_read(path, data, size)) {
    std::fprintf(stderr, "%s: Cannot read from %s\n", "sdl_zxroms_init", zxrom_full_path(name));
    return 1;
  }
  *state = 1;
  return 0;
}

}  // namespace

const unsigned char *zxrom_of_model(int is_zx80) {
  if (is_zx80) return zx80rom.state ? zx80rom.data : nullptr;
  return zx81rom.state ? zx81rom.data : nullptr;
}

const char *zxrom_missing(void) {
  if (zx80 ? zx80rom.state : zx81rom.state) return nullptr;
  return zxrom_full_path(zx80 ? "zx80.rom" : "zx81.rom");
}

int zxroms_init(void) {
  int failed = zxrom_init(&zx80rom.state, zx80rom.data, ZX80_ROM_SIZE, "zx80.rom");
  failed |= zxrom_init(&zx81rom.state, zx81rom.data, ZX81_ROM_SIZE, "zx81.rom");
  return failed;
}
