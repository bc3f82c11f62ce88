// The machine's LOAD and SAVE traps as the front end answers them, and the
// loader and saver of every other method.
#pragma once

// Reads a program file into memory. parameter is the emulated address of
// the name for LOAD_VIA_ROM_NAMED, the slot index 0 ... 8 for
// LOAD_VIA_STATE_SLOT, and is ignored otherwise; for LOAD_VIA_ROM_UNNAMED
// the selector's entry has been chosen. Returns 0 when a file was read, 1
// when nothing was loaded.
int load_file(int parameter, int method);

// Writes the BASIC program to a program file, or the machine to a state
// slot. parameter is the emulated address of the name for
// SAVE_VIA_ROM_NAMED, the slot index 0 ... 8 for SAVE_VIA_STATE_SLOT.
// Returns 0 when written, 1 on failure.
int save_file(int parameter, int method);

// The machine's traps (machine_host.load and .save). A LOAD without a name
// (for a model whose program files are known) shows the file selector and
// answers MACHINE_LOAD_WAITS: the machine waits at the trap, and asks again
// once the selector has closed, which loads the chosen file, or nothing
// when it closed without a choice or could not be shown.
int trap_load(int parameter, int method);
int trap_save(int parameter, int method);
