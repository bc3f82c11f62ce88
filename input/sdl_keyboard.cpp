// Start-up of the input side: an empty key buffer, the default controls, and
// the first joystick if one is attached.
#include "input/sdl_keyboard.h"

#include <SDL/SDL.h>

#include "ui/keys.h"
#include "ui/remap.h"

#include <cstdio>

void sdl_keyboard_init(void) {
  keyboard_buffer_reset(1, 0, 0);
  ctrl_remaps_free();

  // Key presses carry the character they type, for the punctuation.
  SDL_EnableUNICODE(1);
  SDL_JoystickEventState(SDL_ENABLE);
  joystick = SDL_JoystickOpen(0);
  if (joystick != nullptr) {
    const char *name = SDL_JoystickName(0);
    std::printf("Joystick opened: 0:%s\n", name != nullptr ? name : "");
  }
  // What start-up queued (the window's own events, the joystick's initial
  // state) is not input.
  SDL_Event discarded;
  while (SDL_PollEvent(&discarded)) {
  }
  ctrl_remaps_install_defaults(CTRL_REMAPS_FOR_HANDHELD);
}
