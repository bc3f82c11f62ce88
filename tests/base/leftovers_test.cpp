// What a killed run leaves in the local tree, or beside an output file of
// vemix-run, is removed at the next start, once it is old enough to belong
// to no running instance.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/dirs.h"
#include "base/leftovers.h"
#include "tests/engine/engine_fixture.h"

namespace {

TEST(Leftovers, TemporaryFilesAndEmptyPrintoutsOlderThanAMinuteGo) {
  vemix_test::ScratchDir scratch;
  ASSERT_TRUE(scratch.ok());
  ASSERT_EQ(local_data_dir_init(), 0);
  std::filesystem::create_directories("local/savsta/t/tetris.p");
  struct Case {
    const char *path;
    int age_seconds;
    bool empty;
    bool removed;
  } const cases[] = {
      {"local/vemixrc.4.Ab12Cd", 120, false, true},
      {"local/vemixrc.4.Xy34Zw", 10, false, false},  // another instance writing now
      {"local/vemixrc.4", 120, false, false},
      {"local/vemixrc.4.bak", 120, false, false},
      {"local/scnsht/scnsht0003.bmp.x1Y2z3", 120, false, true},
      {"local/scnsht/scnsht0003.bmp", 120, false, false},
      {"local/savsta/t/tetris.p/savsta1.ssp.QwErTy", 120, false, true},
      {"local/savsta/t/tetris.p/savsta1.ssp", 120, false, false},
      {"local/prtout/prtout0002.pbm", 120, true, true},
      {"local/prtout/prtout0003.pbm", 120, false, false},
      {"local/prtout/prtout0004.pbm", 10, true, false},
      {"local/prtout/notes.txt", 120, true, false},
  };
  const std::time_t now = std::time(nullptr);
  int expected = 0;
  for (const Case &c : cases) {
    std::ofstream(c.path) << (c.empty ? "" : "data");
    const timeval times[2] = {{now - c.age_seconds, 0}, {now - c.age_seconds, 0}};
    ASSERT_EQ(utimes(c.path, times), 0) << c.path;
    expected += c.removed;
  }
  EXPECT_EQ(local_leftovers_remove(now), expected);
  for (const Case &c : cases) EXPECT_EQ(std::filesystem::exists(c.path), !c.removed) << c.path;
}

// The temporaries of an output file, beside it: only its own name and a
// dot and six letters or digits, only regular files.
TEST(Leftovers, TemporaryFilesOfAnOutputOlderThanAMinuteGo) {
  vemix_test::ScratchDir scratch;
  ASSERT_TRUE(scratch.ok());
  std::filesystem::create_directories("out/dir.pbm.Ab12Cd");
  struct Case {
    const char *path;
    int age_seconds;
    bool removed;
  } const cases[] = {
      {"out/shot.pbm.Ab12Cd", 120, true},
      {"out/shot.pbm.Xy34Zw", 10, false},   // another run writing now
      {"out/shot.pbm", 120, false},
      {"out/shot.pbm.old", 120, false},
      {"out/shot.pbm.Ab12Cd7", 120, false},
      {"out/shot.pbm.Ab-2Cd", 120, false},
      {"out/other.pbm.Ab12Cd", 120, false},
      {"out/xshot.pbm.Ab12Cd", 120, false},
  };
  const std::time_t now = std::time(nullptr);
  int expected = 0;
  for (const Case &c : cases) {
    std::ofstream(c.path) << "data";
    const timeval times[2] = {{now - c.age_seconds, 0}, {now - c.age_seconds, 0}};
    ASSERT_EQ(utimes(c.path, times), 0) << c.path;
    expected += c.removed;
  }
  std::filesystem::create_symlink("shot.pbm", "out/shot.pbm.LiNk00");
  EXPECT_EQ(replacement_leftovers_remove("out/shot.pbm", now), expected);
  EXPECT_EQ(replacement_leftovers_remove("out/dir.pbm", now), 0);
  for (const Case &c : cases) EXPECT_EQ(std::filesystem::exists(c.path), !c.removed) << c.path;
  EXPECT_TRUE(std::filesystem::is_symlink("out/shot.pbm.LiNk00"));
  EXPECT_TRUE(std::filesystem::is_directory("out/dir.pbm.Ab12Cd"));
  // A name in the working folder.
  std::ofstream("here.wav.Qw12Er") << "data";
  const timeval old[2] = {{now - 120, 0}, {now - 120, 0}};
  ASSERT_EQ(utimes("here.wav.Qw12Er", old), 0);
  EXPECT_EQ(replacement_leftovers_remove("here.wav", now), 1);
}

}  // namespace
