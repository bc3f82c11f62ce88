// What a killed run leaves in the local tree is removed at the next start,
// once it is old enough to belong to no running instance.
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

}  // namespace
