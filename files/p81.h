// .p81 program files: one program or several one after another, each its
// name in ZX81 characters (the last with bit 7 set, at most P81_NAME_MAX)
// followed by the program exactly as a .p file holds it, from 0x4009 to
// E_LINE.
#pragma once

#include <cstddef>

constexpr int P81_NAME_MAX = 127;
// The largest .p81 file read: many programs of the largest RAM.
constexpr std::size_t P81_FILE_MAX = 1 << 20;

// Why a program could not be taken from a .p81 file.
enum p81_result_t {
  P81_FOUND = 0,
  P81_NAME_UNENDED,  // no character with bit 7 within P81_NAME_MAX, or the file ends first
  P81_DATA_SHORT,    // the data ends before the E_LINE of its system variables
  P81_NOT_FOUND,     // no program of the name asked for
  P81_TOO_LARGE,     // the file is larger than P81_FILE_MAX (its reader tells)
};

// Where a program lies within the file's bytes.
struct p81_program_t {
  std::size_t name_at, name_length;
  std::size_t data_at, data_length;
};

// Finds the program named name (name_length ZX81 character codes, bit 7 of
// the last one ignored) among the programs of file, or the first one when
// name is null. A named search takes the only program of a file whatever
// its name, as its file was found by that name. Every program up to the one
// taken must be whole.
p81_result_t p81_find(const unsigned char *file, std::size_t size, const unsigned char *name,
                      std::size_t name_length, p81_program_t *found);

// The reason for a result other than P81_FOUND, a short text for users (it
// fits a notification).
const char *p81_result_text(p81_result_t result);
