// The program's start-up in a directory it has never run in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "engine/engine_fixture.h"
#include "engine/sdl_engine.h"
#include "files/sdl_loadsave.h"

namespace {

bool listed(const char *name) {
  for (int n = 0; n < load_file_dialog.entry_count; n++)
    if (std::strcmp(load_file_dialog.list + static_cast<long>(n) * load_file_dialog.entry_size, name) == 0)
      return true;
  return false;
}

// sdl_init starts SDL and registers the exit handler, so it runs in a child
// process of its own, which reports by its exit status.
TEST(StartUp, FirstListingOfTheFileSelectorShowsTheLocalDirectory) {
  // A binary that runs through an emulator (a cross build) cannot execute
  // itself again: its child is forked instead.
  GTEST_FLAG_SET(death_test_style, VEMIX_EMULATOR[0] ? "fast" : "threadsafe");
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

}  // namespace
