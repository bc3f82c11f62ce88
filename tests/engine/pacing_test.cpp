#include <gtest/gtest.h>

#include <cstdint>

#include <SDL/SDL.h>

#include "engine/engine_fixture.h"
#include "engine/headless.h"
#include "ui/remap.h"
#include "engine/run_loop.h"
#include "engine/sdl_start_up.h"
#include "engine/sdl_pacing.h"
#include "machine/machine.h"
#include "sound/sdl_sound.h"
#include "base/front_end.h"
#include "machine/common.h"
#include "ui/requests.h"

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

// Picture updates that the run loop's frame steps make over the given
// number of frames, counted from the start-up state. A headless run of n
// frames makes n - 1 frame steps: it ends at its last frame's end.
int pictures_over(int frameskip, int frames) {
  front_end_defaults();
  emulator.frameskip = frameskip;
  headless_run_frames(0);
  pictures = 0;
  headless_continue_frames(frames + 1);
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

// From the start-up settings the desktop draws every picture it emulates
// (a desktop draws one far faster than the machine makes it); the
// handheld's slower processor leaves every other one out.
TEST_F(FrameSkipTest, TheStartUpSettingsDrawEveryPictureOnTheDesktop) {
  front_end_defaults();
  headless_run_frames(0);
  pictures = 0;
  headless_continue_frames(37);
  EXPECT_EQ(pictures, CTRL_REMAPS_FOR_HANDHELD ? 18 : 36);  // the handheld build or not
}

// The hooks of a headless run: the frames counted, and a request made at
// one of them.
struct run_record_t {
  int frames;
  int request_at;
  int request;
};
run_record_t record;
void record_frame(void *) {
  if (++record.frames == record.request_at) {
    emulator_request = record.request;
    mem[0x4500] = 0xAA;  // in the machine that was running then
  }
}

TEST_F(FrameSkipTest, HeadlessFramesDoNotWaitAndTheBudgetEndsTheRun) {
  record = {0, 0, 0};
  headless_run_frames(0);
  const std::uint64_t before = SDL_GetTicks();
  headless_continue_frames(3, record_frame);
  EXPECT_EQ(record.frames, 3);
  EXPECT_EQ(headless.frames_left, -1);
  EXPECT_LT(SDL_GetTicks() - before, 3u * 20u) << "three frames at real time would take 60 ms";
}

// A reset asked at a frame's end builds a new machine before the next
// frame, and the run goes on with the frames left; an exit ends the run
// there.
TEST_F(FrameSkipTest, ARequestIsServedBeforeTheNextFrame) {
  const struct {
    int request, frames_run, marker_left, exited;
  } cases[] = {{REQUEST_RESET, 6, 0x00, 0}, {REQUEST_EXIT, 2, 0xAA, 1}};
  for (const auto &c : cases) {
    record = {0, 2, c.request};
    headless_run_frames(0);
    mem[0x4500] = 0;
    EXPECT_EQ(headless_continue_frames(6, record_frame), c.exited) << c.request;
    EXPECT_EQ(record.frames, c.frames_run) << c.request;
    EXPECT_EQ(mem[0x4500], c.marker_left) << c.request;
    EXPECT_EQ(emulator_request, REQUEST_NONE) << c.request;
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
