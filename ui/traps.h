// The machine's LOAD and SAVE traps as the front end answers them, and the
// file selector's wait of a LOAD without a name.
#pragma once

#include "machine/loadsave_methods.h"  // LOAD_VIA_*, SAVE_VIA_*

// Reads a program file into memory. parameter is the emulated address of
// the name for LOAD_VIA_ROM_NAMED, the slot index 0 ... 8 for
// LOAD_VIA_STATE_SLOT, and is ignored otherwise. Returns 0 when a
// file was read, 1 when nothing was loaded.
int load_file(int parameter, int method);

// Writes the BASIC program to a program file, or the machine to a state
// slot. parameter is the emulated address of the name for
// SAVE_VIA_ROM_NAMED, the slot index 0 ... 8 for SAVE_VIA_STATE_SLOT. Returns 0 when written, 1 on
// failure.
int save_file(int parameter, int method);

// Shows the file selector for a LOAD of the emulated machine and holds the
// emulator until it closes. 0 when a file was chosen (the selector's
// selected entry), 1 when it was closed without a choice, could not be
// shown, or an exit was requested.
int ldfile_wait_for_choice(void);
