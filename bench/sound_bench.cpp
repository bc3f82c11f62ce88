// The sound of one emulated frame: the TV speaker's edges, the AY's three
// tone channels with noise and the envelope, mixed in ACB stereo, handed to
// the output ring and drained from it as SDL's audio thread would.
#include <benchmark/benchmark.h>

#include <vector>

#include "machine/z80.h"
#include "sound/sdl_sound.h"
#include "sound/sound.h"
#include "sound/sound_device.h"
#include "sound/sound_ay.h"

namespace {

constexpr int EDGES_PER_FRAME = 64;  // a 1.6 kHz square wave

void sound_frame_busy(benchmark::State &st) {
  sdl_sound.volume = SOUND_VOLUME_MAX;
  sound_globals_from_device(DEVICE_QUICKSILVA, 1);
  sound_vsync = 1;  // both sources at once, more than any one device does
  sixteenbit = 0;
  sound_start();
  const int setup[][2] = {{0, 120}, {1, 0}, {2, 90}, {3, 0}, {4, 60}, {5, 1}, {6, 7},
                          {7, 0x30}, {8, 15}, {9, 0x10}, {10, 12}, {11, 40}, {12, 0}, {13, 0x0E}};
  tstates = 0;
  for (const auto &w : setup) sound_ay_write(w[0], w[1]);
  std::vector<unsigned char> sink(SDL_SOUND_RING_SIZE);
  unsigned period = (unsigned)tsmax / EDGES_PER_FRAME;
  int frame = 0;
  for (auto _ : st) {
    for (int k = 0; k < EDGES_PER_FRAME; k++) {
      tstates = period * (unsigned)k;
      sound_beeper(k & 1);
      if (k % 16 == 0) sound_ay_write(0, 100 + (frame + k) % 40);  // a melody changes a period now and then
    }
    sound_frame();
    sdl_sound_callback(nullptr, sink.data(), sdl_sound_queued());
    frame++;
  }
  benchmark::DoNotOptimize(sink.data());
  sound_end();
  sound_reset();
}
BENCHMARK(sound_frame_busy)->Unit(benchmark::kMicrosecond);

}  // namespace
