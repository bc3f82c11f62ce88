// The load and save method codes: the second argument of load_file and
// save_file. The machine's LOAD and SAVE traps pass them, so they live
// in a header of their own that pulls in nothing.
#pragma once

// Load methods: the second argument of load_file, and the pending
// method kept in load_file_dialog.method.
constexpr int LOAD_VIA_NONE = 0;          // nothing pending
constexpr int LOAD_VIA_PENDING = 1;       // argument only: use (and clear) the stored method
constexpr int LOAD_VIA_COMMAND_LINE = 2;  // com_line.filename
constexpr int LOAD_VIA_SELECTOR = 3;      // the selector's entry, after a reset
constexpr int LOAD_VIA_ROM_NAMED = 4;     // ZX81 LOAD "name": name read from memory
constexpr int LOAD_VIA_ROM_UNNAMED = 5;   // LOAD without a usable name
constexpr int LOAD_VIA_ROM_CHOSEN = 6;    // the selector chose a file while method 5 waits
constexpr int LOAD_VIA_STATE_SLOT = 7;    // argument only: a save-state slot

// Save methods: the second argument of save_file.
constexpr int SAVE_VIA_ROM_NAMED = 1;   // ZX81 SAVE "name": name read from memory
constexpr int SAVE_VIA_ROM_ZX80 = 2;    // ZX80 SAVE: name found in the program
constexpr int SAVE_VIA_STATE_SLOT = 3;  // a save-state slot
