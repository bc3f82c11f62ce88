// The controls that work in every component: exit, pause, full screen and
// reset, plus the pause toggle they share with the other handlers.
#include "input/sdl_input.h"

#include "engine/sdl_engine.h"
#include "video/sdl_video.h"

// Components in which the emulated machine's own controls are offered.
static bool emulator_side_active(void) {
  return (get_active_component() & (COMP_EMU | COMP_VKEYB | COMP_CTB)) != 0;
}

void toggle_emulator_paused(int force) {
  if (!force && !emulator_side_active()) return;
  if (sdl_emulator.paused) {
    sdl_emulator.paused = 0;
  } else {
    // The hold keeps input and drawing going (the paused box is shown while
    // paused) until a later press clears the flag or an exit is requested.
    sdl_emulator.paused = 1;
    emulator_hold(&sdl_emulator.paused);
  }
}

void manage_all_input(void) {
  if (device != DEVICE_KEYBOARD || state != 1) return;
  bool dialog_active = get_active_component() == COMP_DIALOG;
  switch (id) {
    case SDLK_PAUSE:
      if (!dialog_active) toggle_emulator_paused(0);
      break;
    case SDLK_F10:
      if (!dialog_active) emulator_exit();
      break;
    case SDLK_F11:
      video.flags ^= SDL_FULLSCREEN;
      sdl_video_setmode();
      break;
    case SDLK_F12:
      if (emulator_side_active()) emulator_reset();
      break;
    default:
      break;
  }
}
