// The ZXpand's SD card as a folder of the host: the machine's requests by
// name, answered from descriptors of the folder and its subfolders only.
#include "files/zxpand_card.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "base/dirs.h"
#include "base/notification.h"
#include "base/regular_file.h"
#include "base/replace_file.h"
#include "files/program_files.h"
#include "machine/zxpand.h"
#include "files/file_list.h"
#include "base/paths.h"

char zxpand_card_dir[PATH_BUFFER_SIZE];

const char *zxpand_card_folder(void) {
  if (zxpand_card_dir[0]) return zxpand_card_dir;
  return load_file_dialog.dir[0] ? load_file_dialog.dir : ".";
}

namespace {

constexpr int NOTIFY_MS = 1250;
// Entries of one folder listed at most.
constexpr std::size_t LISTING_MAX = 4096;
constexpr char TEMPORARY_PREFIX[] = ".zxpand-";

// A descriptor closed when it goes out of scope.
struct fd_t {
  int fd = -1;
  fd_t() = default;
  explicit fd_t(int f) : fd(f) {}
  fd_t(const fd_t &) = delete;
  fd_t &operator=(const fd_t &) = delete;
  ~fd_t() { reset(); }
  void reset(int f = -1) {
    if (fd >= 0) close(fd);
    fd = f;
  }
  int release() {
    int f = fd;
    fd = -1;
    return f;
  }
};

int errno_result(int error) {
  switch (error) {
    case ENOENT: return ZXPAND_NO_FILE;
    case ENOTDIR: return ZXPAND_NO_PATH;
    case EEXIST: return ZXPAND_EXISTS;
    case EACCES:
    case EPERM:
    case EROFS: return ZXPAND_WRITE_PROTECTED;
    case ENOTEMPTY:
    case EISDIR:
    case EINVAL:
    case ELOOP: return ZXPAND_DENIED;
    default: return ZXPAND_DISK_ERROR;  // ENOSPC, EDQUOT, EIO ...
  }
}

// One part of a path: 1 to 12 characters, not hidden (which also keeps "."
// and ".." and the temporary files out), no control character.
bool part_accepted(const std::string &part) {
  if (part.empty() || part.size() > static_cast<std::size_t>(ZXPAND_NAME_CHARS) || part[0] == '.') return false;
  for (char ch : part)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == '\\') return false;
  return true;
}

// The parts of a relative path; 0, or ZXPAND_INVALID_NAME.
int split(const char *path, std::vector<std::string> *parts) {
  parts->clear();
  if (!*path) return 0;
  if (*path == '/') return ZXPAND_INVALID_NAME;
  std::string part;
  for (const char *p = path;; p++) {
    if (*p == '/' || *p == '\0') {
      if (!part_accepted(part)) return ZXPAND_INVALID_NAME;
      parts->push_back(part);
      part.clear();
      if (!*p) break;
    } else {
      part += *p;
    }
  }
  return 0;
}

int open_root(fd_t *fd) {
  fd->reset(open(zxpand_card_folder(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return fd->fd >= 0 ? ZXPAND_OK : ZXPAND_NOT_READY;
}

// The entry of the folder whose name is name in any letter case: the one
// of exactly that name, else the first by byte order. False when none is.
bool find_entry(int dir_fd, const std::string &name, std::string *actual) {
  int copy = dup(dir_fd);
  if (copy < 0) return false;
  DIR *dir = fdopendir(copy);
  if (!dir) {
    close(copy);
    return false;
  }
  rewinddir(dir);
  bool found = false;
  while (const dirent *entry = readdir(dir)) {
    const char *n = entry->d_name;
    if (std::strcmp(n, ".") == 0 || std::strcmp(n, "..") == 0 || strcasecmp(n, name.c_str()) != 0) continue;
    if (std::strcmp(n, name.c_str()) == 0) {
      *actual = n;
      found = true;
      break;
    }
    if (!found || std::strcmp(n, actual->c_str()) < 0) *actual = n;
    found = true;
  }
  closedir(dir);
  return found;
}

// Opens the folder of the first count parts, step by step without
// following a link.
int open_folder(const std::vector<std::string> &parts, std::size_t count, fd_t *fd) {
  int result = open_root(fd);
  for (std::size_t k = 0; k < count && result == ZXPAND_OK; k++) {
    std::string actual;
    if (!find_entry(fd->fd, parts[k], &actual)) return ZXPAND_NO_PATH;
    int next = openat(fd->fd, actual.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) return ZXPAND_NO_PATH;
    fd->reset(next);
  }
  return result;
}

// The folder of a file's path and the file's name in it.
struct place_t {
  fd_t folder;
  std::string name;    // as the machine gave it
  std::string actual;  // the entry's own name, when there is one
  bool exists = false;
  struct stat st = {};
};

int find_place(const char *path, place_t *place) {
  std::vector<std::string> parts;
  if (split(path, &parts) || parts.empty()) return ZXPAND_INVALID_NAME;
  const int result = open_folder(parts, parts.size() - 1, &place->folder);
  if (result != ZXPAND_OK) return result;
  place->name = parts.back();
  place->exists = find_entry(place->folder.fd, place->name, &place->actual) &&
                  fstatat(place->folder.fd, place->actual.c_str(), &place->st, AT_SYMLINK_NOFOLLOW) == 0;
  return ZXPAND_OK;
}

// ---------------------------------------------------------------------------
// The open file

struct open_file_t {
  fd_t fd;          // the file read, or the temporary written
  fd_t folder;      // the folder written into
  bool writing = false;
  bool failed = false;  // a write did not reach the disk
  std::string temporary, target;
};
open_file_t file;

void drop_file(void) {
  if (file.writing && file.fd.fd >= 0) unlinkat(file.folder.fd, file.temporary.c_str(), 0);
  file.fd.reset();
  file.folder.reset();
  file.writing = file.failed = false;
}

int card_open_read(const char *path, unsigned long *length) {
  drop_file();
  place_t place;
  int result = find_place(path, &place);
  if (result != ZXPAND_OK) return result;
  if (!place.exists || S_ISLNK(place.st.st_mode)) return ZXPAND_NO_FILE;
  // O_NONBLOCK: a pipe must not wait for a writer.
  fd_t fd(openat(place.folder.fd, place.actual.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (fd.fd < 0) return errno_result(errno);
  if (fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode)) return ZXPAND_DENIED;
  *length = static_cast<unsigned long>(st.st_size);
  file.fd.reset(fd.release());
  return ZXPAND_OK;
}

// A new name beside the file, made so that nothing of that name is
// followed or replaced (O_EXCL).
int create_temporary(int folder, mode_t mode, std::string *name) {
  static unsigned counter;
  for (int attempt = 0; attempt < 100; attempt++) {
    char text[40];
    const unsigned salt = static_cast<unsigned>(getpid()) * 2654435761u ^ static_cast<unsigned>(std::time(nullptr));
    std::snprintf(text, sizeof text, "%s%08x", TEMPORARY_PREFIX, salt + counter++ * 40503u);
    int fd = openat(folder, text, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      *name = text;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

int card_open_write(const char *path) {
  drop_file();
  place_t place;
  int result = find_place(path, &place);
  if (result != ZXPAND_OK) return result;
  mode_t mode = 0666;  // as umask leaves it for a new file
  if (place.exists) {
    if (S_ISDIR(place.st.st_mode)) return ZXPAND_DENIED;
    // The old file's permissions are kept; one without write permission is
    // read-only on the card. A link is replaced, not followed.
    if (S_ISREG(place.st.st_mode)) {
      if (!(place.st.st_mode & S_IWUSR)) return ZXPAND_WRITE_PROTECTED;
      mode = place.st.st_mode & 07777;
    }
  }
  const int fd = create_temporary(place.folder.fd, mode, &file.temporary);
  if (fd < 0) return errno_result(errno);
  if (place.exists && S_ISREG(place.st.st_mode)) fchmod(fd, mode);
  file.fd.reset(fd);
  file.folder.reset(place.folder.release());
  file.target = place.exists ? place.actual : place.name;
  file.writing = true;
  return ZXPAND_OK;
}

int card_read(unsigned char *to, int count, int *got) {
  *got = 0;
  if (file.fd.fd < 0 || file.writing) return ZXPAND_NOT_OPEN;
  for (;;) {
    const ssize_t n = read(file.fd.fd, to, static_cast<std::size_t>(count));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ZXPAND_DISK_ERROR;
    *got = static_cast<int>(n);
    return ZXPAND_OK;
  }
}

int card_write(const unsigned char *from, int count) {
  if (file.fd.fd < 0 || !file.writing) return ZXPAND_NOT_OPEN;
  int done = 0;
  while (done < count) {
    const ssize_t n = write(file.fd.fd, from + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      file.failed = true;
      return errno_result(n < 0 ? errno : ENOSPC);
    }
    done += static_cast<int>(n);
  }
  return ZXPAND_OK;
}

// A file being written is cut back to position: what comes after it is
// written again.
int card_seek(unsigned long position) {
  if (file.fd.fd < 0) return ZXPAND_NOT_OPEN;
  if (file.writing && ftruncate(file.fd.fd, static_cast<off_t>(position)) != 0) return ZXPAND_DISK_ERROR;
  return lseek(file.fd.fd, static_cast<off_t>(position), SEEK_SET) < 0 ? ZXPAND_DISK_ERROR : ZXPAND_OK;
}

int card_close(void) {
  if (file.fd.fd < 0) return ZXPAND_NOT_OPEN;
  if (!file.writing) {
    file.fd.reset();
    return ZXPAND_OK;
  }
  int result = file.failed ? ZXPAND_DISK_ERROR : ZXPAND_OK;
  if (result == ZXPAND_OK && fsync(file.fd.fd) != 0) result = errno_result(errno);
  if (close(file.fd.release()) != 0 && result == ZXPAND_OK) result = errno_result(errno);
  if (result == ZXPAND_OK &&
      renameat(file.folder.fd, file.temporary.c_str(), file.folder.fd, file.target.c_str()) != 0)
    result = errno_result(errno);
  if (result != ZXPAND_OK) unlinkat(file.folder.fd, file.temporary.c_str(), 0);
  file.folder.reset();
  file.writing = file.failed = false;
  return result;
}

// ---------------------------------------------------------------------------
// Names

int card_remove(const char *path) {
  drop_file();
  place_t place;
  int result = find_place(path, &place);
  if (result != ZXPAND_OK) return result;
  if (!place.exists || S_ISLNK(place.st.st_mode)) return ZXPAND_NO_FILE;
  if (!(place.st.st_mode & S_IWUSR)) return ZXPAND_WRITE_PROTECTED;
  const int flags = S_ISDIR(place.st.st_mode) ? AT_REMOVEDIR : 0;
  return unlinkat(place.folder.fd, place.actual.c_str(), flags) == 0 ? ZXPAND_OK : errno_result(errno);
}

int card_rename(const char *from, const char *to) {
  drop_file();
  place_t old_place, new_place;
  int result = find_place(from, &old_place);
  if (result == ZXPAND_OK) result = find_place(to, &new_place);
  if (result != ZXPAND_OK) return result;
  if (!old_place.exists || S_ISLNK(old_place.st.st_mode)) return ZXPAND_NO_FILE;
  // Only a change of letter case may keep the same entry.
  const bool same = new_place.exists && new_place.st.st_dev == old_place.st.st_dev &&
                    new_place.st.st_ino == old_place.st.st_ino;
  if (new_place.exists && !same) return ZXPAND_EXISTS;
  return renameat(old_place.folder.fd, old_place.actual.c_str(), new_place.folder.fd, new_place.name.c_str()) == 0
             ? ZXPAND_OK
             : errno_result(errno);
}

// ---------------------------------------------------------------------------
// Listings

struct listing_t {
  std::vector<zxpand_entry_t> entries;
  std::size_t next = 0;
};
listing_t listing;

bool entry_before(const zxpand_entry_t &x, const zxpand_entry_t &y) {
  const int by_case = strcasecmp(x.name, y.name);
  return by_case ? by_case < 0 : std::strcmp(x.name, y.name) < 0;
}

int card_dir_open(const char *path) {
  listing = listing_t{};
  std::vector<std::string> parts;
  if (split(path, &parts)) return ZXPAND_INVALID_NAME;
  fd_t folder;
  int result = open_folder(parts, parts.size(), &folder);
  if (result != ZXPAND_OK) return result;
  DIR *dir = fdopendir(folder.fd);
  if (!dir) return ZXPAND_DISK_ERROR;
  const int dir_fd = folder.release();
  while (const dirent *entry = readdir(dir)) {
    if (listing.entries.size() >= LISTING_MAX) break;
    // Names the card refuses are not listed, nor links and special files.
    const std::string part = entry->d_name;
    if (!part_accepted(part)) continue;
    struct stat st;
    if (fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;
    // An accepted name fits the entry's name, whose zeros end it.
    zxpand_entry_t e = {};
    std::memcpy(e.name, part.data(), part.size());
    e.is_folder = S_ISDIR(st.st_mode);
    e.read_only = !(st.st_mode & S_IWUSR);
    e.length = e.is_folder ? 0 : static_cast<unsigned long>(st.st_size);
    listing.entries.push_back(e);
  }
  closedir(dir);
  std::sort(listing.entries.begin(), listing.entries.end(), entry_before);
  return ZXPAND_OK;
}

int card_dir_next(zxpand_entry_t *entry) {
  if (listing.next >= listing.entries.size()) return ZXPAND_NO_MORE;
  *entry = listing.entries[listing.next++];
  return ZXPAND_OK;
}

// ---------------------------------------------------------------------------
// What the user is told, and the EEPROM

const char *failure_text(int result) {
  switch (result) {
    case ZXPAND_NO_FILE: return "No such file";
    case ZXPAND_NO_PATH: return "No such folder";
    case ZXPAND_INVALID_NAME: return "Bad name";
    case ZXPAND_WRITE_PROTECTED: return "Write protected";
    case ZXPAND_DISK_ERROR: return "Disk error or full";
    case ZXPAND_NOT_READY: return "No card folder";
    default: return "Failed";
  }
}

void card_program_done(const char *path, int saving, int result) {
  if (result != ZXPAND_OK) {
    notification_show(saving ? "Save" : "Load", failure_text(result), NOTIFY_MS);
    return;
  }
  // The save-state slots belong to the program last loaded or saved.
  const char *parts[] = {zxpand_card_folder(), path};
  if (path_join(load_file_dialog.last_loaded, sizeof load_file_dialog.last_loaded, parts, 2))
    load_file_dialog.last_loaded[0] = '\0';
  if (saving) load_file_dialog_dirlist_populate(1);
}

char eeprom_file[PATH_BUFFER_SIZE];

void card_eeprom_written(const unsigned char *bytes, int size) {
  if (eeprom_file[0] && write_file_replacing(eeprom_file, bytes, static_cast<std::size_t>(size)))
    std::fprintf(stderr, "%s: Cannot write to %s\n", "zxpand_card", eeprom_file);
}

void eeprom_read(void) {
  std::memset(zxpand_eeprom, 0xFF, sizeof zxpand_eeprom);  // as an erased EEPROM reads
  std::FILE *fp = eeprom_file[0] ? open_regular_file(eeprom_file) : nullptr;
  if (!fp) return;
  const std::size_t got = std::fread(zxpand_eeprom, 1, sizeof zxpand_eeprom, fp);
  (void)got;
  std::fclose(fp);
}

}  // namespace

void zxpand_card_install(int keep_eeprom) {
  drop_file();
  listing = listing_t{};
  const char *parts[] = {LOCAL_DATA_DIR, ZXPAND_EEPROM_FILE};
  if (!keep_eeprom || home_path(eeprom_file, sizeof eeprom_file, parts, 2)) eeprom_file[0] = '\0';
  eeprom_read();
  zxpand_host = {card_open_read, card_open_write, card_read, card_write, card_seek, card_close, drop_file,
                 card_remove, card_rename, card_dir_open, card_dir_next, card_program_done, card_eeprom_written};
}
