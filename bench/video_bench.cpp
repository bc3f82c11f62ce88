// The video side under SDL's dummy drivers.
//
// BM_ProgramCpuPerEmulatedSecond: CPU time the whole program uses per
// emulated second at real-time pacing: the ZX81 ROM runs with the picture
// composed and presented, events polled, and every frame paced to its
// deadline as in a normal run. The counter cpu_percent is process CPU time
// over emulated time, in percent of one core. BM_PacingCpuPerEmulatedSecond
// is the same pacing with no machine and no drawing: the part of that
// figure that the waiting costs by itself.
//
// BM_FramePacing: the periods between frame ends over a minute of the ZX81
// ROM at real time (mean_ms, max_ms). BM_SoundRingFill: the ZX81 ROM with
// TV-speaker sound through SDL's disk audio driver, which takes its buffers
// at the rate they play; the ring's lowest and highest fill after the first
// second in eighths of the ring (low_eighths, high_eighths) and the audio
// callbacks after it that found the ring short (underruns). It runs for
// VEMIX_BENCH_SOUND_SECONDS (default 60).
//
// BM_ComposeFrame: one composed frame (picture buffer, composition,
// presentation) with the picture alone on the screen, at scale 1 and 2, with
// no row, a few rows or every row of the picture changed.
//
// BM_OptionPageFrame: one composed frame while a runtime-options page is
// shown (the page is drawn anew on every such frame), for page 1 (few
// characters) and page 4 (nearly full), at scale 1 and 2.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>
#include <limits.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/roms.h"
#include "engine/headless.h"
#include "engine/run_loop.h"
#include "engine/sdl_start_up.h"
#include "engine/sdl_pacing.h"
#include "engine/sdl_timeshift.h"
#include "machine/common.h"
#include "machine/z80.h"
#include "sound/sdl_sound.h"
#include "sound/sound.h"
#include "base/front_end.h"
#include "sound/sound_device.h"
#include "program_start.h"
#include "support/rom_files.h"
#include "ui/runopts.h"
#include "video/sdl_images.h"
#include "video/sdl_video.h"
#include "video/picture.h"

namespace {

using vemix_bench::start_program;
using vemix_bench::stop_program;

double process_cpu_seconds(void) {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

// The pacing of a normal run: wait for the frame's deadline.
void pace(void *) { pacing_wait(); }

void BM_ProgramCpuPerEmulatedSecond(benchmark::State &state) {
  const int scale = (int)state.range(0);
  const int frames = 250;  // five emulated seconds
  if (!start_program(state, scale)) return;
  pacing_restart();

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
  state.counters["cpu_percent"] = 100.0 * cpu / (frames * emulator.speed / 1000.0);
  stop_program();
}

int turbo_held_throughout(timeshift_control control) { return control == TIMESHIFT_TURBO; }

// Turbo held: the program's frames unpaced, every 8th picture composed and
// presented, input polled. x_real_time is the emulated frames' multiple of
// real time (50 frames a second).
void BM_TurboFrames(benchmark::State &state) {
  const int frames = 2000;  // 40 emulated seconds
  if (!start_program(state, (int)state.range(0))) return;
  timeshift.enabled = 1;
  timeshift_held = turbo_held_throughout;
  double seconds = 0;
  for (auto _ : state) {
    headless_enable();
    headless.draw = 1;
    headless.poll_input = 1;
    const auto begin = std::chrono::steady_clock::now();
    headless_run_frames(frames);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  headless_disable();
  timeshift = TIMESHIFT_DEFAULT;
  timeshift_held = timeshift_keys_held;
  sound_muted = 0;
  state.counters["x_real_time"] = frames / 50.0 / seconds;
  stop_program();
}

void BM_PacingCpuPerEmulatedSecond(benchmark::State &state) {
  const int frames = 250;
  if (!start_program(state, 1)) return;
  pacing_restart();
  double cpu = 0;
  for (auto _ : state) {
    double start = process_cpu_seconds();
    for (int f = 0; f < frames; f++) pace(nullptr);
    cpu = process_cpu_seconds() - start;
  }
  state.counters["cpu_percent"] = 100.0 * cpu / (frames * emulator.speed / 1000.0);
  stop_program();
}

double monotonic_seconds(void) {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

// The frame ends' times, taken after each paced wait.
struct frame_clock_t {
  double last = 0, longest = 0;
  int periods = 0;
};

void pace_and_time(void *ctx) {
  pacing_wait();
  frame_clock_t &clock = *static_cast<frame_clock_t *>(ctx);
  double now = monotonic_seconds();
  if (clock.last > 0) {
    if (now - clock.last > clock.longest) clock.longest = now - clock.last;
    clock.periods++;
  }
  clock.last = now;
}

void BM_FramePacing(benchmark::State &state) {
  const int frames = 3000;  // a minute at 20 ms
  if (!start_program(state, 1)) return;
  pacing_restart();
  frame_clock_t clock;
  double first = 0;
  for (auto _ : state) {
    headless_enable();
    headless.draw = 1;
    headless.poll_input = 1;
    headless_run_frames(1, pace_and_time, &clock);  // the clock's first reading
    first = clock.last;
    headless_continue_frames(frames, pace_and_time, &clock);
  }
  headless_disable();
  state.counters["mean_ms"] = 1000.0 * (clock.last - first) / clock.periods;
  state.counters["max_ms"] = 1000.0 * clock.longest;
  stop_program();
}

// The ring's fill over a run, sampled at every frame end after the first
// second.
struct ring_watch_t {
  int frames = 0;
  int lowest = SDL_SOUND_RING_SIZE, highest = 0;
  unsigned long underruns_at_start = 0;  // those of the first second
};

void pace_and_watch_ring(void *ctx) {
  pacing_wait();
  ring_watch_t &watch = *static_cast<ring_watch_t *>(ctx);
  if (++watch.frames <= 50) {
    watch.underruns_at_start = sdl_sound_underruns();
    return;
  }
  int fill = sdl_sound_queued();
  if (fill < watch.lowest) watch.lowest = fill;
  if (fill > watch.highest) watch.highest = fill;
}

void BM_SoundRingFill(benchmark::State &state) {
  const char *seconds_text = std::getenv("VEMIX_BENCH_SOUND_SECONDS");
  const int seconds = seconds_text && std::atoi(seconds_text) > 0 ? std::atoi(seconds_text) : 60;
  // One 1024-sample buffer every 32 ms: the disk driver then takes the
  // bytes as fast as a 32 kHz device plays them.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  setenv("SDL_DISKAUDIODELAY", "32", 1);
  bool started = start_program(state, 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!started) return;
  pacing_restart();
  ring_watch_t watch;
  for (auto _ : state) {
    sound_globals_from_device(DEVICE_VSYNC, 0);
    sound_init();
    if (!sound_enabled) {
      state.SkipWithError("the disk audio driver did not open");
      break;
    }
    headless_enable();
    headless_run_frames(seconds * 50, pace_and_watch_ring, &watch);
    state.counters["underruns"] = (double)(sdl_sound_underruns() - watch.underruns_at_start);
    sound_end();
    sound_reset();
  }
  headless_disable();
  state.counters["low_eighths"] = 8.0 * watch.lowest / SDL_SOUND_RING_SIZE;
  state.counters["high_eighths"] = 8.0 * watch.highest / SDL_SOUND_RING_SIZE;
  stop_program();
}

void BM_ComposeFrame(benchmark::State &state) {
  const int scale = (int)state.range(0);
  const int rows = (int)state.range(1);
  if (!start_program(state, scale)) return;
  emulator.state = 1;
  constexpr int FIRST_LINE = 51;  // the window's first line in the bitmap
  for (int k = 0; k < SCRNBMP_SIZE; k++) scrnbmp[k] = (unsigned char)(k * 37);
  refresh_screen = 1;
  screen_update();
  for (auto _ : state) {
    // Spread the changed rows over the picture; each changes one byte.
    for (int k = 0; k < rows; k++) scrnbmp[(FIRST_LINE + k * PICTURE_HEIGHT / rows) * SCRNBMP_LINE_BYTES + 1 + k % 40] ^= 0xff;
    screen_update();
  }
  state.counters["frames"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
  stop_program();
}

void BM_OptionPageFrame(benchmark::State &state) {
  const int scale = (int)state.range(0);
  const int page = (int)state.range(1);
  if (!start_program(state, scale)) return;
  emulator.state = 0;
  runtime_options[page].state = 1;
  runopts_transit(RUNOPTS_OPEN);
  screen_update();
  for (auto _ : state) screen_update();
  state.counters["frames"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
  runtime_options[page].state = 0;
  emulator.state = 1;
  stop_program();
}

}  // namespace

BENCHMARK(BM_ProgramCpuPerEmulatedSecond)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TurboFrames)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PacingCpuPerEmulatedSecond)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FramePacing)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SoundRingFill)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ComposeFrame)->ArgNames({"scale", "rows"})->ArgsProduct({{1, 2}, {0, 3, 200}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OptionPageFrame)->ArgNames({"scale", "page"})->ArgsProduct({{1, 2}, {0, 3}})->Unit(benchmark::kMicrosecond);
