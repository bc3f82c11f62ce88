// The names of the ZXpand+'s commands: the ZX81's codes as the card's
// ASCII paths and back, and the numbers after a name.
#include "machine/zxpand_names.h"

#include <strings.h>

#include <cstring>

namespace {

// The ZX81's codes for names: 0 space, 11-27 punctuation, 28-37 digits,
// 38-63 letters. The slash separates the folders of a path.
constexpr char PUNCTUATION[] = "\"_$:?()><=+-*/;,.";
constexpr int PUNCTUATION_FIRST = 11;
constexpr int CODE_SEMICOLON = 25, CODE_COMMA = 26, CODE_ZERO = 28, CODE_A = 38, CODE_LAST = 63;

// The ZX81 code of an ASCII character of a name, or -1.
int code_of(char ch) {
  if (ch == ' ') return 0;
  if (ch >= '0' && ch <= '9') return CODE_ZERO + (ch - '0');
  if (ch >= 'a' && ch <= 'z') return CODE_A + (ch - 'a');
  if (ch >= 'A' && ch <= 'Z') return CODE_A + (ch - 'A');
  const char *at = std::strchr(PUNCTUATION, ch);
  return ch && at ? PUNCTUATION_FIRST + static_cast<int>(at - PUNCTUATION) : -1;
}

// A decimal number in ZX81 digits; -1 when there is none or it passes max.
long parse_number(const unsigned char *codes, int count, long max) {
  long value = 0;
  int digits = 0;
  for (int k = 0; k < count; k++) {
    const int code = codes[k] & 0x7F;
    if (code == 0 && digits == 0) continue;  // leading spaces
    if (code < CODE_ZERO || code >= CODE_A) return -1;
    value = value * 10 + (code - CODE_ZERO);
    if (value > max) return -1;
    digits++;
  }
  return digits ? value : -1;
}

int find_code(const unsigned char *codes, int from, int count, int code) {
  for (int k = from; k < count; k++)
    if ((codes[k] & 0x7F) == code) return k;
  return -1;
}

}  // namespace

int zxpand_codes_to_path(const unsigned char *codes, int count, char *path) {
  int n = 0;
  for (int k = 0; k < count; k++) {
    const int code = codes[k] & 0x7F;
    char ch;
    if (code == 0) ch = ' ';
    else if (code >= PUNCTUATION_FIRST && code < CODE_ZERO) ch = PUNCTUATION[code - PUNCTUATION_FIRST];
    else if (code >= CODE_ZERO && code < CODE_A) ch = static_cast<char>('0' + code - CODE_ZERO);
    else if (code >= CODE_A && code <= CODE_LAST) ch = static_cast<char>('a' + code - CODE_A);
    else return ZXPAND_INVALID_NAME;
    if (n + 1 >= ZXPAND_PATH_SIZE) return ZXPAND_INVALID_NAME;
    path[n++] = ch;
    if (codes[k] & 0x80) break;
  }
  while (n > 0 && path[n - 1] == ' ') n--;
  path[n] = '\0';
  return 0;
}

int zxpand_name_to_codes(const char *name, unsigned char *codes) {
  std::memset(codes, 0, ZXPAND_NAME_CHARS);
  for (int k = 0; name[k]; k++) {
    const int code = code_of(name[k]);
    if (code < 0 || k >= ZXPAND_NAME_CHARS) return 1;
    codes[k] = static_cast<unsigned char>(code);
  }
  return 0;
}

int zxpand_parse_name_args(const unsigned char *codes, int count, zxpand_name_args_t *out) {
  out->first = out->second = -1;
  const int semicolon = find_code(codes, 0, count, CODE_SEMICOLON);
  out->has_args = semicolon >= 0;
  if (zxpand_codes_to_path(codes, out->has_args ? semicolon : count, out->path)) return ZXPAND_INVALID_NAME;
  if (!out->has_args) return 0;
  const int comma = find_code(codes, semicolon + 1, count, CODE_COMMA);
  const int first_end = comma >= 0 ? comma : count;
  out->first = parse_number(codes + semicolon + 1, first_end - semicolon - 1, 0xFFFF);
  if (comma >= 0) out->second = parse_number(codes + comma + 1, count - comma - 1, 0x10000);
  return out->first < 0 || (comma >= 0 && out->second < 0) ? ZXPAND_INVALID_NAME : 0;
}

int zxpand_parse_pair(const unsigned char *codes, int count, char *first, char *second) {
  const int semicolon = find_code(codes, 0, count, CODE_SEMICOLON);
  if (semicolon < 0 || zxpand_codes_to_path(codes, semicolon, first) ||
      zxpand_codes_to_path(codes + semicolon + 1, count - semicolon - 1, second))
    return ZXPAND_INVALID_NAME;
  return 0;
}

namespace {

// The extension of a path's last part, from its last ".", or null.
const char *extension_of(const char *name) {
  const char *base = std::strrchr(name, '/');
  return std::strrchr(base ? base + 1 : name, '.');
}

}  // namespace

int zxpand_is_program_name(const char *name) {
  const char *ext = extension_of(name);
  return !ext || strcasecmp(ext, ".p") == 0 || strcasecmp(ext, ".81") == 0;
}

int zxpand_program_path(const char *name, char *path) {
  const char *ext = extension_of(name) ? "" : ".p";
  if (std::strlen(name) + std::strlen(ext) >= static_cast<std::size_t>(ZXPAND_PATH_SIZE)) return ZXPAND_INVALID_NAME;
  std::strcpy(path, name);
  std::strcat(path, ext);
  return 0;
}
