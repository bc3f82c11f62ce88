// A program save that runs out of room on the way (as on a full disk) must
// leave the earlier file of that name whole and nothing else behind.
#include <csignal>
#include <filesystem>
#include <iterator>

#include <sys/resource.h>

#include "files/loadsave_fixture.h"
#include "ui/traps.h"

namespace {

using vemix_test::counting_bytes;
using vemix_test::poke16;
using vemix_test::poke_name;
using vemix_test::read_file;
using vemix_test::write_file;

class ProgramSaveFailure : public vemix_test::LoadSaveFixture {};

TEST_F(ProgramSaveFailure, WriteFailingHalfwayKeepsTheEarlierFile) {
  const std::vector<unsigned char> earlier = counting_bytes(300);
  write_file(in_dir("game.p"), earlier);
  poke16(0x4014, 0x4100);  // 247 bytes to write
  poke_name(0x7000, "GAME");

  // Files may not grow past 64 bytes while the save runs.
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  struct rlimit small = old_limit;
  small.rlim_cur = 64;
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int result = save_file(0x7000, SAVE_VIA_ROM_NAMED);
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_EQ(result, 1);
  EXPECT_EQ(read_file(in_dir("game.p")), earlier);
  EXPECT_EQ(load_file_dialog.last_loaded[0], '\0');
  auto entries = std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator());
  EXPECT_EQ(entries, 1) << "no temporary file is left";
}

}  // namespace
