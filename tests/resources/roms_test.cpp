/*
 * Checks how sdl_zxroms_init fills the two global ROM records from files under data/, using paths
 * relative to the current directory. Each test writes the files it wants, runs the load through
 * init(), then compares the return value, the text on standard error, and the records' states and
 * bytes. Since the records outlive a test, the fixture clears them around each one.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "resources/sdl_roms.h"

namespace {

void write_bytes(const char *path, std::size_t count, unsigned char value) {
  std::vector<char> bytes(count, static_cast<char>(value));
  // The temporary stream closes at the end of this statement, so the bytes are on file before the
  // next load. Opening it also truncates, so a second call for the same path replaces the old
  // contents.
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
    std::memset(&sdl_zx80rom, 0, sizeof sdl_zx80rom);
    std::memset(&sdl_zx81rom, 0, sizeof sdl_zx81rom);
  }
  // A record left at state 1 would not be read again, so a later test in the same process would
  // see this test's bytes.
  void TearDown() override {
    std::memset(&sdl_zx80rom, 0, sizeof sdl_zx80rom);
    std::memset(&sdl_zx81rom, 0, sizeof sdl_zx81rom);
  }
  // Runs sdl_zxroms_init and returns what it printed on standard error.
  std::string init(int *result) {
    testing::internal::CaptureStderr();
    *result = sdl_zxroms_init();
    return testing::internal::GetCapturedStderr();
  }
  vemix_test::ScratchDir scratch_;
};

TEST_F(RomsTest, BothPresentAreRead) {
  write_bytes("data/zx80.rom", ZX80_ROM_SIZE, 0x80);
  write_bytes("data/zx81.rom", ZX81_ROM_SIZE, 0x81);
  int result;
  EXPECT_EQ(init(&result), "");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(sdl_zx80rom.state, 1);
  EXPECT_EQ(sdl_zx81rom.state, 1);
  EXPECT_TRUE(all_equal(sdl_zx80rom.data, ZX80_ROM_SIZE, 0x80));
  EXPECT_TRUE(all_equal(sdl_zx81rom.data, ZX81_ROM_SIZE, 0x81));
}

TEST_F(RomsTest, MissingRomPrintsOneMessageAndTheOtherIsStillRead) {
  write_bytes("data/zx80.rom", ZX80_ROM_SIZE, 0x80);
  int result;
  // The result is 1 as soon as one file is missing, even though the other record is filled.
  EXPECT_EQ(init(&result), "sdl_zxroms_init: Cannot read from ./data/zx81.rom\n");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(sdl_zx80rom.state, 1);
  EXPECT_EQ(sdl_zx81rom.state, 0);
  EXPECT_TRUE(all_equal(sdl_zx81rom.data, ZX81_ROM_SIZE, 0));
}

TEST_F(RomsTest, NeitherPresentPrintsOneMessageEach) {
  int result;
  EXPECT_EQ(init(&result),
            "sdl_zxroms_init: Cannot read from ./data/zx80.rom\n"
            "sdl_zxroms_init: Cannot read from ./data/zx81.rom\n");
  EXPECT_EQ(result, 1);
}

TEST_F(RomsTest, ShortRomFillsOnlyItsLength) {
  write_bytes("data/zx80.rom", ZX80_ROM_SIZE, 0x80);
  write_bytes("data/zx81.rom", ZX81_ROM_SIZE / 2, 0xAA);
  int result;
  init(&result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(sdl_zx81rom.state, 1);
  EXPECT_TRUE(all_equal(sdl_zx81rom.data, ZX81_ROM_SIZE / 2, 0xAA));
  // A short file still counts as read. The second half is zero because SetUp cleared the record
  // and the load leaves the rest untouched.
  EXPECT_TRUE(all_equal(sdl_zx81rom.data + ZX81_ROM_SIZE / 2, ZX81_ROM_SIZE / 2, 0));
}

TEST_F(RomsTest, LongRomIsCutAtTheRecordSize) {
  write_bytes("data/zx80.rom", ZX80_ROM_SIZE * 3, 0x80);
  // One byte over is the boundary case, beside the threefold file above.
  write_bytes("data/zx81.rom", ZX81_ROM_SIZE + 1, 0x81);
  int result;
  init(&result);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(all_equal(sdl_zx80rom.data, ZX80_ROM_SIZE, 0x80));
}

TEST_F(RomsTest, ARomAlreadyReadIsNotReadAgain) {
  write_bytes("data/zx80.rom", ZX80_ROM_SIZE, 0x80);
  write_bytes("data/zx81.rom", ZX81_ROM_SIZE, 0x81);
  int result;
  init(&result);
  // Both files change after the first load: one gets other bytes, the other disappears. A second
  // read would therefore show up as 0x11 in the record or as a message on standard error.
  write_bytes("data/zx81.rom", ZX81_ROM_SIZE, 0x11);
  std::remove("data/zx80.rom");
  EXPECT_EQ(init(&result), "");
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(all_equal(sdl_zx81rom.data, ZX81_ROM_SIZE, 0x81));
}

}  // namespace
