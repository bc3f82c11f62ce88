// Which file names hold programs (files/program_names.h).
#include "files/program_names.h"

#include "base/strings.h"
#include "files/tape.h"

int program_file_has_extension(const char *name, const program_extensions_t &extensions) {
  return filetype_casecmp(name, extensions.saved) == 0 || filetype_casecmp(name, extensions.other) == 0;
}

int program_name_is_p81(const char *name) { return filetype_casecmp(name, P81_EXTENSION) == 0; }

int program_name_is_tape(const char *name) {
  tape_kind_t kind;
  return tape_kind_of_name(name, &kind) == 0;
}

int program_name_loads(const char *name, int is_zx80) {
  if (is_zx80) return program_file_has_extension(name, ZX80_PROGRAM_EXTENSIONS) || program_name_is_tape(name);
  return program_file_has_extension(name, ZX81_PROGRAM_EXTENSIONS) || program_name_is_p81(name) ||
         program_name_is_tape(name);
}

int program_file_admitted(const char *name, int filetypes) {
  return ((filetypes & FILETYPE_ZX80) && program_name_loads(name, 1)) ||
         ((filetypes & FILETYPE_ZX81) && program_name_loads(name, 0));
}

int is_program_file_name(const char *name) { return program_file_admitted(name, FILETYPE_ZX80 | FILETYPE_ZX81); }

int program_file_model(const char *name) {
  // A tape is the model's that saved it; one that cannot be read is left to
  // the ZX81's loader to refuse with its reason.
  if (program_name_is_tape(name)) {
    tape_t tape;
    std::string error;
    return tape_read_file(name, &tape, &error) == 0 && tape.is_zx80;
  }
  if (program_name_loads(name, 1)) return 1;
  return program_name_loads(name, 0) ? 0 : -1;
}
