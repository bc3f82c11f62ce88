// The whole machine unthrottled, as a multiple of real time: the ZX81 ROM
// idle at its K cursor in SLOW mode, generating its text picture every
// frame, and a WRX display driver drawing 192 lines of 32 bytes every
// frame, through the refresh address (WRX) and, with WRX off, through the
// character fetch; and the same in colour through the Chroma 81: the
// cursor with colour on in attribute-file mode, and the Chroma WRX driver.
#include <benchmark/benchmark.h>

#include "base/roms.h"
#include "engine/headless.h"
#include "engine/sdl_start_up.h"
#include "machine/chroma.h"
#include "machine/common.h"
#include "support/picture_programs.h"
#include "support/rom_files.h"

namespace {

constexpr int BOOT_FRAMES = 200;  // the ROM waits at its cursor by then
constexpr int FRAMES_PER_RUN = 50;
constexpr double REAL_FRAMES_PER_SECOND = 50.0;

void run_frames(benchmark::State &state) {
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

bool read_rom(benchmark::State &state, int is_zx80) {
  const char *name = is_zx80 ? "zx80.rom" : "zx81.rom";
  unsigned char *data = is_zx80 ? zx80rom.data : zx81rom.data;
  if (vemix_test::read_rom(name, data, is_zx80 ? ZX80_ROM_SIZE : ZX81_ROM_SIZE)) return true;
  state.SkipWithError("ROM image missing in ../shared/roms");
  return false;
}

void idle_machine(benchmark::State &state, int is_zx80, int ramsize, int colour = 0) {
  if (!read_rom(state, is_zx80)) return;
  emulator_set_model(is_zx80);
  machine_settings.ramsize = ramsize;
  machine_settings.chroma = colour;
  emulator.state = 1;
  emulator.paused = 0;
  headless_enable();
  headless_run_frames(BOOT_FRAMES);
  // Colour on, attribute-file mode, white border, as z88dk's start-up sets it.
  if (colour) out(CHROMA_PORT_HIGH, CHROMA_PORT_LOW, CHROMA_ENABLE | CHROMA_ATTRIBUTE_FILE | 7);
  run_frames(state);
}

void hires_picture(benchmark::State &state, int wrx, int colour = 0) {
  if (!read_rom(state, 0)) return;
  emulator_set_model(0);
  machine_settings.ramsize = 16;
  machine_settings.wrx = wrx;
  machine_settings.chroma = colour;
  emulator.state = 1;
  emulator.paused = 0;
  headless_enable();
  const char *program = colour ? "chroma_wrx.p" : "wrx.p";
  if (!vemix_test::display_driver_load(program, BOOT_FRAMES)) {
    state.SkipWithError("the driver's program is missing from the build tree");
    headless_disable();
    return;
  }
  const int data = vemix_test::display_driver_word(0);
  for (int k = 0; k < 192 * 32; k++) vemix_test::picture_program_poke(data + k, static_cast<unsigned char>(k * 7));
  run_frames(state);
}

void BM_Zx81IdleAtCursor16K(benchmark::State &state) { idle_machine(state, 0, 16); }
void BM_Zx81IdleAtCursor1K(benchmark::State &state) { idle_machine(state, 0, 1); }
void BM_Zx80IdleAtCursor16K(benchmark::State &state) { idle_machine(state, 1, 16); }
void BM_Zx81HiResWrx16K(benchmark::State &state) { hires_picture(state, 1); }
void BM_Zx81HiResWrxOff16K(benchmark::State &state) { hires_picture(state, 0); }
void BM_Zx81IdleAtCursor16KColour(benchmark::State &state) { idle_machine(state, 0, 16, 1); }
void BM_Zx81HiResWrx16KColour(benchmark::State &state) { hires_picture(state, 1, 1); }

}  // namespace

BENCHMARK(BM_Zx81IdleAtCursor16K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zx81IdleAtCursor1K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zx80IdleAtCursor16K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zx81HiResWrx16K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zx81HiResWrxOff16K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zx81IdleAtCursor16KColour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zx81HiResWrx16KColour)->Unit(benchmark::kMillisecond);
