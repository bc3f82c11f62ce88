// The names of the ZXpand+'s commands, as programs give them in the ZX81's
// codes, and as the card takes them: ASCII paths relative to its root with
// "/" between folders, letters in lower case.
#pragma once

#include "machine/zxpand_codes.h"  // ZXPAND_PATH_SIZE, ZXPAND_NAME_CHARS, the results

// Converts count codes into an ASCII path (a name ends early at a code with
// bit 7 set, its last character); trailing spaces go. 0, or
// ZXPAND_INVALID_NAME for a code that is no character of a name or a path
// that does not fit ZXPAND_PATH_SIZE.
int zxpand_codes_to_path(const unsigned char *codes, int count, char *path);

// A name as a listing entry gives it: ZXPAND_NAME_CHARS codes padded with
// spaces. 0, or 1 when a character has no code or the name is longer.
int zxpand_name_to_codes(const char *name, unsigned char *codes);

// A command's name: "name", or "name;first" or "name;first,second" with
// decimal numbers (first at most 0xFFFF, second 0x10000); the numbers are
// -1 when absent. 0, or ZXPAND_INVALID_NAME.
struct zxpand_name_args_t {
  char path[ZXPAND_PATH_SIZE];
  long first, second;
  int has_args;
};
int zxpand_parse_name_args(const unsigned char *codes, int count, zxpand_name_args_t *out);

// The two paths of "first;second" (a rename). 0, or ZXPAND_INVALID_NAME.
int zxpand_parse_pair(const unsigned char *codes, int count, char *first, char *second);

// A program's path: the name with ".p" unless its last part has an
// extension. 0, or ZXPAND_INVALID_NAME when it does not fit.
int zxpand_program_path(const char *name, char *path);

// 1 when a name is one of a program file: no extension (".p" is added),
// or ".p" or ".81" in any letter case.
int zxpand_is_program_name(const char *name);
