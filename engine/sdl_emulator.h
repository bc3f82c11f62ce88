// The front end's settings record, the request code to the machine loop and
// the frame signal: the part of the engine the machine reads and writes,
// declared without SDL so that the machine builds without it.
#pragma once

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
};
extern sdl_emulator_t sdl_emulator;

// 0 none, 1 frame elapsed, 3 reset, 4 exit.
extern int interrupted;
extern volatile int signal_int_flag;
