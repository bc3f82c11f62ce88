// Program files in and out of the emulated memory: the loaders of every
// load method, the savers, and the names in the machines' character sets.
#pragma once

#include <string>

#include "machine/machine.h"  // the traps' LOAD_VIA_ROM_* and SAVE_VIA_ROM_*

// The load methods beside the traps' two: the second argument of load_file,
// and the pending method kept in load_file_dialog.method.
constexpr int LOAD_VIA_NONE = 0;          // nothing pending
constexpr int LOAD_VIA_PENDING = 1;       // argument only: use (and clear) the stored method
constexpr int LOAD_VIA_COMMAND_LINE = 2;  // com_line.filename
constexpr int LOAD_VIA_SELECTOR = 3;      // the selector's entry, after a reset
constexpr int LOAD_VIA_ROM_CHOSEN = 6;    // the selector chose a file while method 5 waits
constexpr int LOAD_VIA_STATE_SLOT = 7;    // argument only: a save-state slot
// Save methods beside the traps' two: the second argument of save_file.
constexpr int SAVE_VIA_STATE_SLOT = 3;    // a save-state slot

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
// A load that gives no program says why in the same words on standard
// error (after "sdl_load_file: ") and on the screen, for as long as a
// sentence with a path takes to read.
constexpr int LOAD_FAILURE_NOTIFY_MS = 5000;
void report_load_failure(const std::string &words);

// The name at the emulated address, in the machine's character set,
// turned into a host file name (static buffer).
char *strzx81_to_ascii(int address);
char *strzx80_to_ascii(int address);
