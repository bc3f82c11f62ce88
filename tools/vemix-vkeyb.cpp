// vemix-vkeyb: the program itself, started with its virtual keyboard shown,
// so that what a frame costs with the keyboard on the screen can be counted
// where no key can be pressed (tools/frame-cost/). Same arguments as vemix.
//
// VEMIX_VKEYB_PRESS_MS=N presses the handheld's B button N ms after the
// start and lets go 200 ms later, as a person's press: on the keyboard
// shown it presses the selected key, so a program that waits for any key
// (a hi-res picture shown after one) goes on.
#include <SDL/SDL.h>

#include <cstdint>
#include <cstdlib>

#include "engine/run_loop.h"
#include "engine/sdl_start_up.h"
#include "ui/toggles.h"

namespace {

constexpr Uint32 PRESS_HELD_MS = 200;

void push_key(Uint8 type, SDLKey key) {
  SDL_Event event = {};
  event.type = type;
  event.key.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

int press_b_later(void *delay_ms) {
  SDL_Delay(static_cast<Uint32>(reinterpret_cast<std::intptr_t>(delay_ms)));
  push_key(SDL_KEYDOWN, SDLK_LALT);
  SDL_Delay(PRESS_HELD_MS);
  push_key(SDL_KEYUP, SDLK_LALT);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  int result = sdl_start_up(argc, argv);
  if (result) return result;
  toggle_vkeyb_state();
  if (const char *press_ms = std::getenv("VEMIX_VKEYB_PRESS_MS"))
    SDL_CreateThread(press_b_later, reinterpret_cast<void *>(static_cast<std::intptr_t>(std::atol(press_ms))));
  run_loop();
  return 0;
}
