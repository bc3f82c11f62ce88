// The only calls the machine makes to the world outside it. The front end
// defines them; a headless run configures them so that nothing waits or draws.
#pragma once

void frame_pause(void);
void do_interrupt(void);

int sdl_load_file(int parameter, int method);
int sdl_save_file(int parameter, int method);

void sound_beeper(int on);
void sound_ay_write(int reg, int val);

int printer_inout(int is_out, int val);

int keyboard_update(void);
