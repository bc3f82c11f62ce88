// CPU time the whole program uses per emulated second at real-time pacing:
// the ZX81 ROM runs with the picture composed and flipped (dummy video
// driver), events polled, and every frame paced by the 10 ms timer as in a
// normal run. The counter cpu_percent is process CPU time over emulated time,
// in percent of one core; the target is below 10.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>
#include <limits.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/headless.h"
#include "engine/sdl_engine.h"
#include "input/sdl_input.h"
#include "machine/common.h"
#include "resources/sdl_images.h"
#include "resources/sdl_roms.h"
#include "video/sdl_video.h"

namespace {

double process_cpu_seconds(void) {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

// The pacing of a normal run: wait for the timer thread's frame signal.
void pace(void *) {
  while (!signal_int_flag) SDL_Delay(10);
  signal_int_flag = 0;
}

// A working directory whose data/ is the build's generated images.
bool enter_work_dir(std::string *error) {
  char exe[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return *error = "cannot find the benchmark binary", false;
  exe[n] = '\0';
  std::string build_dir(exe);
  build_dir.erase(build_dir.rfind('/'));
  char tmpl[] = "/tmp/vemix-bench-XXXXXX";
  if (!mkdtemp(tmpl) || chdir(tmpl) != 0) return *error = "cannot make a working directory", false;
  if (symlink((build_dir + "/data").c_str(), "data") != 0) return *error = "cannot link data/", false;
  struct stat st;
  if (stat("data/zx82font.bmp", &st) != 0) return *error = "images not generated in " + build_dir + "/data", false;
  return true;
}

void BM_ProgramCpuPerEmulatedSecond(benchmark::State &state) {
  const int scale = (int)state.range(0);
  const int frames = 250;  // five emulated seconds
  std::string rom = std::string(VEMIX_SOURCE_DIR) + "/../shared/roms/zx81.rom";
  if (sdl_zxrom_read(rom.c_str(), sdl_zx81rom.data, ZX81_ROM_SIZE) != 0) {
    state.SkipWithError(("ZX81 ROM not found at " + rom).c_str());
    return;
  }
  std::string error;
  if (!enter_work_dir(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  sdl_init_defaults();
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) < 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  sdl_zx81rom.state = 1;
  zx80 = 0;
  sdl_emulator.model = &zx80;
  video.flags = 0;
  video.xres = 320 * scale;
  video.yres = 240 * scale;
  video.scale = scale;
  sdl_video_setmode();
  vptr = vga_getgraphmem();
  sdl_keyboard_init();
  sdl_timer_init();

  double cpu = 0;
  for (auto _ : state) {
    headless_enable();
    headless.draw = 1;
    headless.poll_input = 1;
    double start = process_cpu_seconds();
    headless_run_frames(frames, pace, nullptr);
    cpu = process_cpu_seconds() - start;
  }
  headless_disable();
  state.counters["cpu_percent"] = 100.0 * cpu / (frames * sdl_emulator.speed / 1000.0);
  SDL_RemoveTimer(sdl_emulator.timer_id);
  sdl_emulator.timer_id = nullptr;
  images_free_all();
  SDL_Quit();
}

}  // namespace

BENCHMARK(BM_ProgramCpuPerEmulatedSecond)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
