// The machine's one door: the only calls the machine makes to the world
// outside it, and the few front-end globals and records it reads and
// writes. The front end defines them; a headless run configures them so
// that nothing waits or draws. Nothing here pulls in SDL, and nothing else
// of machine/ includes a header from outside machine/.
#pragma once

#include "machine/emulator.h"     // sdl_emulator, interrupted
#include "machine/loadsave_methods.h"  // LOAD_VIA_*, SAVE_VIA_* of the traps
#include "machine/refresh.h"       // refresh_screen
#include "machine/rom_images.h"    // zx80rom, zx81rom

void frame_pause(void);
void do_interrupt(void);

int load_file(int parameter, int method);
int save_file(int parameter, int method);

// The sound boards: the selected AY register, the ZON X-81 selection, and
// the Quicksilva selection the store rule tests, all set by the front end
// from the chosen sound device.
extern int ay_reg;
extern int sound_ay, sound_ay_type;
extern int sound_quicksilva;
void sound_beeper(int on);
void sound_ay_write(int reg, int val);

int printer_inout(int is_out, int val);
// Returns the printer to idle between runs of the machine.
void zxp_reset(void);

// The tape at the EAR input: while one plays, the front end points this at
// a function giving its level now (1 during a pulse's high half), which
// the keyboard port's bit 7 reads. Null, as it is otherwise, reads silence.
extern int (*tape_ear_level)(void);

// Run at every frame end (do_interrupt): collects the host's events and
// rebuilds keyports from the key buffer.
void check_events(void);
