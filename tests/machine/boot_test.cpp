// End-to-end runs of the real ROMs: the machine boots headless, keys are
// typed through the key buffer, and the screen is read back as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>
#include <string>

#include "base/roms.h"
#include "engine/headless.h"
#include "input/keymatrix.h"
#include "engine/run_loop.h"
#include "engine/sdl_start_up.h"
#include "input/typing.h"
#include "machine/common.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "machine/z80.h"
#include "support/machine_snapshot.h"
#include "support/roms.h"
#include "support/start_state.h"
#include "base/front_end.h"

namespace {

// Frames until the ROM waits at its cursor at every RAM size, and the key
// timing that suits both SLOW and FAST mode.
constexpr int BOOT_FRAMES = 200;
constexpr int HOLD_FRAMES = 5;
constexpr int GAP_FRAMES = 20;
constexpr int SETTLE_FRAMES = 150;

const std::string BLANK_ROW(SCREEN_COLUMNS, ' ');

class Boot : public ::testing::Test {
 protected:
  void SetUp() override {
    vemix_test::start_state();
    saved_zx80rom_ = zx80rom;
    saved_zx81rom_ = zx81rom;
    saved_emulator_ = emulator;
    saved_settings_ = machine_settings;
    saved_zx80_ = zx80;
    emulator.state = 1;
    emulator.paused = 0;
    emulator.autoload = 0;
    headless_enable();
  }
  void TearDown() override {
    std::memset(keyboard_buffer, 0, sizeof keyboard_buffer);
    headless_disable();
    zx80rom = saved_zx80rom_;
    zx81rom = saved_zx81rom_;
    emulator = saved_emulator_;
    machine_settings = saved_settings_;
    vemix_test::set_model(saved_zx80_);
  }

  // Installs the model's real ROM; false when the test has been skipped.
  bool use_model(int is_zx80, int ramsize) {
    const char *name = is_zx80 ? "zx80.rom" : "zx81.rom";
    if (!vemix_test::rom_present(name)) return false;
    if (is_zx80) vemix_test::read_rom(name, zx80rom.data, ZX80_ROM_SIZE);
    else vemix_test::read_rom(name, zx81rom.data, ZX81_ROM_SIZE);
    vemix_test::set_model(is_zx80);
    machine_settings.ramsize = ramsize;
    return true;
  }

  static typing_t schedule(const std::string &keys, int start) {
    typing_t typing;
    std::string bad;
    EXPECT_EQ(typing_parse(keys, &typing, &bad), 0) << bad;
    typing.start = start;
    typing.hold = HOLD_FRAMES;
    typing.gap = GAP_FRAMES;
    return typing;
  }

  // A fresh machine: boots, types keys, and runs until the ROM has answered.
  void boot_and_type(const std::string &keys) {
    typing_ = schedule(keys, BOOT_FRAMES);
    headless_run_frames(static_cast<int>(typing_end_frame(typing_) + SETTLE_FRAMES), typing_per_frame, &typing_);
  }
  // The same machine, more keys.
  void type_more(const std::string &keys) {
    typing_ = schedule(keys, 10);
    headless_continue_frames(static_cast<int>(typing_end_frame(typing_) + SETTLE_FRAMES), typing_per_frame, &typing_);
  }

  std::string row(int r) {
    screen_grid_t grid;
    EXPECT_EQ(screen_read(scrnbmp, &grid), 0) << "no character grid in the picture";
    return screen_row_text(grid, r, zx80);
  }

  typing_t typing_;

 private:
  zx80rom_t saved_zx80rom_;
  zx81rom_t saved_zx81rom_;
  emulator_t saved_emulator_;
  machine_settings_t saved_settings_;
  int saved_zx80_ = 0;
};

#define REQUIRE_MODEL(is_zx80, ram)                                 \
  do {                                                              \
    VEMIX_REQUIRE_ROM((is_zx80) ? "zx80.rom" : "zx81.rom");         \
    ASSERT_TRUE(use_model((is_zx80), (ram)));                       \
  } while (0)

// Read from the picture itself: at 48 and 56 KiB, where 0xC000-0xFFFF is
// RAM of its own, the display file at 0x4000 is still fetched as a picture.
TEST_F(Boot, BothModelsShowTheKCursorAtEveryRamSizeWithAPicture) {
  for (int is_zx80 : {0, 1}) {
    for (int ram : RAM_SIZES) {
      if (is_zx80 && ram < 16 && ram != 1) continue;  // the ZX80's small sizes are covered by 1 KiB
      SCOPED_TRACE(std::string(is_zx80 ? "ZX80 " : "ZX81 ") + std::to_string(ram) + " KiB");
      REQUIRE_MODEL(is_zx80, ram);
      boot_and_type("");
      for (int r = 0; r < SCREEN_ROWS - 1; r++) EXPECT_EQ(row(r), BLANK_ROW) << "row " << r;
      EXPECT_EQ(row(23), "k" + BLANK_ROW.substr(1));
    }
  }
}

struct command_case_t {
  const char *name;
  int is_zx80;
  int ram;
  const char *keys;
  const char *top;     // row 0
  const char *bottom;  // row 23
};

TEST_F(Boot, CommandsAreEvaluatedAndShown) {
  const command_case_t cases[] = {
      {"ZX81 PRINT 1+1", 0, 16, "P 1 SHIFT+K 1 NEWLINE", "2", "0/0"},
      {"ZX81 1K PRINT 1+1", 0, 1, "P 1 SHIFT+K 1 NEWLINE", "2", "0/0"},
      {"ZX81 PRINT 1;1", 0, 16, "P 1 SHIFT+X 1 NEWLINE", "11", "0/0"},
      {"ZX81 PRINT 7*6", 0, 2, "P 7 SHIFT+B 6 NEWLINE", "42", "0/0"},
      {"ZX81 program printing HI", 0, 16, "1 0 P SHIFT+P H I SHIFT+P NEWLINE WAIT R NEWLINE", "HI", "0/10"},
      {"ZX80 PRINT 1+1", 1, 16, "O 1 SHIFT+K 1 NEWLINE", "2", nullptr},
      {"ZX81 48K PRINT 1+1", 0, 48, "P 1 SHIFT+K 1 NEWLINE", "2", "0/0"},
      {"ZX81 56K PRINT 1+1", 0, 56, "P 1 SHIFT+K 1 NEWLINE", "2", "0/0"},
      {"ZX80 48K PRINT 1+1", 1, 48, "O 1 SHIFT+K 1 NEWLINE", "2", nullptr},
      {"ZX80 56K PRINT 1+1", 1, 56, "O 1 SHIFT+K 1 NEWLINE", "2", nullptr},
  };
  for (const command_case_t &c : cases) {
    SCOPED_TRACE(c.name);
    REQUIRE_MODEL(c.is_zx80, c.ram);
    boot_and_type(c.keys);
    const std::string top = row(0);
    EXPECT_EQ(top, c.top + BLANK_ROW.substr(std::strlen(c.top)));
    if (c.bottom) {
      EXPECT_EQ(row(23), c.bottom + BLANK_ROW.substr(std::strlen(c.bottom)));
    }
  }
}

// The loop takes shortcuts (runs of display fetches back to back, no
// bookkeeping before the next line or frame end); the same frames made
// one z80_pass at a time, with the same frame work, leave the same machine.
TEST_F(Boot, LoopLeavesTheMachineAsSinglePassesDo) {
  const struct {
    int is_zx80, ram;
    const char *keys;
  } cases[] = {
      {0, 16, "P 1 SHIFT+K 1 NEWLINE"},
      {0, 1, "P 1 SHIFT+K 1 NEWLINE"},
      {1, 16, "O 1 SHIFT+K 1 NEWLINE"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.is_zx80 ? "ZX80" : "ZX81");
    SCOPED_TRACE(c.ram);
    REQUIRE_MODEL(c.is_zx80, c.ram);
    typing_ = schedule(c.keys, BOOT_FRAMES);
    const int frames_to_run = static_cast<int>(typing_end_frame(typing_)) + 50;
    headless_run_frames(frames_to_run, typing_per_frame, &typing_);
    const vemix_test::machine_snapshot_t looped = vemix_test::machine_snapshot();

    std::memset(keyboard_buffer, 0, sizeof keyboard_buffer);
    typing_ = schedule(c.keys, BOOT_FRAMES);
    headless_run_frames(0);  // the same fresh machine, not yet run
    vemix_test::frames_by_single_passes(frames_to_run, typing_per_frame, &typing_);
    EXPECT_TRUE(looped == vemix_test::machine_snapshot());
    EXPECT_EQ(looped.registers, vemix_test::machine_snapshot().registers);
  }
}

TEST_F(Boot, Zx80ShowsItsCursorAndReportsAfterACommand) {
  REQUIRE_MODEL(1, 16);
  boot_and_type("");
  EXPECT_EQ(row(23), "k" + BLANK_ROW.substr(1));
  type_more("O 1 SHIFT+K 1 NEWLINE");
  EXPECT_EQ(row(0).substr(0, 2), "2 ");
  EXPECT_EQ(row(23).substr(0, 2), "0/") << "a report follows the command";
}

// Watches the completed pictures while keys are typed.
struct picture_watch_t {
  typing_t *typing;
  bool saw_blank_picture;
};

bool all_paper(const unsigned char *bitmap) {
  for (int n = 0; n < SCRNBMP_SIZE; n++) {
    if (bitmap[n]) return false;
  }
  return true;
}

void watch_pictures(void *ctx) {
  picture_watch_t *watch = static_cast<picture_watch_t *>(ctx);
  typing_per_frame(watch->typing);
  if (all_paper(scrnbmp)) watch->saw_blank_picture = true;
}

// In FAST mode the ROM makes no display while it works: the pictures of
// that time are blank, and a running program draws nothing at all. BREAK
// and SLOW bring the display back.
TEST_F(Boot, Zx81FastModeBlanksThePictureAndSlowRestoresIt) {
  REQUIRE_MODEL(0, 16);
  boot_and_type("1 0 G 1 0 NEWLINE");
  ASSERT_EQ(row(0), "  10>GOTO 10" + BLANK_ROW.substr(12));

  typing_ = schedule("SHIFT+F NEWLINE", 10);
  picture_watch_t watch = {&typing_, false};
  headless_continue_frames(static_cast<int>(typing_end_frame(typing_) + SETTLE_FRAMES), watch_pictures, &watch);
  EXPECT_TRUE(watch.saw_blank_picture) << "FAST showed no blank picture while it worked";

  type_more("R NEWLINE");  // 10 GOTO 10 runs in FAST mode
  std::vector<unsigned char> generated(scrnbmp_new, scrnbmp_new + SCRNBMP_SIZE);
  headless_continue_frames(100);
  EXPECT_TRUE(std::equal(generated.begin(), generated.end(), scrnbmp_new)) << "a running FAST program drew";

  type_more("SPACE");  // BREAK: RUN had cleared the screen
  EXPECT_EQ(row(23), "D/10" + BLANK_ROW.substr(4));
  type_more("SHIFT+D NEWLINE");
  EXPECT_EQ(row(0), BLANK_ROW);
  EXPECT_EQ(row(23), "0/0" + BLANK_ROW.substr(3));
}

}  // namespace
