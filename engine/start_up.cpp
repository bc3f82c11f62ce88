#include "engine/start_up.h"

#include <cstdio>

#include "base/dirs.h"
#include "base/roms.h"
#include "engine/rcfile.h"
#include "engine/sdl_engine.h"
#include "engine/sdl_timeshift.h"
#include "input/sdl_input.h"
#include "ui/hotspots.h"
#include "video/sdl_video.h"

int sdl_start_up(int argc, char **argv) {
  int result = sdl_init();
  if (result) return result;
  result = sdl_com_line_process(argc, argv);
  if (result) return result;
  std::printf("PACKAGE_DATA_DIR is %s\n", PACKAGE_DATA_DIR);
  result = sdl_video_setmode();
  if (result) return result;

  // The configuration replaces the defaults and the command line; the ROMs
  // and the hotspot layout depend on the model it selects.
  sdl_keyboard_init();
  sdl_rcfile_read();
  sdl_hotspots_init();
  sdl_zxroms_init();
  sdl_timer_init();
  sdl_component_executive();
  // Turbo, rewind and the snapshots are the interactive program's.
  timeshift.enabled = 1;
  return 0;
}
