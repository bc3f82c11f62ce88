// Program files in and out of the emulated memory, the file selector's
// record, and the small string helpers every loader and saver uses.
#pragma once

#include <cstddef>
#include <cstdio>

#include "base/paths.h"             // PATH_BUFFER_SIZE
#include "base/regular_file.h"      // open_regular_file
#include "base/strings.h"           // sdl_filetype_casecmp, file_dialog_basename, strtoupper
#include "machine/loadsave_methods.h"  // LOAD_VIA_*, SAVE_VIA_*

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
// Filter bits of the directory listing.
constexpr int FILETYPE_ZX80 = 2;  // .o and .80
constexpr int FILETYPE_ZX81 = 4;  // .p, .81 and .p81, and the tapes .tzx and .wav

// 1 when the loader of a model that filetypes (FILETYPE_* bits) admits takes
// name: by the model's program file extensions, on the ZX81 also .p81 files
// and tapes.
int program_file_admitted(const char *name, int filetypes);
// 1 when name is a file the loader of either model takes.
int is_program_file_name(const char *name);

// Size of every path and name buffer of this module (NUL included).
constexpr int LOADSAVE_BUFFER_SIZE = static_cast<int>(PATH_BUFFER_SIZE);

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

// Bytes of one listing entry: a 255-character name, two parentheses, NUL.
constexpr int LOAD_FILE_DIALOG_ENTRY_SIZE = 258;

// Entries the selector shows at once.
constexpr int LOAD_FILE_DIALOG_ROWS = 20;

// Save-state slots per program.
constexpr int SAVE_STATE_SLOTS = 9;

struct save_state_dialog_t {
  int state;                    // 1 while the dialog is shown
  int origin_x, origin_y;       // screen position of the dialog
  int slots[SAVE_STATE_SLOTS];  // 1 where slot n + 1 holds a state file
  int mode;                     // nonzero: the dialog loads; 0: it saves
};
extern save_state_dialog_t save_state_dialog;

// The emulated model: 1 for the ZX80, 0 for the ZX81, anything else unknown.
int loadsave_current_model(void);

// Reads a program file into memory for a load method other than a state
// slot; for LOAD_VIA_ROM_UNNAMED the selector's entry has been chosen.
// parameter is the emulated address of the name for LOAD_VIA_ROM_NAMED and
// is ignored otherwise. Returns 0 when a file was read, 1 when nothing was
// loaded.
int program_file_load(int parameter, int method);
// Whether the selector's chosen entry, when it is a tape or a .p81 file,
// gives no program to load: 1 with the reason on standard error and a
// notification, else 0. Asked before the reset that a load from the
// selector starts with, so that a broken tape leaves the machine as it is.
int selected_program_refused(void);

// Writes the BASIC program to a program file (SAVE_VIA_ROM_NAMED, with the
// emulated address of the name, or SAVE_VIA_ROM_ZX80). Returns 0 when
// written, 1 on failure (nothing is shown).
int program_file_save(int parameter, int method);

// Shows "Failed" under title for a moment.
void notify_failed(const char *title);

// Lists path into *list (entry_count entries of entry_size bytes, the old
// block released first): "(..)" first, then the directories as "(name)"
// and the files that filetypes (FILETYPE_* bits) admits, in strcmp order.
// Hidden entries are left out. The result is that of returning to the
// previous working directory.
int dirlist_populate(const char *path, char **list, int *entry_size, int *entry_count, int filetypes);

// Changes dir (a 256-byte buffer) by the text of a listing entry: "(..)"
// goes up one level, "(name)" or "name" goes down into name.
void file_dialog_cd(char *dir, const char *entry);

// Whether a listing entry is a directory's "(name)". Program files end in
// their extension, so one whose name starts with "(" is still a file.
bool file_dialog_entry_is_dir(const char *entry);

// Bytes of a state file: the 64 KiB address space, then the registers and
// timing globals, then the sound synthesis's state, then the ZXpand+
// interface's, then the processor's hidden state (MEMPTR, Q, the halt),
// then the format's tag and version. The earlier versions are still read:
// the first had no tag, the second no sound, the third no interface, the
// fourth no hidden state.
constexpr int SAVE_STATE_FILE_SIZE = 66526;
constexpr int SAVE_STATE_V4_FILE_SIZE = 66522;
constexpr int SAVE_STATE_V3_FILE_SIZE = 65738;
constexpr int SAVE_STATE_V2_FILE_SIZE = 65658;
constexpr int SAVE_STATE_V1_FILE_SIZE = 65654;

// The machine as a state file's bytes (SAVE_STATE_FILE_SIZE of them), and
// back; decoding keeps the values that index the machine's tables in range.
void save_state_encode(unsigned char *out);
void save_state_decode(const unsigned char *in);
// The size bytes of a state file of any version as the current version's
// SAVE_STATE_FILE_SIZE bytes in out (which may be in itself, when it has
// room for them). 0 on success, 1 when they are no state of a known version.
int save_state_upgrade(const unsigned char *in, std::size_t size, unsigned char *out);

// Reads and writes the state of slot index 0 ... 8 of the program last
// loaded or saved, with the failure notification. 0 on success, 1 on
// failure (a file that is not exactly one state is refused, and the
// machine is left as it was).
int save_state_read(int slot);
int save_state_write(int slot);

// Rescans the slots of the program last loaded or saved for the current
// model, creating its state directory when missing. 0 on success, 1 when
// the directory cannot be read.
int save_state_dialog_slots_populate(void);

// Rebuilds the selector's listing of dir for the current model; resets the
// top and selected rows unless keep_rows is set.
int load_file_dialog_dirlist_populate(int keep_rows);
// Rebuilds the listing of the selector's directory as it is now, keeping
// the selected entry, at its place on the page, when it is still listed.
int load_file_dialog_dirlist_refresh(void);

// The name at the emulated address, in the machine's character set,
// turned into a host file name (static buffer).
char *strzx81_to_ascii(int address);
char *strzx80_to_ascii(int address);
