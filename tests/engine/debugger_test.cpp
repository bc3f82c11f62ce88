// The debugger's trace when its file cannot be written: the run stops at
// the first failed write, the failure is reported, and the trace's
// temporary file is gone.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/debugger.h"
#include "engine/engine_fixture.h"
#include "engine/headless.h"
#include "machine/z80.h"
#include "support/file_size_limit.h"

namespace {

TEST(Debugger, ATraceThatCannotBeWrittenStopsTheRun) {
  vemix_test::ScratchDir scratch;
  ASSERT_TRUE(scratch.ok());
  debug_options_t options;
  options.trace_path = "trace.txt";
  options.trace_limit = 0x7FFFFFFF;
  headless_enable();
  ASSERT_EQ(debugger_start(options), 0);
  constexpr int FRAMES = 100;
  int frames_run, finished;
  std::string err;
  {
    // Files may not grow past 4 KiB: the trace's first few dozen lines.
    const vemix_test::file_size_limit limit(4096);
    ASSERT_TRUE(limit.set());
    headless_run_frames(FRAMES);
    frames_run = frames;
    testing::internal::CaptureStderr();
    finished = debugger_finish();
    err = testing::internal::GetCapturedStderr();
  }
  headless_disable();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(err, "vemix-run: Cannot write to trace.txt: File too large\n");
  EXPECT_LT(frames_run, 2) << "the run went on after the trace's first failed write";
  EXPECT_TRUE(std::filesystem::is_empty(scratch.path())) << "the trace's temporary was left";
}

}  // namespace
