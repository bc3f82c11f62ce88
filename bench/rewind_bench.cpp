// The rewind ring's cost: a snapshot (the machine in the save-state format
// and its picture) taken once a second, as a share of the frames' budget,
// and a step back; the ring's memory.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/headless.h"
#include "engine/sdl_start_up.h"
#include "engine/sdl_timeshift.h"
#include "files/rewind.h"
#include "machine/common.h"
#include "base/roms.h"
#include "support/rom_files.h"

namespace {

constexpr int BOOT_FRAMES = 200;
constexpr double FRAME_BUDGET_SECONDS = 0.020;

bool booted_machine(benchmark::State &state) {
  if (!vemix_test::read_rom("zx81.rom", zx81rom.data, ZX81_ROM_SIZE)) {
    state.SkipWithError("ROM image missing in ../shared/roms");
    return false;
  }
  zx81rom.state = 1;
  emulator_set_model(0);
  machine_settings.ramsize = 16;
  emulator.state = 1;
  emulator.paused = 0;
  headless_enable();
  headless_run_frames(BOOT_FRAMES);
  return true;
}

// One snapshot a second, averaged over that second's frames:
// budget_percent is the share of one frame's 20 ms it costs.
void BM_RewindSnapshot(benchmark::State &state) {
  if (!booted_machine(state)) return;
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) rewind_push();
  const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() /
                      static_cast<double>(state.iterations());
  state.counters["budget_percent"] = 100.0 * each / REWIND_FRAMES_PER_SNAPSHOT / FRAME_BUDGET_SECONDS;
  state.counters["ring_bytes"] = static_cast<double>(rewind_memory());
  rewind_clear();
  headless_disable();
}

// A step back restores a snapshot; each step is refilled so the ring never
// runs dry.
void BM_RewindStep(benchmark::State &state) {
  if (!booted_machine(state)) return;
  rewind_push();
  for (auto _ : state) {
    rewind_push();
    benchmark::DoNotOptimize(rewind_pop());
  }
  rewind_clear();
  headless_disable();
}

}  // namespace

BENCHMARK(BM_RewindSnapshot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RewindStep)->Unit(benchmark::kMicrosecond);
