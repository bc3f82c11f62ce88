// Opening and closing the on-screen components, and the input handlers of
// the virtual keyboard with its control bar, the dialog box, and the
// controls that work everywhere. Each handler reads the current input record
// (device, id, state) and may consume it by setting device to -1.
#pragma once

// The virtual keyboard's shown state when a full-screen panel (file
// selector, save-state dialog, runtime options) opened; restored when it
// closes.
extern int last_vkeyb_state;
// Puts it to its start-up value.
void controls_init_defaults(void);

// The toggles. Each acts only while the active component allows it and is
// ignored silently otherwise.
// Shows or hides the virtual keyboard (emulator, virtual keyboard, bar).
void toggle_vkeyb_state(void);
// Unpauses, or pauses and holds the emulator until unpaused; without force
// only from the emulator, the virtual keyboard or the control bar.
void toggle_emulator_paused(int force);
// Opens the file selector with Load selected, or closes it.
void toggle_ldfile_state(void);
// Opens the save-state dialog in save (0) or load (1) mode and holds the
// emulator while it is shown, or closes it; without a program loaded or
// saved yet it only says "LOAD/SAVE first".
void toggle_sstate_state(int load);
// Opens the runtime-options page last shown, or closes the pages.
void toggle_runopts_state(void);

// The virtual keyboard's and control bar's own keys: auto-hide, toggle
// shift, translucency.
void manage_vkeyb_input(void);
// A key of one of the dialog box's buttons closes it with that key.
void manage_dialog_input(void);
// Function keys, pause, volume, screenshot, full screen, and the SELECT
// combinations of the handheld; run for every record after the component's
// handler.
void manage_all_input(void);
