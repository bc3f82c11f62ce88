// The front end of a machine-only build (see frontend_bare.h): definitions
// of everything the machine's one door, machine/frontend.h, declares, with
// no SDL and nothing else of the front end.
#include "tools/machine-only/frontend_bare.h"

#include "machine/common.h"
#include "machine/frontend.h"
#include "machine/z80.h"

sdl_emulator_t sdl_emulator = {1, 0, 0, 0, nullptr, 200, 0, &zx80, 16, 0, 0, 1, 0, 0};
int interrupted;
int refresh_screen = 1;

zx80rom_t zx80rom;
zx81rom_t zx81rom;

int sound_ay, sound_ay_type, sound_quicksilva;
int ay_reg;

void sound_beeper(int) {}
void sound_ay_write(int, int) {}

// No printer: its status byte reads as nothing connected.
int printer_inout(int is_out, int) { return is_out ? 0 : 0xFF; }
void zxp_reset(void) {}

// No files: every load and save fails as an unreadable file would.
int load_file(int, int) { return 1; }
int save_file(int, int) { return 1; }

static int frames_left;
static int frames_done;
static void (*frame_hook)(int);

void frame_pause(void) {
  frames_done++;
  if (frame_hook) frame_hook(frames_done);
  if (--frames_left <= 0) interrupted = INTERRUPT_EXIT;
  else if (interrupted < INTERRUPT_RESET) interrupted = INTERRUPT_FRAME;
}

void do_interrupt(void) {
  if (interrupted == INTERRUPT_FRAME) interrupted = INTERRUPT_NONE;
}

void check_events(void) {}

void bare_run_frames(int frames, void (*per_frame)(int frame)) {
  frames_left = frames;
  frames_done = 0;
  frame_hook = per_frame;
  interrupted = INTERRUPT_NONE;
  z80_reset();
  common_reset();
  initmem();
  if (frames > 0) mainloop();
  interrupted = INTERRUPT_NONE;
  frame_hook = nullptr;
}
