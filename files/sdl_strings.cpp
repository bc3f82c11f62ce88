// Text helpers of the loaders and savers that need no emulated memory.
#include "files/paths.h"
#include "files/sdl_loadsave.h"

#include <cctype>
#include <cstring>
#include <strings.h>

// Path and name helpers: strcatdelimiter edits the caller's buffer, while the basename and
// upper-case functions cut their text to fit separate static buffers through copy_bounded, so one
// result of each can be held together.
void strcatdelimiter(char *path) {
  std::size_t len = std::strlen(path);
  // The length test keeps an empty path from reading the byte before the buffer.
  if (len > 0 && path[len - 1] == '/') return;
  path_append(path, LOADSAVE_BUFFER_SIZE, "/");
}

int sdl_filetype_casecmp(const char *name, const char *ext) {
  if (!name || !ext) return 1;
  std::size_t name_len = std::strlen(name);
  std::size_t ext_len = std::strlen(ext);
  if (name_len < ext_len) return 1;
  // For "a.P" and ".p" the offset is 3 - 2 = 1, so ".P" meets ".p" and gives 0.
  return strcasecmp(name + name_len - ext_len, ext);
}

// Copies at most LOADSAVE_BUFFER_SIZE - 1 characters of text into out.
static char *copy_bounded(char *out, const char *text) {
  std::strncpy(out, text, LOADSAVE_BUFFER_SIZE - 1);
  // strncpy writes no NUL when text has 255 or more characters.
  out[LOADSAVE_BUFFER_SIZE - 1] = '\0';
  return out;
}

char *file_dialog_basename(const char *path) {
  static char basename[LOADSAVE_BUFFER_SIZE];
  if (!path) return copy_bounded(basename, "");
  const char *slash = std::strrchr(path, '/');
  if (!slash) return copy_bounded(basename, path);
  if (slash[1] == '\0') return copy_bounded(basename, "/");
  return copy_bounded(basename, slash + 1);
}

char *strtoupper(const char *text) {
  static char upper[LOADSAVE_BUFFER_SIZE];
  copy_bounded(upper, text ? text : "");
  // toupper is undefined for negative values other than EOF, which a signed char above 127 would
  // give.
  for (char *p = upper; *p; p++) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  return upper;
}
