#include <gtest/gtest.h>

#include <cstdint>

#include "engine/engine_fixture.h"
#include "engine/headless.h"
#include "engine/run_loop.h"
#include "engine/sdl_start_up.h"
#include "engine/sdl_pacing.h"
#include "machine/frontend.h"
#include "sound/sdl_sound.h"

namespace {

using vemix_test::EngineFixture;

// The deadline after `frames` frames that each take `work_us`, from time 0.
int64_t deadline_after(int frames, int64_t work_us, int64_t period_us) {
  int64_t deadline = 0;
  for (int f = 0; f < frames; f++) deadline = pacing_next_deadline(deadline, deadline + work_us, period_us);
  return deadline;
}

// Each speed's frame period, exact (not in 10 ms steps), frame after frame.
TEST(PacingDeadline, EachFrameStartsOnePeriodAfterTheLast) {
  for (int speed : {10, 20, 30, 40}) {
    const int64_t period = pacing_period_us(speed, -1);
    EXPECT_EQ(period, speed * 1000);
    EXPECT_EQ(deadline_after(500, 3700, period), 500 * period) << "speed " << speed;
  }
}

TEST(PacingDeadline, ALateFrameIsCaughtUpOnlyWithinThreePeriods) {
  const int64_t period = 20000, deadline = 1000000;
  struct {
    const char *name;
    int64_t now;
    int64_t next;
  } cases[] = {
      {"early", deadline + 5000, deadline + period},
      {"on its deadline", deadline + period, deadline + period},
      {"two periods late", deadline + 3 * period, deadline + period},
      {"three periods late", deadline + 4 * period, deadline + period},
      {"just over three periods late", deadline + 4 * period + 1, deadline + 4 * period + 1},
      {"a second late", deadline + 1000000, deadline + 1000000},
  };
  for (const auto &c : cases) EXPECT_EQ(pacing_next_deadline(deadline, c.now, period), c.next) << c.name;
}

// While sound plays the ring's fill steers the period, by at most 1%.
TEST(PacingDeadline, TheRingsFillSteersThePeriodByAtMostOnePercent) {
  const int target = SDL_SOUND_RING_TARGET, span = SDL_SOUND_RING_STEER_SPAN;
  struct {
    const char *name;
    int fill;
    int64_t period_us;  // at 20 ms a frame
  } cases[] = {
      {"at the target", target, 20000},
      {"half the span over", target + span / 2, 20100},
      {"the span over", target + span, 20200},
      {"full", SDL_SOUND_RING_SIZE - 1, 20200},
      {"half the span under", target - span / 2, 19900},
      {"empty", 0, 19800},
  };
  for (const auto &c : cases) EXPECT_EQ(pacing_period_us(20, c.fill), c.period_us) << c.name;
  EXPECT_EQ(pacing_period_us(40, 0), 39600) << "1% of the period at any speed";
}

int pictures;
void count_picture(void *) { pictures++; }

// Picture updates that do_interrupt makes over the given number of frames,
// counted from the start-up state.
int pictures_over(int frameskip, int frames) {
  front_end_defaults();
  sdl_emulator.frameskip = frameskip;
  pictures = 0;
  for (int n = 0; n < frames; n++) do_interrupt();
  return pictures;
}

class FrameSkipTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    headless_enable();
    headless.per_picture = count_picture;
  }
};

// A frame skip of n draws every (n + 1)th frame, up to the largest setting.
TEST_F(FrameSkipTest, OnePictureEverySkipPlusOneFrames) {
  const struct {
    int frameskip, pictures_in_36_frames;
  } cases[] = {{0, 36}, {1, 18}, {2, 12}, {3, 9}, {5, 6}, {9, 3}};
  for (const auto &c : cases) {
    EXPECT_EQ(pictures_over(c.frameskip, 36), c.pictures_in_36_frames) << "frame skip " << c.frameskip;
  }
}

TEST_F(FrameSkipTest, ConsumesOnlyTheFrameRequest) {
  struct {
    int before, after;
  } const table[] = {{1, 0}, {0, 0}, {3, 3}, {4, 4}};
  for (const auto &row : table) {
    interrupted = row.before;
    do_interrupt();
    EXPECT_EQ(interrupted, row.after) << "interrupted was " << row.before;
  }
}

TEST_F(FrameSkipTest, HeadlessFramePauseDoesNotWaitAndEndsTheRun) {
  static int calls;
  calls = 0;
  headless.per_frame = [](void *) { calls++; };
  headless.frames_left = 3;
  // Headless frames end at once, without waiting for a deadline.
  frame_pause();
  EXPECT_EQ(interrupted, 1);
  interrupted = 0;
  frame_pause();
  EXPECT_EQ(interrupted, 1);
  frame_pause();
  EXPECT_EQ(interrupted, 4);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(headless.frames_left, 0);
}

TEST_F(FrameSkipTest, FramePauseKeepsAResetOrExitRequest) {
  for (int pending : {3, 4}) {
    interrupted = pending;
    frame_pause();
    EXPECT_EQ(interrupted, pending);
  }
}

TEST_F(FrameSkipTest, InputIsPolledOnlyWhenAsked) {
  EXPECT_EQ(headless_should_poll(), 0);
  headless.poll_input = 1;
  EXPECT_EQ(headless_should_poll(), 1);
  headless_disable();
  EXPECT_EQ(headless_should_poll(), 1);
}

}  // namespace
