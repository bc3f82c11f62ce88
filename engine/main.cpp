#include "base/package_layout.h"
#include "engine/sdl_engine.h"
#include "engine/start_up.h"

int main(int argc, char **argv) {
  // Started from a package, the program first moves into its folders.
  package_layout_enter(argc, argv);
  int result = sdl_start_up(argc, argv);
  // -h: the usage was asked for and shown, nothing to run.
  if (result == COM_LINE_USAGE_SHOWN) return 0;
  if (result) return result;
  sdl_run_cycle();
  return 0;
}
