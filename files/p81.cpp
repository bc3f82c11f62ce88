#include "files/p81.h"

namespace {

constexpr unsigned PROGRAM_START = 0x4009;  // where the data of a program is loaded
constexpr std::size_t E_LINE_OFFSET = 0x4014 - PROGRAM_START;

// Reads the program at offset at: its name, then its data up to E_LINE.
p81_result_t read_program(const unsigned char *file, std::size_t size, std::size_t at, p81_program_t *program) {
  std::size_t n = 0;
  for (;;) {
    if (n == static_cast<std::size_t>(P81_NAME_MAX) || at + n >= size) return P81_NAME_UNENDED;
    if (file[at + n++] & 0x80) break;
  }
  program->name_at = at;
  program->name_length = n;
  program->data_at = at + n;
  const std::size_t left = size - program->data_at;
  if (left < E_LINE_OFFSET + 2) return P81_DATA_SHORT;
  const unsigned e_line = file[program->data_at + E_LINE_OFFSET] | file[program->data_at + E_LINE_OFFSET + 1] << 8;
  // E_LINE ends the data; one before the end of its own system variable
  // says nothing sensible and is taken as data cut short.
  if (e_line < PROGRAM_START + E_LINE_OFFSET + 2 || e_line - PROGRAM_START > left) return P81_DATA_SHORT;
  program->data_length = e_line - PROGRAM_START;
  return P81_FOUND;
}

bool same_name(const unsigned char *a, const unsigned char *b, std::size_t length) {
  for (std::size_t k = 0; k < length; k++)
    if ((a[k] & 0x7F) != (b[k] & 0x7F)) return false;
  return true;
}

}  // namespace

p81_result_t p81_find(const unsigned char *file, std::size_t size, const unsigned char *name,
                      std::size_t name_length, p81_program_t *found) {
  p81_program_t first{};
  std::size_t at = 0;
  for (int index = 0;; index++) {
    p81_program_t program{};
    const p81_result_t result = read_program(file, size, at, &program);
    if (result != P81_FOUND) return result;
    if (index == 0) first = program;
    if (!name || (program.name_length == name_length && same_name(file + program.name_at, name, name_length))) {
      *found = program;
      return P81_FOUND;
    }
    at = program.data_at + program.data_length;
    if (at >= size) break;
  }
  if (at == first.data_at + first.data_length) {
    *found = first;  // the file holds this one program
    return P81_FOUND;
  }
  return P81_NOT_FOUND;
}

// The text below names the limit.
static_assert(P81_FILE_MAX == 1 << 20, "P81_TOO_LARGE's text says 1 MiB");

const char *p81_result_text(p81_result_t result) {
  switch (result) {
    case P81_FOUND: return "Loaded";
    case P81_NAME_UNENDED: return "Program name never ends";
    case P81_DATA_SHORT: return "Data shorter than sysvars say";
    case P81_TOO_LARGE: return "File larger than 1 MiB";
    default: return "No program of that name";
  }
}
