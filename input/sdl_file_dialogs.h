// Input handlers of the file selector (COMP_LDFILE) and the save-state
// dialog (COMP_SSTATE). keyboard_update runs them for the active component;
// they act on keyboard-device records only and consume a record by setting
// device to -1.
#pragma once

// Rows a page moves in the selector: one less than the 20 it shows.
constexpr int LDFILE_PAGE_ROWS = 19;

// Cursor, paging, letter jumps, the scroll bar, and choosing an entry.
void manage_ldfile_input(void);
// A digit 1 ... 9 loads or saves that slot and closes the dialog.
void manage_sstate_input(void);

// Puts the handlers' own state to its start-up value.
void file_dialogs_init_defaults(void);
