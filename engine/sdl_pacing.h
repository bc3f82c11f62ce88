// Frame pacing in the main thread, without a timer thread: each frame has a
// deadline, the previous deadline plus the frame period (emulator.speed
// milliseconds), and the end of a frame sleeps until it. While sound plays,
// the audio ring's fill stretches or shortens the period a little, so the
// emulated frame rate follows the audio device's own clock.
#pragma once

#include <cstdint>

// A frame ending more than this many periods after its deadline starts a
// new deadline from now instead of running frames back to back to catch up.
constexpr int PACING_LATE_PERIODS = 3;
// The most the ring's fill changes the period by, in percent of it.
constexpr int PACING_STEER_PERCENT = 1;

// The period of the next frame in microseconds for a speed in milliseconds
// per frame. With sound on (ring_fill >= 0, in bytes) a ring fuller than
// SDL_SOUND_RING_TARGET lengthens the period and an emptier one shortens it,
// in proportion up to PACING_STEER_PERCENT at SDL_SOUND_RING_STEER_SPAN
// bytes away; ring_fill < 0 (no sound) keeps it exact.
int64_t pacing_period_us(int speed_ms, int ring_fill);

// The deadline after `deadline` for a frame that ends at `now`: one period
// later, or `now` itself when that is more than PACING_LATE_PERIODS periods
// gone. All times in microseconds.
int64_t pacing_next_deadline(int64_t deadline, int64_t now, int64_t period_us);

// Forgets the last deadline: the next wait starts counting from its own
// time. Called at start-up and whenever frames were not paced for a while.
void pacing_restart(void);

// The end of a paced frame: gives a nearly dry audio ring silence ahead of
// its bytes (sdl_sound_pad_to), then sleeps until the next deadline (the
// whole milliseconds left, then a yield of the processor).
void pacing_wait(void);
