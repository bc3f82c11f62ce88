#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/headless.h"
#include "engine/sdl_engine.h"
#include "machine/frontend.h"

namespace {

using vemix_test::EngineFixture;

// Calls the timer callback until it raises the frame signal, clears the
// signal, and returns the number of ticks it took.
int ticks_to_signal() {
  for (int ticks = 1; ticks <= 100; ticks++) {
    EXPECT_EQ(emulator_timer(10, nullptr), 10u) << "the timer must keep its period";
    if (signal_int_flag) {
      signal_int_flag = 0;
      return ticks;
    }
  }
  return -1;
}

struct SpeedCase {
  int speed;
  int ticks;  // 10 ms ticks per frame signal
};

void PrintTo(const SpeedCase &c, std::ostream *os) { *os << "speed " << c.speed << " ms"; }

class PacingTest : public EngineFixture, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(PacingTest, FrameSignalEverySpeedOverTenTicks) {
  sdl_emulator.speed = GetParam().speed;
  for (int frame = 0; frame < 4; frame++) EXPECT_EQ(ticks_to_signal(), GetParam().ticks) << "frame " << frame;
}

INSTANTIATE_TEST_SUITE_P(Speeds, PacingTest,
                         ::testing::Values(SpeedCase{10, 1}, SpeedCase{20, 2}, SpeedCase{30, 3}, SpeedCase{40, 4}),
                         [](const ::testing::TestParamInfo<SpeedCase> &info) {
                           return "Speed" + std::to_string(info.param.speed);
                         });

int pictures;
void count_picture(void *) { pictures++; }

// Picture updates that do_interrupt makes over the given number of frames,
// counted from the start-up state.
int pictures_over(int frameskip, int frames) {
  sdl_init_defaults();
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
  // No timer runs here: a wait for the frame signal would never end.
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
