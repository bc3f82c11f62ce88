// Programs that draw their own pictures (tests/machine/programs): a true
// hi-res bitmap through the refresh address, a 128-character set in RAM at
// 8-16 KiB, and a routine copied through the 0xC000 mirror. They run
// without a ROM: each takes the machine over from 0x4000, and the check
// puts the program's data (a bitmap, a character set) where its header says.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/headless.h"
#include "machine/common.h"
#include "machine/frontend.h"
#include "machine/z80.h"
#include "support/picture_programs.h"
#include "support/start_state.h"

namespace {

constexpr int FRAMES = 5;
// Where the programs put the top-left of their pictures.
constexpr int PICTURE_LINE = 55;
constexpr int PICTURE_BYTE = 8;

struct settings_t {
  int ramsize, wrx, chr128, lowram;
};

std::string settings_name(const settings_t &s) {
  return std::to_string(s.ramsize) + " KiB" + (s.wrx ? ", WRX" : "") + (s.chr128 ? ", CHR$128" : "") +
         (s.lowram ? ", RAM at 8-16 KiB" : "");
}

// One picture as lines of bytes, as scrnbmp holds it.
using picture_t = std::vector<unsigned char>;

class PicturePrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    vemix_test::start_state();
    saved_emulator_ = sdl_emulator;
    saved_rom_ = sdl_zx81rom;
    std::memset(&sdl_zx81rom, 0, sizeof sdl_zx81rom);  // no ROM: empty memory below 0x4000
    headless_enable();
  }
  void TearDown() override {
    headless_disable();
    sdl_emulator = saved_emulator_;
    sdl_zx81rom = saved_rom_;
  }

  static void poke(int address, unsigned char value) { vemix_test::picture_program_poke(address, value); }

  // Builds the machine for the settings, loads the program and its data
  // and runs it. Returns the data address of the program's header.
  int run(const char *name, const settings_t &s, const std::vector<unsigned char> &data) {
    sdl_emulator.ramsize = s.ramsize;
    sdl_emulator.wrx = s.wrx;
    sdl_emulator.chr128 = s.chr128;
    sdl_emulator.lowram = s.lowram;
    const int data_at = vemix_test::picture_program_start(name, data);
    EXPECT_GE(data_at, 0) << name << " is missing from the build tree (is pasmo installed?)";
    headless_continue_frames(FRAMES);
    return data_at;
  }

  // The completed picture, and a copy of it in the build tree (PBM, the
  // 320 x 200 window the screen shows) for a person to look at.
  static picture_t picture(const std::string &name) {
    const std::string path = std::string(VEMIX_BINARY_DIR) + "/tests/machine/" + name + ".pbm";
    if (FILE *fp = std::fopen(path.c_str(), "wb")) {
      std::fprintf(fp, "P4\n%d %d\n", PICTURE_WINDOW_BYTES * 8, PICTURE_WINDOW_LINES);
      for (int y = 0; y < PICTURE_WINDOW_LINES; y++)
        std::fwrite(scrnbmp + (PICTURE_WINDOW_FIRST_LINE + y) * SCRNBMP_LINE_BYTES + PICTURE_WINDOW_FIRST_BYTE, 1,
                    PICTURE_WINDOW_BYTES, fp);
      std::fclose(fp);
    }
    return picture_t(scrnbmp, scrnbmp + SCRNBMP_SIZE);
  }

  // A picture that is paper everywhere except the rows given, from
  // (PICTURE_LINE, PICTURE_BYTE).
  static picture_t picture_of(const std::vector<std::vector<unsigned char>> &rows) {
    picture_t expected(SCRNBMP_SIZE, 0);
    for (size_t y = 0; y < rows.size(); y++)
      for (size_t x = 0; x < rows[y].size(); x++)
        expected[(PICTURE_LINE + y) * SCRNBMP_LINE_BYTES + PICTURE_BYTE + x] = rows[y][x];
    return expected;
  }

  // The first line and byte that differ, for the failure message.
  static std::string first_difference(const picture_t &got, const picture_t &expected) {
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

 private:
  sdl_emulator_t saved_emulator_;
  sdl_zx81rom_t saved_rom_;
};

// ---------------------------------------------------------------------------
// True hi-res

// A bitmap worth looking at: a frame, a filled disc and diagonal stripes,
// with each line's number in its last byte so that a line shown twice or
// out of order is caught.
std::vector<std::vector<unsigned char>> hires_bitmap(int width, int lines) {
  std::vector<std::vector<unsigned char>> rows(lines, std::vector<unsigned char>(width, 0));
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

std::vector<unsigned char> flatten(const std::vector<std::vector<unsigned char>> &rows) {
  std::vector<unsigned char> bytes;
  for (const auto &row : rows) bytes.insert(bytes.end(), row.begin(), row.end());
  return bytes;
}

struct hires_case_t {
  const char *program;
  int width, lines;
  settings_t settings;
};

TEST_F(PicturePrograms, AHiResDriverShowsItsBitmapBitForBitWithWrxAndTheCharacterPatternsWithout) {
  const hires_case_t cases[] = {
      {"wrx_1k.bin", 8, 64, {1, 1, 0, 0}},
      {"wrx_16k.bin", 32, 192, {16, 1, 0, 0}},
      {"wrx_16k.bin", 32, 192, {32, 1, 1, 1}},
  };
  for (const hires_case_t &c : cases) {
    SCOPED_TRACE(std::string(c.program) + " at " + settings_name(c.settings));
    const auto bitmap = hires_bitmap(c.width, c.lines);
    run(c.program, c.settings, flatten(bitmap));
    const picture_t got = picture(std::string(c.program).substr(0, 7) + "_" + std::to_string(c.settings.ramsize) + "k");
    const picture_t expected = picture_of(bitmap);
    EXPECT_TRUE(got == expected) << "first difference: " << first_difference(got, expected);
  }
}

// After LD R,A the fetches read I * 256 + A, then with R's low seven bits
// counted on and its bit 7 kept, and draw the byte as it stands.
TEST_F(PicturePrograms, AHiResFetchReadsTheRefreshAddressBeforeTheFetchCountsIt) {
  sdl_emulator.wrx = 1;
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
    tstates = linestart = 0;
    nextlinetime = LINEGAP_DEFAULT;
    for (int pass = 0; pass < 3; pass++) z80_pass();
    const unsigned char *line = scrnbmp_new + LINE * SCRNBMP_LINE_BYTES;
    const int second = (value & 0x80) | ((value + 1) & 0x7F);
    EXPECT_EQ(line[9 / 4], value ^ 0xA5);  // LD R,A takes 9 T-states
    EXPECT_EQ(line[13 / 4], second ^ 0xA5);
  }
}

// Without WRX the line routine's NOPs are character code 0 with I pointing
// at the bitmap: each line shows the pattern byte the character fetch
// reads there, ((I & 0xFE) << 8) + the character line, as before.
TEST_F(PicturePrograms, WithoutWrxTheHiResDriverShowsWhatTheCharacterFetchReads) {
  for (const hires_case_t &c : {hires_case_t{"wrx_1k.bin", 8, 64, {1, 0, 0, 0}},
                                 hires_case_t{"wrx_16k.bin", 32, 192, {16, 0, 0, 0}}}) {
    SCOPED_TRACE(c.program);
    const auto bitmap = hires_bitmap(c.width, c.lines);
    const int data_at = run(c.program, c.settings, flatten(bitmap));
    const picture_t got = picture(std::string(c.program).substr(0, 7) + "_" + std::to_string(c.settings.ramsize) + "k_off");
    std::vector<std::vector<unsigned char>> rows(c.lines, std::vector<unsigned char>(c.width));
    for (int y = 0; y < c.lines; y++) {
      const int row_at = data_at + y * c.width;
      const int pattern_at = ((row_at >> 8) & 0xFE) << 8 | ((PICTURE_LINE + y + 1) & 7);
      for (int x = 0; x < c.width; x++) rows[y][x] = mem_peek(pattern_at);
    }
    const picture_t expected = picture_of(rows);
    EXPECT_TRUE(got == expected) << "first difference: " << first_difference(got, expected);
  }
}

// ---------------------------------------------------------------------------
// 128-character sets

constexpr int GLYPHS = 128;
constexpr int GLYPH_ROWS = 8;
constexpr int GLYPHS_PER_ROW = 16;

// Glyph g (0-127) as shown: every row of every glyph differs from every
// other (the glyph's number and the row's in one byte, never blank).
unsigned char glyph_row(int glyph, int row) { return static_cast<unsigned char>((glyph << 1 | 1) ^ (row * 0x24)); }

// The set as software stores it: the second half inverted, as the video
// logic inverts codes with bit 7.
std::vector<unsigned char> stored_charset() {
  std::vector<unsigned char> set(GLYPHS * 8);
  for (int g = 0; g < GLYPHS; g++)
    for (int row = 0; row < 8; row++)
      set[g * 8 + row] = static_cast<unsigned char>(g < 64 ? glyph_row(g, row) : ~glyph_row(g, row));
  return set;
}

// The program shows the codes 0x00-0x3F, then 0x80-0xBF, 16 a row; shown
// gives the glyph a cell of code shows.
std::vector<std::vector<unsigned char>> glyph_picture(unsigned char (*shown)(int code, int row)) {
  std::vector<std::vector<unsigned char>> rows(GLYPH_ROWS * 8, std::vector<unsigned char>(GLYPHS_PER_ROW));
  for (int cell = 0; cell < GLYPHS; cell++) {
    const int code = cell < 64 ? cell : 0x80 + cell - 64;
    for (int row = 0; row < 8; row++) rows[cell / GLYPHS_PER_ROW * 8 + row][cell % GLYPHS_PER_ROW] = shown(code, row);
  }
  return rows;
}

// Each cell shows its own glyph, the second half the right way round.
unsigned char own_glyph(int code, int row) { return glyph_row(code < 0x80 ? code : code - 0x80 + 64, row); }

// The stock fetch from the same set: the first half only, inverted for
// codes with bit 7.
unsigned char first_half_glyph(int code, int row) {
  const unsigned char pattern = glyph_row(code & 0x3F, row);
  return static_cast<unsigned char>(code & 0x80 ? ~pattern : pattern);
}

TEST_F(PicturePrograms, A128CharacterSetInLowRamShowsEveryGlyphWhereItBelongs) {
  for (const settings_t &s : {settings_t{56, 1, 1, 0}, settings_t{32, 1, 1, 1}, settings_t{16, 1, 1, 1}}) {
    SCOPED_TRACE(settings_name(s));
    run("chr128.bin", s, stored_charset());
    const picture_t got = picture("chr128_" + std::to_string(s.ramsize) + "k");
    const picture_t expected = picture_of(glyph_picture(own_glyph));
    EXPECT_TRUE(got == expected) << "first difference: " << first_difference(got, expected);
  }
}

// With the setting off, the character fetch reads the first half of the
// set at 56 KiB as before; without RAM at 8-16 KiB the set is never stored
// and the setting changes nothing.
TEST_F(PicturePrograms, WithoutTheSettingOrTheRamThe128CharacterProgramShowsTodaysPicture) {
  run("chr128.bin", {56, 1, 0, 0}, stored_charset());
  const picture_t off = picture("chr128_56k_off");
  const picture_t expected = picture_of(glyph_picture(first_half_glyph));
  EXPECT_TRUE(off == expected) << "first difference: " << first_difference(off, expected);

  for (const settings_t &s : {settings_t{16, 1, 1, 0}, settings_t{32, 1, 1, 0}}) {
    SCOPED_TRACE(settings_name(s));
    run("chr128.bin", s, stored_charset());
    const picture_t on = picture("chr128_" + std::to_string(s.ramsize) + "k_no_low_ram");
    run("chr128.bin", {s.ramsize, 1, 0, 0}, stored_charset());
    EXPECT_TRUE(on == picture("chr128_" + std::to_string(s.ramsize) + "k_off"));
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
    const int result_at = run("mirror_copy.bin", c.settings, {});
    EXPECT_EQ(mem_peek(result_at), c.result);
  }
}

}  // namespace
