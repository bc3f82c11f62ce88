// The debugger's trace when its file cannot be written: the run stops at
// the first failed write, the failure is reported, and the trace's
// temporary file is gone.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "engine/debugger.h"
#include "engine/engine_fixture.h"
#include "engine/headless.h"
#include "machine/z80.h"

namespace {

TEST(Debugger, ATraceThatCannotBeWrittenStopsTheRun) {
  vemix_test::ScratchDir scratch;
  ASSERT_TRUE(scratch.ok());
  debug_options_t options;
  options.trace_path = "trace.txt";
  options.trace_limit = 0x7FFFFFFF;
  headless_enable();
  ASSERT_EQ(debugger_start(options), 0);
  // Files may not grow past 4 KiB: the trace's first few dozen lines.
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  struct rlimit small = old_limit;
  small.rlim_cur = 4096;
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  constexpr int FRAMES = 100;
  headless_run_frames(FRAMES);
  const int frames_run = frames;
  testing::internal::CaptureStderr();
  const int finished = debugger_finish();
  const std::string err = testing::internal::GetCapturedStderr();
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  headless_disable();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(err, "vemix-run: Cannot write to trace.txt: File too large\n");
  EXPECT_LT(frames_run, 2) << "the run went on after the trace's first failed write";
  EXPECT_TRUE(std::filesystem::is_empty(scratch.path())) << "the trace's temporary was left";
}

}  // namespace
