// The only calls the machine makes to the world outside it, and the few
// front-end globals it reads and writes. The front end defines them; a
// headless run configures them so that nothing waits or draws. Nothing here
// pulls in SDL.
#pragma once

#include "engine/sdl_emulator.h"  // sdl_emulator, interrupted, signal_int_flag
#include "video/sdl_refresh.h"    // refresh_screen

void frame_pause(void);
void do_interrupt(void);

int sdl_load_file(int parameter, int method);
int sdl_save_file(int parameter, int method);

void sound_beeper(int on);
void sound_ay_write(int reg, int val);

int printer_inout(int is_out, int val);

// Run at every frame end (do_interrupt): collects the host's events and
// rebuilds keyports from the key buffer.
void check_events(void);
