/*
 * Paces frames from the main thread: each frame end moves a running deadline on by one period,
 * stretched or shrunk to hold the queued sound near its target, and sleeps until about then.
 */
#include "engine/sdl_pacing.h"

#include <SDL/SDL.h>
#include <sched.h>
#include <time.h>

#include "base/front_end.h"
#include "sound/sdl_sound.h"
#include "sound/sound_device.h"

// The deadline of the last paced frame; 0 when pacing starts afresh.
static int64_t last_deadline;

static int64_t monotonic_us(void) {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (int64_t)ts.tv_sec * 1000000 + ts.tv_nsec / 1000;
}

// A ring above target lengthens the period so that it drains, one below shortens it; a negative
// fill means no steering.
int64_t pacing_period_us(int speed_ms, int ring_fill) {
  int64_t period = (int64_t)speed_ms * 1000;
  if (ring_fill < 0) return period;
  int64_t off = ring_fill - SDL_SOUND_RING_TARGET;
  if (off > SDL_SOUND_RING_STEER_SPAN) off = SDL_SOUND_RING_STEER_SPAN;
  if (off < -SDL_SOUND_RING_STEER_SPAN) off = -SDL_SOUND_RING_STEER_SPAN;
  return period + period * PACING_STEER_PERCENT * off / (100 * SDL_SOUND_RING_STEER_SPAN);
}

// Building on the old deadline keeps sleep errors from adding up; when too late, it restarts from
// now instead of rushing through the missed frames.
int64_t pacing_next_deadline(int64_t deadline, int64_t now, int64_t period_us) {
  int64_t next = deadline + period_us;
  return now - next > PACING_LATE_PERIODS * period_us ? now : next;
}

void pacing_restart(void) { last_deadline = 0; }

void pacing_wait(void) {
  int ring_fill = -1;
  if (sound_enabled) {
    ring_fill = sdl_sound_queued();
    if (ring_fill < SDL_SOUND_RING_LOW) ring_fill = sdl_sound_pad_to(SDL_SOUND_RING_TARGET);
  }
  int64_t now = monotonic_us();
  if (last_deadline == 0) last_deadline = now;
  last_deadline = pacing_next_deadline(last_deadline, now, pacing_period_us(emulator.speed, ring_fill));
  int64_t left = last_deadline - now;
  // With 1999 us left it asks for 1 ms; under 1 ms it only yields.
  if (left >= 1000) SDL_Delay((Uint32)(left / 1000));
  sched_yield();
}
