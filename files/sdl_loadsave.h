// Program files in and out of the emulated memory, the file selector's
// record, and the small string helpers every loader and saver uses.
#pragma once

#include <cstdio>

// Load methods: the second argument of sdl_load_file, and the pending
// method kept in load_file_dialog.method.
constexpr int LOAD_VIA_NONE = 0;          // nothing pending
constexpr int LOAD_VIA_PENDING = 1;       // argument only: use (and clear) the stored method
constexpr int LOAD_VIA_COMMAND_LINE = 2;  // sdl_com_line.filename
constexpr int LOAD_VIA_SELECTOR = 3;      // the selector's entry, after a reset
constexpr int LOAD_VIA_ROM_NAMED = 4;     // ZX81 LOAD "name": name read from memory
constexpr int LOAD_VIA_ROM_UNNAMED = 5;   // LOAD without a usable name
constexpr int LOAD_VIA_ROM_CHOSEN = 6;    // the selector chose a file while method 5 waits
constexpr int LOAD_VIA_STATE_SLOT = 7;    // argument only: a save-state slot

// Save methods: the second argument of sdl_save_file.
constexpr int SAVE_VIA_ROM_NAMED = 1;   // ZX81 SAVE "name": name read from memory
constexpr int SAVE_VIA_ROM_ZX80 = 2;    // ZX80 SAVE: name found in the program
constexpr int SAVE_VIA_STATE_SLOT = 3;  // a save-state slot

// Filter bits of the directory listing.
constexpr int FILETYPE_ZX80 = 2;  // .o and .80
constexpr int FILETYPE_ZX81 = 4;  // .p and .81

// Size of every path and name buffer of this module (NUL included).
constexpr int LOADSAVE_BUFFER_SIZE = 256;

struct load_file_dialog_t {
  int state;                              // 1 while the selector is shown
  int origin_x, origin_y;                 // screen position of the selector
  char dir[LOADSAVE_BUFFER_SIZE];         // current directory (absolute)
  char *list;                             // entry_count entries of entry_size bytes
  int entry_size;
  int entry_count;
  int top_row;
  int selected_row;
  char last_loaded[LOADSAVE_BUFFER_SIZE]; // program file last loaded or saved
  int method;                             // pending load method (LOAD_VIA_*)
};
extern load_file_dialog_t load_file_dialog;

// Reads a program file into memory. parameter is the emulated address of
// the name for LOAD_VIA_ROM_NAMED and is ignored otherwise. Returns 0 when a
// file was read, 1 when nothing was loaded.
int sdl_load_file(int parameter, int method);

// Writes the BASIC program to a program file. parameter is the emulated
// address of the name for SAVE_VIA_ROM_NAMED. Returns 0 when written, 1 on
// failure.
int sdl_save_file(int parameter, int method);

// Rebuilds the selector's listing of dir for the current model; resets the
// top and selected rows unless keep_rows is set.
int load_file_dialog_dirlist_populate(int keep_rows);

// One more than the highest number that scan_format (a prefix and "%4d")
// reads from the names in directory, at least 1; 0 when the directory
// cannot be read.
int get_filename_next_highest(const char *directory, const char *scan_format);

// Appends "/" to path (a 256-byte buffer) unless it already ends with one.
void strcatdelimiter(char *path);

// 0 when name ends with ext regardless of letter case; 1 when either is
// null or name is shorter than ext; otherwise the non-zero comparison.
int sdl_filetype_casecmp(const char *name, const char *ext);

// The text after the last "/" of path; "/" when path ends with one.
// Static buffer, overwritten by the next call.
char *file_dialog_basename(const char *path);

// The name at the emulated address, in the machine's character set,
// turned into a host file name (static buffer).
char *strzx81_to_ascii(int address);
char *strzx80_to_ascii(int address);

// text with every character upper-cased (static buffer).
char *strtoupper(const char *text);

// Opens path for reading in binary mode when it is a regular file; null for
// anything else. A directory would open and read as empty, and a pipe would
// wait for a writer for ever.
std::FILE *open_regular_file(const char *path);
