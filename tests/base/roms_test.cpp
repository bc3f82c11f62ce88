#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/roms.h"
#include "base/paths.h"
#include "engine/engine_fixture.h"
#include "machine/common.h"

namespace {

void write_bytes(const char *path, std::size_t count, unsigned char value) {
  std::vector<char> bytes(count, static_cast<char>(value));
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(count));
}

bool all_equal(const unsigned char *data, std::size_t count, unsigned char value) {
  for (std::size_t n = 0; n < count; n++)
    if (data[n] != value) return false;
  return true;
}

// Both ROM records unread and zero, inside a scratch directory with data/.
class RomsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.ok());
    ASSERT_EQ(mkdir("data", 0755), 0);
    std::memset(&zx80rom, 0, sizeof zx80rom);
    std::memset(&zx81rom, 0, sizeof zx81rom);
  }
  void TearDown() override {
    std::memset(&zx80rom, 0, sizeof zx80rom);
    std::memset(&zx81rom, 0, sizeof zx81rom);
  }
  // Runs zxroms_init and returns what it printed on standard error.
  std::string init(int *result) {
    testing::internal::CaptureStderr();
    *result = zxroms_init();
    return testing::internal::GetCapturedStderr();
  }
  vemix_test::ScratchDir scratch_;
};

// Each image is read into its record up to the record's size; a missing
// one is reported on its own line, leaves its record zero and unread, and
// makes the result 1 while the other image is still read.
TEST_F(RomsTest, EachImageIsReadUpToItsRecordSize) {
  // A missing image is named by its full path, as the screen names it.
  const std::string MISSING_80 = "sdl_zxroms_init: Cannot read from " + scratch_.path() + "/data/zx80.rom\n";
  const std::string MISSING_81 = "sdl_zxroms_init: Cannot read from " + scratch_.path() + "/data/zx81.rom\n";
  struct {
    const char *what;
    std::size_t size80, size81;  // file sizes, 0 for no file
    std::string messages;
    int result;
  } const cases[] = {
      {"both present", ZX80_ROM_SIZE, ZX81_ROM_SIZE, "", 0},
      {"zx81.rom missing", ZX80_ROM_SIZE, 0, MISSING_81, 1},
      {"neither present", 0, 0, MISSING_80 + MISSING_81, 1},
      {"short zx81.rom", ZX80_ROM_SIZE, ZX81_ROM_SIZE / 2,
       "sdl_zxrom_read: ./data/zx81.rom is 4096 bytes, expected 8192\n", 0},
      {"images longer than their records", ZX80_ROM_SIZE * 3, ZX81_ROM_SIZE + 1,
       "sdl_zxrom_read: ./data/zx80.rom is 12288 bytes, expected 4096\n"
       "sdl_zxrom_read: ./data/zx81.rom is 8193 bytes, expected 8192\n",
       0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(&zx80rom, 0, sizeof zx80rom);
    std::memset(&zx81rom, 0, sizeof zx81rom);
    std::remove("data/zx80.rom");
    std::remove("data/zx81.rom");
    if (c.size80) write_bytes("data/zx80.rom", c.size80, 0x80);
    if (c.size81) write_bytes("data/zx81.rom", c.size81, 0x81);
    int result = -1;
    EXPECT_EQ(init(&result), c.messages);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(zx80rom.state, c.size80 ? 1 : 0);
    EXPECT_EQ(zx81rom.state, c.size81 ? 1 : 0);
    const std::size_t read80 = std::min<std::size_t>(c.size80, ZX80_ROM_SIZE);
    const std::size_t read81 = std::min<std::size_t>(c.size81, ZX81_ROM_SIZE);
    EXPECT_TRUE(all_equal(zx80rom.data, read80, 0x80));
    EXPECT_TRUE(all_equal(zx80rom.data + read80, ZX80_ROM_SIZE - read80, 0));
    EXPECT_TRUE(all_equal(zx81rom.data, read81, 0x81));
    EXPECT_TRUE(all_equal(zx81rom.data + read81, ZX81_ROM_SIZE - read81, 0));
  }
}

TEST_F(RomsTest, ARomAlreadyReadIsNotReadAgain) {
  write_bytes("data/zx80.rom", ZX80_ROM_SIZE, 0x80);
  write_bytes("data/zx81.rom", ZX81_ROM_SIZE, 0x81);
  int result;
  init(&result);
  write_bytes("data/zx81.rom", ZX81_ROM_SIZE, 0x11);
  std::remove("data/zx80.rom");
  EXPECT_EQ(init(&result), "");
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(all_equal(zx81rom.data, ZX81_ROM_SIZE, 0x81));
}

// The path the screen names while the current model's image is missing:
// the full path of the file read, whatever the working directory.
TEST_F(RomsTest, MissingImageOfTheCurrentModelIsNamedWithItsPlace) {
  char cwd[PATH_BUFFER_SIZE];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  const struct {
    int is_zx80, state80, state81;
    const char *missing;
  } cases[] = {
      {0, 1, 0, "data/zx81.rom"}, {1, 0, 1, "data/zx80.rom"}, {0, 0, 1, nullptr}, {1, 1, 0, nullptr},
  };
  const int saved_zx80 = zx80;
  for (const auto &c : cases) {
    vemix_test::set_model(c.is_zx80);
    zx80rom.state = c.state80;
    zx81rom.state = c.state81;
    const char *missing = zxrom_missing();
    if (c.missing) {
      ASSERT_NE(missing, nullptr);
      EXPECT_EQ(std::string(missing), std::string(cwd) + "/" + c.missing);
    } else {
      EXPECT_EQ(missing, nullptr);
    }
  }
  vemix_test::set_model(saved_zx80);
}

}  // namespace
