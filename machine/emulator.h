// The front end's settings record, the command-line record and the request
// code to the machine loop: the records the machine
// and every layer of the front end read, declared without SDL so that the
// machine builds without it.
#pragma once

#include "machine/common.h"  // zx80, the flag the model pointer points at

// SDL's timer handle (SDL_TimerID is a pointer to this incomplete type).
struct _SDL_TimerID;

struct sdl_emulator_t {
  int state;
  int paused;
  int xoffset;
  int yoffset;
  _SDL_TimerID *timer_id;
  int speed;
  int frameskip;
  int *model;
  int ramsize;
  int invert;
  int autoload;
  // The memory and video boards fitted, as options:
  int wrx;     // RAM answers the refresh address: true hi-res when I >= 0x40
  int chr128;  // a 128-character set in RAM at 8-16 KiB when bit 0 of I is set
  int lowram;  // RAM at 8-16 KiB with 16 or 32 KiB (56 KiB always has it)
};
extern sdl_emulator_t sdl_emulator;

// The emulated model through the settings record: 1 for the ZX80, 0 for
// the ZX81. The record's model pointer points at zx80; without it zx80 is
// read directly.
inline int emulator_model(void) { return sdl_emulator.model ? *sdl_emulator.model : zx80; }
inline int model_is_zx80(void) { return emulator_model() == 1; }
// Sets the model the settings record points at (the executive rebuilds the
// machine when it changed).
inline void emulator_set_model(int model) {
  if (sdl_emulator.model) *sdl_emulator.model = model;
  else zx80 = model;
}

struct com_line_t {
  int fullscreen;
  int scale;
  int xres;
  int yres;
  char filename[256];
};
extern com_line_t com_line;
// Nothing given: -1 leaves the video defaults, no program file.
constexpr com_line_t COM_LINE_DEFAULT = {-1, -1, -1, -1, {0}};

// The request code of the front end to the machine loop (the value 2 is
// never used: everything below it lets the machine run on).
enum interrupt_request_t : int {
  INTERRUPT_NONE = 0,
  INTERRUPT_FRAME = 1,  // a frame elapsed
  INTERRUPT_RESET = 3,
  INTERRUPT_EXIT = 4,
};
extern int interrupted;
