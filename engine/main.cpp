#include "base/package_layout.h"
#include "engine/run_loop.h"
#include "engine/sdl_start_up.h"

int main(int argc, char **argv) {
#ifdef VEMIX_HANDHELD
  // The handheld's packages keep the images beside the program, which
  // first moves into its folders.
  package_layout_enter(argc, argv);
#endif
  int result = sdl_start_up(argc, argv);
  // -h: the usage was asked for and shown, nothing to run.
  if (result == COM_LINE_USAGE_SHOWN) return 0;
  if (result) return result;
  run_loop();
  return 0;
}
