// The front end's waits are states of the run loop: while the machine is
// paused, the save-state dialog or the exit question is shown, or a rewind
// is held, each frame of the loop leaves the machine standing (its frame
// counter does not move) and goes on with the rest of the frame (the frame
// end's hook is called once a frame: no handler runs frames of its own);
// leaving the state, the machine runs again. The LOAD that waits for the
// file selector's choice is the fifth wait (tests/input/file_dialogs_test.cpp,
// UnnamedLoad, which also checks that its program counter stays at the
// trap). That only the run loop runs the machine is the layer check's
// (tests/scripts/layers.sh, from nm of the build's objects).
#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/headless.h"
#include "engine/run_loop.h"
#include "engine/sdl_timeshift.h"
#include "base/front_end.h"
#include "engine/rcfile.h"
#include "files/save_states.h"
#include "machine/z80.h"
#include "ui/dialog.h"
#include "ui/requests.h"

namespace {

struct WaitCase {
  const char *name;
  run_wait_t wait;
  void (*enter)(void);
  void (*leave)(void);
};

const WaitCase WAIT_CASES[] = {
    {"Pause", RUN_WAIT_PAUSE, [] { emulator.paused = 1; }, [] { emulator.paused = 0; }},
    {"SaveStateDialog", RUN_WAIT_SAVE_STATE, [] { save_state_dialog.state = 1; },
     [] { save_state_dialog.state = 0; }},
    {"ExitQuestion", RUN_WAIT_EXIT_QUESTION,
     [] {
       rcfile.rewrite = 1;
       emulator_exit();
     },
     [] {
       dialog.state = 0;
       requests_init_defaults();
       rcfile.rewrite = 0;
     }},
    {"Rewind", RUN_WAIT_REWIND, [] { timeshift.rewinding = 1; }, [] { timeshift.rewinding = 0; }},
};

constexpr int WAIT_FRAMES = 12;

int loop_frames;
void count_loop_frame(void *) { loop_frames++; }

class RunLoopWaits : public vemix_test::EngineFixture, public ::testing::WithParamInterface<WaitCase> {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    headless_enable();
    loop_frames = 0;
  }
  void TearDown() override {
    GetParam().leave();
    EngineFixture::TearDown();
  }
};

TEST_P(RunLoopWaits, TheMachineStandsWhileTheFramesGoOn) {
  const WaitCase &c = GetParam();
  headless_run_frames(5);
  const int ran = frames;
  ASSERT_EQ(ran, 5);
  ASSERT_EQ(run_loop_wait(), RUN_WAIT_NONE);

  c.enter();
  ASSERT_EQ(run_loop_wait(), c.wait);
  const unsigned short pc_before = pc;
  EXPECT_EQ(headless_continue_frames(WAIT_FRAMES, count_loop_frame), 0);
  EXPECT_EQ(loop_frames, WAIT_FRAMES) << "one frame end a frame of the loop";
  EXPECT_EQ(frames, ran) << "the machine ran no frame";
  EXPECT_EQ(pc, pc_before);
  EXPECT_EQ(run_loop_wait(), c.wait) << "the loop ends the wait only when asked";

  c.leave();
  ASSERT_EQ(run_loop_wait(), RUN_WAIT_NONE);
  loop_frames = 0;
  headless_continue_frames(WAIT_FRAMES, count_loop_frame);
  EXPECT_EQ(loop_frames, WAIT_FRAMES);
  EXPECT_EQ(frames, ran + WAIT_FRAMES) << "the machine runs again";
}

INSTANTIATE_TEST_SUITE_P(EveryWait, RunLoopWaits, ::testing::ValuesIn(WAIT_CASES),
                         [](const ::testing::TestParamInfo<WaitCase> &info) { return std::string(info.param.name); });

}  // namespace
