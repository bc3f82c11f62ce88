// The program's start-up for the benchmarks that compose frames: a working
// directory holding the build's images, SDL's dummy video, the ZX81 ROM.
#pragma once

#include <benchmark/benchmark.h>

#include <SDL/SDL.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "base/roms.h"
#include "engine/sdl_start_up.h"
#include "base/front_end.h"
#include "input/sdl_keyboard.h"
#include "machine/common.h"
#include "video/sdl_images.h"
#include "support/rom_files.h"
#include "video/sdl_video.h"

namespace vemix_bench {

// A working directory whose data/ is the build's generated images, made
// for one benchmark and removed after it.
inline std::string work_dir, start_dir;

inline void leave_work_dir(void) {
  if (work_dir.empty()) return;
  unlink((work_dir + "/data").c_str());
  if (chdir(start_dir.c_str()) != 0 && chdir("/") != 0) return;
  rmdir(work_dir.c_str());
  work_dir.clear();
}

inline bool enter_work_dir(std::string *error) {
  char exe[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return *error = "cannot find the benchmark binary", false;
  exe[n] = '\0';
  std::string build_dir(exe);
  build_dir.erase(build_dir.rfind('/'));
  char cwd[PATH_MAX];
  start_dir = getcwd(cwd, sizeof cwd) ? cwd : "/";
  char tmpl[] = "/tmp/vemix-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return *error = "cannot make a working directory", false;
  work_dir = tmpl;
  struct stat st;
  if (chdir(tmpl) != 0)
    *error = "cannot enter " + work_dir;
  else if (symlink((build_dir + "/data").c_str(), "data") != 0)
    *error = "cannot link data/";
  else if (stat("data/zx82font.bmp", &st) != 0)
    *error = "images not generated in " + build_dir + "/data";
  else
    return true;
  leave_work_dir();
  return false;
}

// The program's start-up state with a 320s x 240s window at scale s and
// the ZX81 ROM read; false (and the benchmark skipped) when that fails.
inline bool start_program(benchmark::State &state, int scale) {
  if (vemix_test::read_rom("zx81.rom", zx81rom.data, ZX81_ROM_SIZE) != (size_t)ZX81_ROM_SIZE) {
    state.SkipWithError(("ZX81 ROM not found at " + vemix_test::rom_path("zx81.rom")).c_str());
    return false;
  }
  std::string error;
  if (!enter_work_dir(&error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  front_end_defaults();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) < 0) {
    state.SkipWithError(SDL_GetError());
    leave_work_dir();
    return false;
  }
  zx81rom.state = 1;
  emulator_set_model(0);
  video.flags = 0;
  video.xres = 320 * scale;
  video.yres = 240 * scale;
  video.scale = scale;
  sdl_video_setmode();
  sdl_keyboard_init();
  return true;
}

inline void stop_program(void) {
  images_free_all();
  SDL_Quit();
  leave_work_dir();
}

}  // namespace vemix_bench
