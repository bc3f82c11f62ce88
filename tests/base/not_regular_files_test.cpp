// A ROM image or configuration file that is a directory or a pipe: a
// directory opens and reads as empty, so it used to pass silently as an
// all-zero ROM; a pipe would hold the start-up until something wrote to it.
// Both are now refused with the usual message.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "base/roms.h"
#include "engine/engine_fixture.h"
#include "engine/rcfile.h"

namespace {

enum kind { A_DIRECTORY, A_PIPE };

void make(kind k, const char *path) {
  if (k == A_DIRECTORY)
    ASSERT_EQ(mkdir(path, 0755), 0);
  else
    ASSERT_EQ(mkfifo(path, 0644), 0);
}

class NotRegularFiles : public ::testing::TestWithParam<kind> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.ok());
    std::memset(&zx80rom, 0, sizeof zx80rom);
    std::memset(&zx81rom, 0, sizeof zx81rom);
  }
  void TearDown() override {
    std::memset(&zx80rom, 0, sizeof zx80rom);
    std::memset(&zx81rom, 0, sizeof zx81rom);
    rcfile.rewrite = 0;
  }
  vemix_test::ScratchDir scratch_;
};

// Each check runs in a child that a stuck read cannot hold for ever.
TEST_P(NotRegularFiles, RomIsReportedAndStaysUnread) {
  ASSERT_EQ(mkdir("data", 0755), 0);
  make(GetParam(), "data/zx81.rom");
  EXPECT_EXIT(
      {
        alarm(5);
        zxroms_init();
        std::_Exit(zx81rom.state == 0 ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "sdl_zxroms_init: Cannot read from /.*/data/zx81.rom\n");
}

TEST_P(NotRegularFiles, ConfigurationIsReportedAndRewritten) {
  ASSERT_EQ(mkdir("local", 0755), 0);
  make(GetParam(), RCFILE_PATH);
  EXPECT_EXIT(
      {
        alarm(5);
        rcfile.rewrite = 0;
        int result = rcfile_read();
        std::_Exit(result == 1 && rcfile.rewrite == 1 && rcfile.backup == 1 ? 0 : 2);
      },
      ::testing::ExitedWithCode(0),
      "sdl_rcfile_read: Cannot read from local/vemixrc.4 \\(kept as local/vemixrc.4.bak\\)\n");
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotRegularFiles, ::testing::Values(A_DIRECTORY, A_PIPE),
                         [](const ::testing::TestParamInfo<kind> &info) {
                           return std::string(info.param == A_DIRECTORY ? "Directory" : "Pipe");
                         });

}  // namespace
