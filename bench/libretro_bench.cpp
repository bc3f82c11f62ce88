// The libretro core against the program, one frame each at the ZX81's K
// cursor with nothing typed:
//
// BM_CoreRunAtCursor: one retro_run of the core (the frame's input, the
// machine, the composition, the picture and sound handed to the frontend).
// BM_ProgramFrameAtCursor: one frame of the SDL program's machine and frame
// step (picture buffer, executive, composition, input) at scale 1, composed
// every frame as the core does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/headless.h"
#include "engine/run_loop.h"
#include "machine/machine.h"
#include "libretro/core_frontend.h"
#include "program_start.h"
#include "support/rom_files.h"
#include "base/front_end.h"

namespace {

constexpr int BOOT_FRAMES = 200;  // the ROM waits at its cursor by then

void BM_CoreRunAtCursor(benchmark::State &state) {
  static vemix_test::CoreFrontend front;
  static bool opened = front.open(VEMIX_LIBRETRO_CORE);
  if (!opened) {
    state.SkipWithError("cannot open " VEMIX_LIBRETRO_CORE);
    return;
  }
  char tmpl[] = "/tmp/vemix-bench-core-XXXXXX";
  if (!mkdtemp(tmpl)) {
    state.SkipWithError("cannot make a folder for the core");
    return;
  }
  front.system_dir = vemix_test::rom_dir();
  front.save_dir = tmpl;
  if (!front.load("")) {
    state.SkipWithError(("the core did not start: ZX81 ROM at " + vemix_test::rom_path("zx81.rom") + "?").c_str());
    return;
  }
  front.frames(BOOT_FRAMES);
  // A frontend copies the picture and the sound out in its own time.
  front.keep_output = false;
  for (auto _ : state) front.run();
  state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  front.unload_game();
  std::string remove = std::string("rm -rf '") + tmpl + "'";
  if (std::system(remove.c_str()) != 0) state.SkipWithError("cannot remove the core's folder");
}

void BM_ProgramFrameAtCursor(benchmark::State &state) {
  if (!vemix_bench::start_program(state, 1)) return;
  emulator.frameskip = 0;
  headless_enable();
  headless.draw = 1;
  headless.poll_input = 1;
  headless_run_frames(BOOT_FRAMES);
  // One frame of the run loop: the machine's frame, its end and the frame
  // step.
  for (auto _ : state) run_loop_frame();
  state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  headless_disable();
  vemix_bench::stop_program();
}

}  // namespace

BENCHMARK(BM_CoreRunAtCursor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProgramFrameAtCursor)->Unit(benchmark::kMicrosecond);
