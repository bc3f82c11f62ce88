/*
 * Assembles paths in caller-supplied buffers, every piece going through one bounded append.
 */
#include "base/paths.h"

#include <cstring>

int path_append(char *out, std::size_t out_size, const char *text) {
  std::size_t have = std::strlen(out);
  std::size_t add = std::strlen(text);
  // Equality fails too, as the terminator needs a byte: 255 characters fit in 256.
  if (have + add >= out_size) return 1;
  std::memcpy(out + have, text, add + 1);
  return 0;
}

int path_join(char *out, std::size_t out_size, const char *const *parts, int count) {
  if (out_size == 0) return 1;
  out[0] = '\0';
  for (int n = 0; n < count; n++) {
    std::size_t have = std::strlen(out);
    // An empty first part still gets a slash: "" and "a" give "/a".
    if (n > 0 && (have == 0 || out[have - 1] != '/') && path_append(out, out_size, "/")) {
      out[0] = '\0';
      return 1;
    }
    if (path_append(out, out_size, parts[n])) {
      out[0] = '\0';
      return 1;
    }
  }
  return 0;
}
