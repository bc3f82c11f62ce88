// The hi-res fetch through the refresh address, and a program that takes
// the machine over from 0x4000 without a ROM (tests/machine/programs) to
// copy a routine through the 0xC000 mirror.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/headless.h"
#include "machine/common.h"
#include "machine/machine.h"
#include "machine/z80.h"
#include "support/picture_programs.h"
#include "support/start_state.h"
#include "base/roms.h"
#include "base/front_end.h"

namespace {

constexpr int FRAMES = 5;

struct settings_t {
  int ramsize, wrx, chr128, lowram;
};

std::string settings_name(const settings_t &s) {
  return std::to_string(s.ramsize) + " KiB" + (s.wrx ? ", WRX" : "") + (s.chr128 ? ", CHR$128" : "") +
         (s.lowram ? ", RAM at 8-16 KiB" : "");
}

class PicturePrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    vemix_test::start_state();
    saved_settings_ = machine_settings;
    saved_rom_ = zx81rom;
    std::memset(&zx81rom, 0, sizeof zx81rom);  // no ROM: empty memory below 0x4000
    headless_enable();
  }
  void TearDown() override {
    headless_disable();
    machine_settings = saved_settings_;
    zx81rom = saved_rom_;
  }

  static void poke(int address, unsigned char value) { vemix_test::picture_program_poke(address, value); }

  // Builds the machine for the settings, loads the program and runs it.
  // Returns the data address of the program's header.
  int run(const char *name, const settings_t &s) {
    machine_settings.ramsize = s.ramsize;
    machine_settings.wrx = s.wrx;
    machine_settings.chr128 = s.chr128;
    machine_settings.lowram = s.lowram;
    const int data_at = vemix_test::picture_program_start(name, {});
    EXPECT_GE(data_at, 0) << name << " is missing from the build tree (is pasmo installed?)";
    headless_continue_frames(FRAMES);
    return data_at;
  }

 private:
  machine_settings_t saved_settings_;
  zx81rom_t saved_rom_;
};

// After LD R,A the fetches read I * 256 + A, then with R's low seven bits
// counted on and its bit 7 kept, and draw the byte as it stands.
TEST_F(PicturePrograms, AHiResFetchReadsTheRefreshAddressBeforeTheFetchCountsIt) {
  machine_settings.wrx = 1;
  headless_run_frames(0);
  const unsigned char code[] = {0xED, 0x4F, 0x00, 0x00};  // LD R,A; NOP; NOP
  for (int k = 0; k < 4; k++) poke(0x4000 + k, code[k]);
  for (int k = 0; k < 256; k++) poke(0x5000 + k, static_cast<unsigned char>(k ^ 0xA5));
  constexpr int LINE = 100;
  for (int value : {0x00, 0x3E, 0x7F, 0xC0, 0xFF}) {
    SCOPED_TRACE(value);
    a = static_cast<unsigned char>(value);
    i = 0x50;
    pc = 0xC000;
    iff1 = 0;
    liney = LINE;
    linestart = 0;
    tstates = PICTURE_FIRST_HC;  // LD R,A starts where the picture's first byte is drawn
    nextlinetime = LINE_TSTATES;
    for (int pass = 0; pass < 3; pass++) z80_pass();
    const unsigned char *line = scrnbmp_new + LINE * SCRNBMP_LINE_BYTES;
    const int second = (value & 0x80) | ((value + 1) & 0x7F);
    EXPECT_EQ(line[9 / 4], value ^ 0xA5);  // LD R,A takes 9 T-states
    EXPECT_EQ(line[13 / 4], second ^ 0xA5);
  }
}

// ---------------------------------------------------------------------------
// RAM at 8-16 KiB

TEST_F(PicturePrograms, ARoutineCopiedThroughTheC000MirrorRunsOnlyWhereTheMirrorAndLowRamAreBoth) {
  struct {
    settings_t settings;
    unsigned char result;
  } cases[] = {
      {{32, 1, 0, 1}, 0x5A}, {{16, 1, 0, 1}, 0x5A},
      {{32, 1, 0, 0}, 0},  // no RAM at 0x2000: the copy is lost
      {{56, 1, 0, 0}, 0},  // 0xC000 is RAM of its own: the copy is empty
      {{56, 1, 0, 1}, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(settings_name(c.settings));
    const int result_at = run("mirror_copy.bin", c.settings);
    EXPECT_EQ(mem_peek(result_at), c.result);
  }
}

}  // namespace
