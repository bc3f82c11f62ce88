// Display drivers built as real ZX81 programs build theirs
// (tests/machine/programs): a WRX driver of the z88dk kind, a 1 KiB hi-res
// game's mix of ROM text rows and hi-res lines, pseudo hi-res from the ROM's
// patterns and a CHR$128 game's rows. Each times its own scan lines at 207
// T-states with interrupts off and is entered, as the ROM's text display
// is, from the NMI that ends the top margin; the real ROM runs the rest of
// the frame. On the real machine each shows its picture straight, its first
// byte in the column of the ROM's first character.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/headless.h"
#include "engine/sdl_start_up.h"
#include "files/program_files.h"
#include "machine/common.h"
#include "machine/machine.h"
#include "machine/z80.h"
#include "support/machine_snapshot.h"
#include "support/picture_programs.h"
#include "support/roms.h"
#include "support/start_state.h"
#include "base/roms.h"
#include "base/front_end.h"

namespace {

// Frames to load and start the program, then frames for its picture to
// settle (the driver takes over in the middle of a frame).
constexpr int LOAD_FRAMES = 20;
constexpr int SHOW_FRAMES = 5;
// The ROM's text, where the hi-res pictures must stand.
constexpr int TEXT_LINE = 55;
constexpr int TEXT_BYTE = 6;

struct settings_t {
  int ramsize, wrx, chr128, lowram;
};

// A picture as scrnbmp holds it: lines of bytes.
using picture_t = std::vector<unsigned char>;
using rows_t = std::vector<std::vector<unsigned char>>;

unsigned char &at(picture_t &picture, int line, int byte) { return picture[line * SCRNBMP_LINE_BYTES + byte]; }

// A paper picture with rows of bytes from (line, byte).
picture_t picture_of(const rows_t &rows, int line, int byte) {
  picture_t picture(SCRNBMP_SIZE, 0);
  for (size_t y = 0; y < rows.size(); y++)
    for (size_t x = 0; x < rows[y].size(); x++)
      at(picture, line + static_cast<int>(y), byte + static_cast<int>(x)) = rows[y][x];
  return picture;
}

// The first line and byte that differ, for the failure message.
std::string first_difference(const picture_t &got, const picture_t &expected) {
  for (size_t k = 0; k < got.size() && k < expected.size(); k++) {
    if (got[k] != expected[k]) {
      char text[96];
      std::snprintf(text, sizeof text, "line %zu byte %zu: 0x%02X, expected 0x%02X", k / SCRNBMP_LINE_BYTES,
                    k % SCRNBMP_LINE_BYTES, got[k], expected[k]);
      return text;
    }
  }
  return "none";
}

class DisplayDrivers : public ::testing::Test {
 protected:
  void SetUp() override {
    vemix_test::start_state();
    saved_settings_ = machine_settings;
    saved_rom_ = zx81rom;
    headless_enable();
  }
  void TearDown() override {
    headless_disable();
    machine_settings = saved_settings_;
    zx81rom = saved_rom_;
    com_line_set_filename("");
  }

  static void settings(const settings_t &s) {
    machine_settings.ramsize = s.ramsize;
    machine_settings.wrx = s.wrx;
    machine_settings.chr128 = s.chr128;
    machine_settings.lowram = s.lowram;
  }

  static bool load(const char *name) { return vemix_test::display_driver_load(name, LOAD_FRAMES); }
  static int data_address() { return vemix_test::display_driver_word(0); }
  static int table_address() { return vemix_test::display_driver_word(4); }

  static void poke(int address, unsigned char value) { memptr[(address >> 10) & 0x3F][address & 0x3FF] = value; }
  static void poke_rows(int address, const rows_t &rows) {
    for (const auto &row : rows)
      for (unsigned char byte : row) poke(address++, byte);
  }

  // The completed picture after the program ran on, and a copy of its shown
  // window in the build tree (PBM) for a person to look at.
  static picture_t shown(const std::string &name) {
    headless_continue_frames(SHOW_FRAMES);
    const std::string path = std::string(VEMIX_BINARY_DIR) + "/tests/machine/" + name + ".pbm";
    if (std::FILE *fp = std::fopen(path.c_str(), "wb")) {
      std::fprintf(fp, "P4\n%d %d\n", PICTURE_WINDOW_BYTES * 8, PICTURE_WINDOW_LINES);
      for (int y = 0; y < PICTURE_WINDOW_LINES; y++)
        std::fwrite(scrnbmp + (PICTURE_WINDOW_FIRST_LINE + y) * SCRNBMP_LINE_BYTES + PICTURE_WINDOW_FIRST_BYTE, 1,
                    PICTURE_WINDOW_BYTES, fp);
      std::fclose(fp);
    }
    return picture_t(scrnbmp, scrnbmp + SCRNBMP_SIZE);
  }

 private:
  machine_settings_t saved_settings_;
  zx81rom_t saved_rom_;
};

// A bitmap worth looking at: a frame, a filled disc and diagonal stripes,
// with each line's number in its last byte so that a line shown twice or
// out of order is caught.
rows_t hires_bitmap(int width, int lines) {
  rows_t rows(lines, std::vector<unsigned char>(width, 0));
  const int w = width * 8, cx = w / 2, cy = lines / 2, radius = (lines < w ? lines : w) * 3 / 8;
  for (int y = 0; y < lines; y++) {
    for (int x = 0; x < w; x++) {
      const bool frame = y == 0 || y == lines - 1 || x == 0 || x == w - 1;
      const bool disc = (x - cx) * (x - cx) + (y - cy) * (y - cy) < radius * radius;
      const bool stripe = ((x + y) / 4) % 4 == 0;
      if (frame || (disc != stripe)) rows[y][x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
    }
    rows[y][width - 1] = static_cast<unsigned char>(y);
  }
  return rows;
}

// The pattern the ROM's character set gives a code on a character line.
unsigned char rom_pattern(int code, int line) {
  const unsigned char pattern = mem_peek(0x1E00 + (code & 0x3F) * 8 + line);
  return static_cast<unsigned char>(code & 0x80 ? ~pattern : pattern);
}

// An inverse space (all ink) as the first character of the display file
// of a machine booted to the K cursor: the ROM's own first text cell.
TEST_F(DisplayDrivers, TheRomsFirstCharacterStandsWhereItAlwaysStood) {
  VEMIX_INSTALL_ZX81_ROM();
  settings({16, 1, 0, 0});
  headless_run_frames(LOAD_FRAMES * 4);
  const int dfile = mem_peek(0x400C) | mem_peek(0x400D) << 8;
  poke(dfile + 1, 0x80);
  const picture_t got = shown("rom_first_character");
  int line = -1, byte = -1;
  for (int k = 0; k < SCRNBMP_SIZE && line < 0; k++) {
    if (got[k] == 0xFF) {
      line = k / SCRNBMP_LINE_BYTES;
      byte = k % SCRNBMP_LINE_BYTES;
    }
  }
  EXPECT_EQ(line, TEXT_LINE);
  EXPECT_EQ(byte, TEXT_BYTE);
}

// The loop makes the passes of these drivers (hi-res lines of display
// fetches with interrupts off, refresh bit 6 clear, short VSYNC pulses,
// HALTs waited for by WAIT) on its shortest paths; made one z80_pass at a
// time, the same frames leave the same machine.
TEST_F(DisplayDrivers, TheLoopLeavesTheMachineAsSinglePassesDo) {
  VEMIX_INSTALL_ZX81_ROM();
  constexpr int RUN_FRAMES = 10;
  const struct {
    const char *program;
    settings_t settings;
  } cases[] = {
      {"wrx.p", {16, 1, 0, 0}},        {"wrx.p", {16, 0, 0, 0}}, {"hires_1k.p", {1, 1, 0, 0}},
      {"pseudo_hires.p", {16, 1, 0, 0}}, {"chr128.p", {16, 1, 1, 1}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.program);
    settings(c.settings);
    ASSERT_TRUE(vemix_test::display_driver_load(c.program, LOAD_FRAMES + RUN_FRAMES))
        << c.program << " is missing from the build tree (is pasmo installed?)";
    const vemix_test::machine_snapshot_t looped = vemix_test::machine_snapshot();
    ASSERT_TRUE(vemix_test::display_driver_load(c.program, 0));
    vemix_test::frames_by_single_passes(LOAD_FRAMES + RUN_FRAMES);
    EXPECT_EQ(looped.registers, vemix_test::machine_snapshot().registers);
    EXPECT_TRUE(looped == vemix_test::machine_snapshot());
  }
}

// The WRX driver's bitmap, every line bit for bit, from the text's first
// line and column; with 32 KiB as with 16.
TEST_F(DisplayDrivers, AWrxDriverShowsItsBitmapStraightWhereTheTextStands) {
  VEMIX_INSTALL_ZX81_ROM();
  for (const settings_t &s : {settings_t{16, 1, 0, 0}, settings_t{32, 1, 0, 1}}) {
    SCOPED_TRACE(std::to_string(s.ramsize) + " KiB");
    settings(s);
    ASSERT_TRUE(load("wrx.p")) << "wrx.p is missing from the build tree (is pasmo installed?)";
    const rows_t bitmap = hires_bitmap(32, 192);
    poke_rows(data_address(), bitmap);
    const picture_t got = shown("wrx_" + std::to_string(s.ramsize) + "k");
    const picture_t expected = picture_of(bitmap, TEXT_LINE, TEXT_BYTE);
    EXPECT_TRUE(got == expected) << "first difference: " << first_difference(got, expected);
  }
}

// Lines one T-state short or long drift against the picture's 207: line k
// starts k T-states earlier or later, a byte for every four, as on the
// real machine. The first 24 lines, before the drift takes bytes off the
// picture's edge or past the line's end, show it plainly.
TEST_F(DisplayDrivers, AWrxDriverWithLinesOneTStateOffIsSheared) {
  VEMIX_INSTALL_ZX81_ROM();
  settings({16, 1, 0, 0});
  const rows_t bitmap = hires_bitmap(32, 192);
  struct {
    const char *program;
    int drift;  // T-states a line against the picture's lines
  } cases[] = {{"wrx_206.p", -1}, {"wrx_208.p", 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.program);
    ASSERT_TRUE(load(c.program)) << c.program << " is missing from the build tree (is pasmo installed?)";
    poke_rows(data_address(), bitmap);
    picture_t got = shown(std::string(c.program).substr(0, 7));
    for (int k = 0; k < 24; k++) {
      SCOPED_TRACE("line " + std::to_string(k));
      const int offset = TEXT_BYTE * 4 + c.drift * k;  // T-states after the picture's first byte
      const int first = offset >= 0 ? offset / 4 : -1;
      for (int x = 0; x < 32; x++) {
        if (first + x < 0) continue;
        ASSERT_EQ(at(got, TEXT_LINE + k, first + x), bitmap[k][x]) << "byte " << x;
      }
    }
    EXPECT_FALSE(got == picture_of(bitmap, TEXT_LINE, TEXT_BYTE));
  }
}

// Without WRX the refresh address is no RAM's business: the driver's NOPs
// are character code 0, whose pattern comes from page I & 0xFE at the
// character line counter, which runs through the lines as HSYNC steps it.
TEST_F(DisplayDrivers, WithoutWrxTheDriverShowsWhatTheCharacterFetchReads) {
  VEMIX_INSTALL_ZX81_ROM();
  settings({16, 0, 0, 0});
  ASSERT_TRUE(load("wrx.p")) << "wrx.p is missing from the build tree (is pasmo installed?)";
  const int data = data_address();
  const rows_t bitmap = hires_bitmap(32, 192);
  poke_rows(data, bitmap);
  const picture_t got = shown("wrx_16k_off");
  rows_t rows(192, std::vector<unsigned char>(32));
  for (int y = 0; y < 192; y++) {
    const int row_at = data + y * 32;
    for (int x = 0; x < 32; x++) rows[y][x] = mem_peek(((row_at >> 8) & 0xFE) << 8 | (y & 7));
  }
  const picture_t expected = picture_of(rows, TEXT_LINE, TEXT_BYTE);
  EXPECT_TRUE(got == expected) << "first difference: " << first_difference(got, expected);
}

// The 1 KiB game's three ROM text rows at the text's place, a line for the
// routine's return, its 64 hi-res lines in the same column, and nothing
// from its blank-line loop, whose passes are not lines.
TEST_F(DisplayDrivers, A1KHiResGameShowsItsTextRowsAndHiResLinesInOneColumn) {
  VEMIX_INSTALL_ZX81_ROM();
  settings({1, 1, 0, 0});
  ASSERT_TRUE(load("hires_1k.p")) << "hires_1k.p is missing from the build tree (is pasmo installed?)";
  const rows_t bitmap = hires_bitmap(8, 64);
  poke_rows(data_address(), bitmap);
  const picture_t got = shown("hires_1k");

  // The rows of the display file after its leading NEWLINE.
  rows_t picture;
  for (int text = table_address() + 1, row = 0; row < 3; row++) {
    std::vector<int> codes;
    while (mem_peek(text) != 0x76) codes.push_back(mem_peek(text++));
    text++;
    for (int line = 0; line < 8; line++) {
      std::vector<unsigned char> bytes;
      for (int code : codes) bytes.push_back(rom_pattern(code, line));
      picture.push_back(bytes);
    }
  }
  picture.push_back({});  // the line of the return from the text rows
  picture.insert(picture.end(), bitmap.begin(), bitmap.end());
  const picture_t expected = picture_of(picture, TEXT_LINE, TEXT_BYTE);
  EXPECT_TRUE(got == expected) << "first difference: " << first_difference(got, expected);
}

// Pseudo hi-res: line n shows the ROM's pattern bytes of its codes on
// character line 0 of page I_n, the counter restarted by the short VSYNC in
// every HSYNC.
TEST_F(DisplayDrivers, APseudoHiResDriverShowsEachLinesPatternsStraight) {
  VEMIX_INSTALL_ZX81_ROM();
  settings({16, 1, 0, 0});
  ASSERT_TRUE(load("pseudo_hires.p")) << "pseudo_hires.p is missing from the build tree (is pasmo installed?)";
  const int table = data_address();
  const int codes = table_address();
  rows_t rows(192, std::vector<unsigned char>(32));
  for (int n = 0; n < 192; n++) {
    const int page = (n * 6) % 32;  // the ROM's pages, bit 0 of I set on odd lines
    poke(table + n, static_cast<unsigned char>(page | (n & 1)));
    for (int x = 0; x < 32; x++) rows[n][x] = mem_peek((page & 0xFE) << 8 | mem_peek(codes + x) << 3);
  }
  const picture_t got = shown("pseudo_hires");
  const picture_t expected = picture_of(rows, TEXT_LINE, TEXT_BYTE);
  EXPECT_TRUE(got == expected) << "first difference: " << first_difference(got, expected);
}

// Glyph g (0-127) of a set as shown: every row of every glyph differs from
// every other, and the two sets differ everywhere.
unsigned char glyph_row(int set, int glyph, int row) {
  return static_cast<unsigned char>(((glyph << 1 | 1) ^ (row * 0x24)) ^ (set ? 0x5A : 0));
}

// A CHR$128 game's rows: each row's codes (both halves of the set, a
// different mix on every row, in the program) in that row's own set, every
// character line in place, from the text's first line and column. With the
// setting off the fetch reads the first half of each set, inverted for
// codes with bit 7, as the stock machine does.
TEST_F(DisplayDrivers, AChr128GameShowsEveryRowInItsOwnSet) {
  VEMIX_INSTALL_ZX81_ROM();
  for (int board : {1, 0}) {
    SCOPED_TRACE(board ? "CHR$128 on" : "CHR$128 off");
    settings({16, 1, board, 1});
    ASSERT_TRUE(load("chr128.p")) << "chr128.p is missing from the build tree (is pasmo installed?)";
    // The sets as software stores them, the second half inverted as the
    // video logic inverts codes with bit 7.
    for (int set = 0; set < 2; set++)
      for (int g = 0; g < 128; g++)
        for (int row = 0; row < 8; row++) {
          const unsigned char shown_row = glyph_row(set, g, row);
          poke(0x2000 + set * 0x400 + g * 8 + row, static_cast<unsigned char>(g < 64 ? shown_row : ~shown_row));
        }
    const int data = data_address();
    rows_t rows;
    for (int r = 0; r < 24; r++) {
      std::vector<unsigned char> lines[8];
      for (int x = 0; x < 32; x++) {
        const int code = mem_peek(data + r * 33 + x);
        for (int line = 0; line < 8; line++) {
          if (board) {
            lines[line].push_back(glyph_row(r & 1, code < 0x80 ? code : code - 0x80 + 64, line));
          } else {
            const unsigned char pattern = glyph_row(r & 1, code & 0x3F, line);
            lines[line].push_back(static_cast<unsigned char>(code & 0x80 ? ~pattern : pattern));
          }
        }
      }
      rows.insert(rows.end(), lines, lines + 8);
    }
    const picture_t got = shown(board ? "chr128" : "chr128_off");
    const picture_t expected = picture_of(rows, TEXT_LINE, TEXT_BYTE);
    EXPECT_TRUE(got == expected) << "first difference: " << first_difference(got, expected);
  }
}

}  // namespace
