// The whole machine unthrottled: the ZX81 ROM idle at its K cursor in SLOW
// mode, generating its picture every frame, as a multiple of real time.
#include <benchmark/benchmark.h>

#include "engine/headless.h"
#include "engine/sdl_engine.h"
#include "machine/common.h"
#include "base/roms.h"
#include "support/rom_files.h"

namespace {

constexpr int BOOT_FRAMES = 200;  // the ROM waits at its cursor by then
constexpr int FRAMES_PER_RUN = 50;
constexpr double REAL_FRAMES_PER_SECOND = 50.0;

void idle_machine(benchmark::State &state, int is_zx80, int ramsize) {
  const char *name = is_zx80 ? "zx80.rom" : "zx81.rom";
  unsigned char *data = is_zx80 ? sdl_zx80rom.data : sdl_zx81rom.data;
  if (!vemix_test::read_rom(name, data, is_zx80 ? ZX80_ROM_SIZE : ZX81_ROM_SIZE)) {
    state.SkipWithError("ROM image missing in ../shared/roms");
    return;
  }
  zx80 = is_zx80;
  sdl_emulator.ramsize = ramsize;
  sdl_emulator.state = 1;
  sdl_emulator.paused = 0;
  headless_enable();
  headless_run_frames(BOOT_FRAMES);

  long frames = 0;
  for (auto _ : state) {
    headless_continue_frames(FRAMES_PER_RUN);
    frames += FRAMES_PER_RUN;
  }
  // As rates: emulated seconds (the multiple of real time) and frames per
  // second of wall time.
  state.counters["emulated_seconds"] = benchmark::Counter(frames / REAL_FRAMES_PER_SECOND, benchmark::Counter::kIsRate);
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  headless_disable();
}

void BM_Zx81IdleAtCursor16K(benchmark::State &state) { idle_machine(state, 0, 16); }
void BM_Zx81IdleAtCursor1K(benchmark::State &state) { idle_machine(state, 0, 1); }
void BM_Zx80IdleAtCursor16K(benchmark::State &state) { idle_machine(state, 1, 16); }

}  // namespace

BENCHMARK(BM_Zx81IdleAtCursor16K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zx81IdleAtCursor1K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zx80IdleAtCursor16K)->Unit(benchmark::kMillisecond);
