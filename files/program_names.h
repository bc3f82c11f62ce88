// Which file names hold programs: the program file extensions of each
// model, and the names each model's loader takes (on both the tapes .tzx
// and .wav, on the ZX81 also .p81 files of named programs).
#pragma once

// The program file extensions of each model: the one a saved file gets,
// and the other one it is known by.
struct program_extensions_t {
  const char *saved;
  const char *other;
};
constexpr program_extensions_t ZX80_PROGRAM_EXTENSIONS = {".o", ".80"};
constexpr program_extensions_t ZX81_PROGRAM_EXTENSIONS = {".p", ".81"};

// 1 when name ends in one of the extensions, in any letter case.
int program_file_has_extension(const char *name, const program_extensions_t &extensions);

// Files of named programs (ZX81 only).
constexpr char P81_EXTENSION[] = ".p81";
// 1 when name ends in .p81, or in the extension of a tape, in any case.
int program_name_is_p81(const char *name);
int program_name_is_tape(const char *name);

// 1 when the loader of the model (1 the ZX80, 0 the ZX81) takes name: by
// the model's program file extensions, or a tape, on the ZX81 also .p81
// files.
int program_name_loads(const char *name, int is_zx80);

// Filter bits of the directory listing.
constexpr int FILETYPE_ZX80 = 2;  // .o and .80, and the tapes
constexpr int FILETYPE_ZX81 = 4;  // .p, .81 and .p81, and the tapes .tzx and .wav

// 1 when the loader of a model that filetypes (FILETYPE_* bits) admits takes
// name.
int program_file_admitted(const char *name, int filetypes);
// 1 when name is a file the loader of either model takes.
int is_program_file_name(const char *name);
// The model whose loader takes the file: 1 for the ZX80 (.o, .80, a tape
// the ZX80 saved), 0 for the ZX81 (.p, .81, .p81, any other .tzx or .wav,
// which is read to tell), -1 for a file neither takes.
int program_file_model(const char *name);
