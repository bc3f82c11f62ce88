// Input handlers of the file selector (COMP_LDFILE) and the save-state
// dialog (COMP_SSTATE). keyboard_update runs them for the active component;
// they act on keyboard-device records only and consume a record by setting
// device to -1.
#pragma once

// Cursor, paging, letter jumps, the scroll bar, and choosing an entry.
void manage_ldfile_input(void);
// A digit 1 ... 9 loads or saves that slot and closes the dialog.
void manage_sstate_input(void);
