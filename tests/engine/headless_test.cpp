#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/engine_fixture.h"
#include "engine/headless.h"
#include "engine/rcfile.h"
#include "engine/run_loop.h"
#include "engine/sdl_start_up.h"
#include "machine/z80.h"
#include "ui/requests.h"

namespace {

using vemix_test::EngineFixture;

int frame_count;
void count_frame(void *ctx) {
  frame_count++;
  if (ctx) *static_cast<int *>(ctx) += 1;
}

class HeadlessRunTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    headless_enable();
    frame_count = 0;
  }
};

TEST_F(HeadlessRunTest, RunsTheBudgetAndContinues) {
  int seen = 0;
  headless_run_frames(5, count_frame, &seen);
  EXPECT_EQ(frame_count, 5);
  EXPECT_EQ(seen, 5);
  EXPECT_EQ(emulator_request, 0) << "a finished run leaves no request behind";
  unsigned int pc_after = pc;

  headless_continue_frames(3, count_frame, nullptr);
  EXPECT_EQ(frame_count, 8);
  EXPECT_EQ(emulator_request, 0);
  EXPECT_NE(pc, pc_after) << "the machine went on running";
}

// A request made from the per-frame work: an exit ends the run at once, a
// reset builds a fresh machine (its frame counter starts again) and the run
// goes on with the frames left. Either way no request is left behind.
TEST_F(HeadlessRunTest, RequestsDuringARun) {
  struct {
    const char *what;
    void (*request)(void);
    int frames_run;      // per-frame calls seen by the caller
    int machine_frames;  // frames counted by the machine that is left
  } const cases[] = {
      {"none", nullptr, 10, 10},
      {"exit at frame 4", emulator_exit, 4, 4},
      {"reset at frame 4", emulator_reset, 10, 6},
  };
  static void (*request)(void);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    frame_count = 0;
    request = c.request;
    headless_run_frames(10, [](void *) {
      if (++frame_count == 4 && request) request();
    });
    EXPECT_EQ(frame_count, c.frames_run);
    EXPECT_EQ(frames, c.machine_frames);
    EXPECT_EQ(emulator_request, 0);
  }
}

// The exit handler writes the configuration only when a setting changed.
class CleanUpTest : public EngineFixture {};

TEST_F(CleanUpTest, WritesTheConfigurationOnlyWhenRewriteIsSet) {
  for (int rewrite : {0, 1}) {
    vemix_test::ScratchDir scratch;
    ASSERT_TRUE(scratch.ok());
    ASSERT_EQ(mkdir("local", 0755), 0);
    rcfile.filename[0] = '\0';  // the writer then names its default file
    rcfile.rewrite = rewrite;
    testing::internal::CaptureStdout();
    clean_up_before_exit();
    testing::internal::GetCapturedStdout();
    struct stat st;
    EXPECT_EQ(stat(RCFILE_PATH, &st) == 0, rewrite == 1) << "rewrite " << rewrite;
  }
}

}  // namespace
