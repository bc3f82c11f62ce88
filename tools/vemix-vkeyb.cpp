// vemix-vkeyb: the program itself, started with its virtual keyboard shown,
// so that what a frame costs with the keyboard on the screen can be counted
// where no key can be pressed (tools/frame-cost/). Same arguments as vemix.
#include "engine/sdl_engine.h"
#include "engine/start_up.h"
#include "ui/toggles.h"

int main(int argc, char **argv) {
  int result = sdl_start_up(argc, argv);
  if (result) return result;
  toggle_vkeyb_state();
  sdl_run_cycle();
  return 0;
}
