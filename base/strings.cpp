// Text helpers of the loaders and savers that need no emulated memory.
#include "base/strings.h"

#include "base/paths.h"

#include <cctype>
#include <cstring>
#include <strings.h>

static constexpr int STRING_BUFFER_SIZE = static_cast<int>(PATH_BUFFER_SIZE);

int filetype_casecmp(const char *name, const char *ext) {
  if (!name || !ext) return 1;
  std::size_t name_len = std::strlen(name);
  std::size_t ext_len = std::strlen(ext);
  if (name_len < ext_len) return 1;
  // Only the last ext_len characters are compared: "game.P" against ".p" starts at offset 4 and
  // gives 0.
  return strcasecmp(name + name_len - ext_len, ext);
}

// Copies at most STRING_BUFFER_SIZE - 1 characters of text into out.
static char *copy_bounded(char *out, const char *text) {
  std::strncpy(out, text, STRING_BUFFER_SIZE - 1);
  // strncpy writes no terminator when text fills the whole count, so the last byte is set here.
  out[STRING_BUFFER_SIZE - 1] = '\0';
  return out;
}

char *file_dialog_basename(const char *path) {
  static char basename[STRING_BUFFER_SIZE];
  if (!path) return copy_bounded(basename, "");
  const char *slash = std::strrchr(path, '/');
  if (!slash) return copy_bounded(basename, path);
  if (slash[1] == '\0') return copy_bounded(basename, "/");
  return copy_bounded(basename, slash + 1);
}

// Null gives an empty string. The buffer is not the one file_dialog_basename returns, so its
// result can be passed straight in.
char *strtoupper(const char *text) {
  static char upper[STRING_BUFFER_SIZE];
  copy_bounded(upper, text ? text : "");
  // toupper takes only unsigned char values or EOF, so a negative char must be cast first.
  for (char *p = upper; *p; p++) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  return upper;
}
