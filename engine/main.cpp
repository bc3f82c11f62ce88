#include "engine/sdl_engine.h"
#include "engine/start_up.h"

int main(int argc, char **argv) {
  int result = sdl_start_up(argc, argv);
  if (result) return result;
  sdl_run_cycle();
  return 0;
}
