// The program's start-up in a directory it has never run in.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <string>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/engine_fixture.h"
#include "engine/run_loop.h"
#include "ui/requests.h"
#include "engine/headless.h"
#include "engine/sdl_start_up.h"
#include "files/file_list.h"
#include "machine/machine.h"
#include "engine/rcfile.h"

namespace {

bool listed(const char *name) {
  for (int n = 0; n < load_file_dialog.entry_count; n++)
    if (std::strcmp(load_file_dialog.list + static_cast<long>(n) * load_file_dialog.entry_size, name) == 0)
      return true;
  return false;
}

// sdl_init starts SDL and registers the exit handler, so it runs in a child
// process of its own, which reports by its exit status. A binary that runs
// through an emulator (a cross build) cannot execute itself again: its child
// is forked instead.
void child_per_test() { GTEST_FLAG_SET(death_test_style, VEMIX_EMULATOR[0] ? "fast" : "threadsafe"); }

TEST(StartUp, FirstListingOfTheFileSelectorShowsTheLocalDirectory) {
  child_per_test();
  EXPECT_EXIT(
      {
        vemix_test::ScratchDir scratch;
        if (!scratch.ok()) _exit(2);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (sdl_init() != 0) _exit(3);
        _exit(listed("(local)") ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// After sdl_init, in a child: closing the terminal (SIGHUP) asks for the
// exit at the next frame end, as SIGTERM and SIGINT do, so the exit handler
// saves the settings; past a file-size limit the configuration's write
// fails like one on a full disk, leaving no temporary file, instead of
// SIGXFSZ ending the program.
TEST(StartUp, HangUpAndFileSizeLimitLeaveTheProgramInCharge) {
  child_per_test();
  EXPECT_EXIT(
      {
        vemix_test::ScratchDir scratch;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!scratch.ok() || sdl_init() != 0) _exit(2);
        raise(SIGHUP);
        // A frame of the window's loop (a headless run only builds the
        // machine) ends at its end with the exit request.
        headless_run_frames(0);
        headless_disable();
        if (run_loop_frame() != 1 || emulator_request != REQUEST_EXIT) _exit(3);
        emulator_request = REQUEST_NONE;
        rlimit limit;
        limit.rlim_cur = limit.rlim_max = 16;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(4);
        rcfile.rewrite = 0;
        if (!std::freopen("/dev/null", "w", stdout) || rcfile_write() != 1) _exit(5);
        for (const auto &entry : std::filesystem::directory_iterator("local"))
          if (entry.path().filename().string().rfind("vemixrc", 0) == 0) _exit(6);
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// The installed command names the folder it was started in; the file
// selector (and with it SAVE) starts there when it is an absolute path of
// a directory, and in the working directory otherwise.
TEST(StartUp, FileSelectorStartsInTheProgramFolderTheCommandNamed) {
  vemix_test::ScratchDir scratch;
  ASSERT_TRUE(scratch.ok());
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  const std::string programs = std::string(cwd) + "/programs";
  ASSERT_EQ(mkdir(programs.c_str(), 0755), 0);
  const std::string a_file = std::string(cwd) + "/a-file";
  std::fclose(std::fopen(a_file.c_str(), "w"));
  struct {
    const char *what;
    const char *given;  // null: not set
    std::string expected;
  } const cases[] = {
      {"a folder", programs.c_str(), programs},
      {"not set", nullptr, cwd},
      {"relative", "programs", cwd},
      {"missing", "/no/such/folder", cwd},
      {"a file", a_file.c_str(), cwd},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.given) setenv("VEMIX_PROGRAM_DIR", c.given, 1);
    else unsetenv("VEMIX_PROGRAM_DIR");
    front_end_defaults();
    EXPECT_EQ(std::string(load_file_dialog.dir), c.expected);
  }
  unsetenv("VEMIX_PROGRAM_DIR");
  front_end_defaults();
}

}  // namespace
