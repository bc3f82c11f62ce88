// Opening and closing the on-screen components: each toggle writes a
// component's shown word; the component executive carries out the rest.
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
// Unpauses, or pauses (the machine stands until unpaused); without force
// only from the emulator, the virtual keyboard or the control bar.
void toggle_emulator_paused(int force);
// Opens the file selector with Load selected, or closes it.
void toggle_ldfile_state(void);
// Opens the save-state dialog in save (0) or load (1) mode (the machine
// stands while it is shown), or closes it; without a program loaded or
// saved yet it only says "LOAD/SAVE first".
void toggle_sstate_state(int load);
// Opens the runtime-options page last shown, or closes the pages.
void toggle_runopts_state(void);
