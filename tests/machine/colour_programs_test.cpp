// The Chroma 81 and the QS Character Board under programs built as real
// ones use them (tests/machine/programs/chroma_*.asm, qs_characters.asm):
// the ROM's text in attribute-file and character-code mode, pseudo hi-res
// with an attribute for every byte of every line, WRX with attributes per
// character cell, detection through the port, and the board's characters.
// Every colour is checked in the RGB picture that vemix-run's P6 holds,
// against what each program writes by its own published rule.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/front_end.h"
#include "base/roms.h"
#include "engine/headless.h"
#include "engine/sdl_start_up.h"
#include "files/program_files.h"
#include "machine/chroma.h"
#include "machine/common.h"
#include "machine/screen.h"
#include "machine/z80.h"
#include "support/picture_programs.h"
#include "support/roms.h"
#include "support/start_state.h"

namespace {

// Frames to load and start a program: enough for the slowest to fill its
// attributes in SLOW mode.
constexpr int LOAD_FRAMES = 100;
constexpr int SHOW_FRAMES = 5;
// Where the ROM's text and the drivers' pictures stand in the frame bitmap.
constexpr int TEXT_LINE = SCREEN_ZX81_LINE;
constexpr int TEXT_BYTE = SCREEN_ZX81_BYTE;

struct rgb_t {
  unsigned char r, g, b;
  bool operator==(const rgb_t &o) const { return r == o.r && g == o.g && b == o.b; }
};

// The palette as the interface's designer describes it: blue 1, red 2,
// green 4, bright 8; a normal gun 0xC0, a bright one 0xFF.
rgb_t palette(int index) {
  const unsigned char level = (index & 8) ? 0xFF : 0xC0;
  return {static_cast<unsigned char>((index & 2) ? level : 0), static_cast<unsigned char>((index & 4) ? level : 0),
          static_cast<unsigned char>((index & 1) ? level : 0)};
}

std::string describe(const rgb_t &c) {
  char text[32];
  std::snprintf(text, sizeof text, "(%u,%u,%u)", c.r, c.g, c.b);
  return text;
}

// The programs' attribute rule: ink from one count, paper a step of 1 to
// 8 further on, so never the ink's index.
unsigned char attribute_of(int ink_count, int step) {
  const int ink = ink_count & 15;
  const int paper = (ink + 1 + (step & 7)) & 15;
  return static_cast<unsigned char>(paper << 4 | ink);
}

// The character of the full display file's cell (row, column).
unsigned char cell_code(int row, int column) {
  return static_cast<unsigned char>(((32 * row + column) & 0x3F) | ((row & 1) << 7));
}

// The ROM's pattern (the image as read, not the machine's patched copy).
unsigned char rom_byte(int address) { return zx81rom.data[address & 0x1FFF]; }
unsigned char text_pattern(unsigned char code, int line) {
  const unsigned char pattern = rom_byte(0x1E00 + (code & 0x3F) * 8 + line);
  return (code & 0x80) ? static_cast<unsigned char>(~pattern) : pattern;
}

class ColourPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    vemix_test::start_state();
    saved_settings_ = machine_settings;
    saved_rom_ = zx81rom;
    headless_enable();
    machine_settings.ramsize = 16;
    machine_settings.wrx = 1;
    machine_settings.chroma = 1;
  }
  void TearDown() override {
    headless_disable();
    machine_settings = saved_settings_;
    zx81rom = saved_rom_;
    com_line_set_filename("");
  }

  static bool load(const char *name) { return vemix_test::display_driver_load(name, LOAD_FRAMES); }

  // The picture after the program ran on, as RGB, with a copy in the build
  // tree (P6) for a person to look at.
  static std::vector<unsigned char> shown(const std::string &name) {
    headless_continue_frames(SHOW_FRAMES);
    std::vector<unsigned char> rgb(CHROMA_PICTURE_RGB_SIZE);
    chroma_picture_rgb(rgb.data());
    const std::string path = std::string(VEMIX_BINARY_DIR) + "/tests/machine/" + name + ".ppm";
    if (std::FILE *fp = std::fopen(path.c_str(), "wb")) {
      std::fprintf(fp, "P6\n%d %d\n255\n", CHROMA_PICTURE_WIDTH, PICTURE_WINDOW_LINES);
      std::fwrite(rgb.data(), 1, rgb.size(), fp);
      std::fclose(fp);
    }
    return rgb;
  }

  // The colour of the pixel at bit (7 = leftmost) of byte of line of the
  // frame bitmap.
  static rgb_t pixel(const std::vector<unsigned char> &rgb, int line, int byte, int bit) {
    const int x = (byte - PICTURE_WINDOW_FIRST_BYTE) * 8 + (7 - bit);
    const int y = line - PICTURE_WINDOW_FIRST_LINE;
    const unsigned char *p = &rgb[(y * CHROMA_PICTURE_WIDTH + x) * 3];
    return {p[0], p[1], p[2]};
  }

  // Every pixel of one byte: ink where the pattern is set, paper elsewhere.
  // Returns the number of pixels that differ (with the first reported).
  static int check_byte(const std::vector<unsigned char> &rgb, int line, int byte, unsigned char pattern,
                        unsigned char attribute, const std::string &where) {
    int wrong = 0;
    for (int bit = 7; bit >= 0; bit--) {
      const rgb_t want = palette((pattern >> bit & 1) ? attribute & 15 : attribute >> 4);
      const rgb_t got = pixel(rgb, line, byte, bit);
      if (!(got == want)) {
        if (!wrong)
          ADD_FAILURE() << where << " bit " << bit << ": " << describe(got) << ", expected " << describe(want);
        wrong++;
      }
    }
    return wrong;
  }

  static void check_border(const std::vector<unsigned char> &rgb, int border) {
    for (auto [line, byte] : {std::pair{PICTURE_WINDOW_FIRST_LINE, 1}, std::pair{TEXT_LINE + 100, 2},
                              std::pair{PICTURE_WINDOW_FIRST_LINE + PICTURE_WINDOW_LINES - 1, 40}})
      EXPECT_EQ(describe(pixel(rgb, line, byte, 0)), describe(palette(border))) << "border at line " << line;
  }

 private:
  machine_settings_t saved_settings_;
  zx81rom_t saved_rom_;
};

// The ROM's text in both modes: each character, inverse ones too, in the
// ink and paper of its attribute; the border in the port's colour.
// - attribute file: the attribute at the cell's display-file address +
//   0x8000, display-file byte n of the program's rule;
// - character code: every pixel line of every character its own entry of
//   the table at 0xC000, the entry of index k's line n of the program's rule.
struct text_case_t {
  const char *program;
  int border;
  unsigned char (*attribute)(int row, int column, int line, unsigned char code);
};
unsigned char attribute_file_entry(int row, int column, int, unsigned char) {
  const int n = 33 * row + column;
  return attribute_of(n, n >> 4);
}
unsigned char character_code_entry(int, int, int line, unsigned char code) {
  const int index = (code & 0x3F) | ((code & 0x80) >> 1);
  return attribute_of(index + line, index);
}

TEST_F(ColourPrograms, TheTextInBothModesTakesItsAttributesCellByCellAndLineByLine) {
  VEMIX_INSTALL_ZX81_ROM();
  const text_case_t cases[] = {{"chroma_attributes", 2, attribute_file_entry}, {"chroma_codes", 5, character_code_entry}};
  for (const text_case_t &c : cases) {
    SCOPED_TRACE(c.program);
    ASSERT_TRUE(load((std::string(c.program) + ".p").c_str())) << c.program << ".p is missing (is pasmo installed?)";
    const std::vector<unsigned char> rgb = shown(c.program);
    ASSERT_EQ(picture_colour, 1);
    int wrong = 0;
    for (int row = 0; row < SCREEN_ROWS; row++) {
      for (int column = 0; column < SCREEN_COLUMNS; column++) {
        const unsigned char code = cell_code(row, column);
        for (int k = 0; k < 8; k++)
          wrong += check_byte(rgb, TEXT_LINE + 8 * row + k, TEXT_BYTE + column, text_pattern(code, k),
                              c.attribute(row, column, k, code),
                              "cell " + std::to_string(row) + "," + std::to_string(column) + " line " + std::to_string(k));
      }
    }
    EXPECT_EQ(wrong, 0);
    check_border(rgb, c.border);
  }
}

// The attribute file is where the program wrote it: the display file's
// addresses + 0x8000, in the colour RAM.
TEST_F(ColourPrograms, TheAttributeFileLiesAtTheDisplayFilesFetchAddresses) {
  VEMIX_INSTALL_ZX81_ROM();
  ASSERT_TRUE(load("chroma_attributes.p")) << "chroma_attributes.p is missing (is pasmo installed?)";
  const int d_file = mem_peek(0x400C) | mem_peek(0x400D) << 8;
  for (int n = 0; n < 24 * 33; n++) ASSERT_EQ(mem_peek((d_file + 1 + n) | 0x8000), attribute_of(n, n >> 4)) << n;
  EXPECT_EQ(mem_peek(d_file + 1), cell_code(0, 0)) << "the display file itself is apart";
}

// Pseudo hi-res: one attribute for each byte of each of the 192 lines,
// from the hi-res display file's fetch addresses.
TEST_F(ColourPrograms, PseudoHiresHasAnAttributeForEveryByteOfEveryLine) {
  VEMIX_INSTALL_ZX81_ROM();
  ASSERT_TRUE(load("chroma_pseudo_hires.p")) << "chroma_pseudo_hires.p is missing (is pasmo installed?)";
  const std::vector<unsigned char> rgb = shown("chroma_pseudo_hires");
  ASSERT_EQ(picture_colour, 1);
  int wrong = 0;
  for (int n = 0; n < 192; n++) {
    for (int x = 0; x < 32; x++) {
      const unsigned char code = static_cast<unsigned char>(((5 * n + x) & 0x3F) | ((n & 2) << 6));
      const unsigned char pattern = rom_byte((0x10 + 2 * (n & 7)) * 256 + (code & 0x3F) * 8);
      wrong += check_byte(rgb, TEXT_LINE + n, TEXT_BYTE + x,
                          (code & 0x80) ? static_cast<unsigned char>(~pattern) : pattern, attribute_of(n + x, n),
                          "line " + std::to_string(n) + " byte " + std::to_string(x));
    }
  }
  EXPECT_EQ(wrong, 0);
  check_border(rgb, 7);
}

// WRX: the pixels from the refresh address, the colours from the address
// of the NOP fetched, so 32 x 24 cells of colour over the bitmap.
TEST_F(ColourPrograms, WrxTakesItsColoursPerCharacterCell) {
  VEMIX_INSTALL_ZX81_ROM();
  ASSERT_TRUE(load("chroma_wrx.p")) << "chroma_wrx.p is missing (is pasmo installed?)";
  const int data = vemix_test::display_driver_word(0);
  auto bitmap = [](int n, int x) { return static_cast<unsigned char>((n * 7 + x * 13) ^ (x << 3)); };
  for (int n = 0; n < 192; n++)
    for (int x = 0; x < 32; x++) vemix_test::picture_program_poke(data + 32 * n + x, bitmap(n, x));
  const std::vector<unsigned char> rgb = shown("chroma_wrx");
  ASSERT_EQ(picture_colour, 1);
  int wrong = 0;
  for (int n = 0; n < 192; n++)
    for (int x = 0; x < 32; x++)
      wrong += check_byte(rgb, TEXT_LINE + n, TEXT_BYTE + x, bitmap(n, x), attribute_of(n / 8 + x, n / 8),
                          "line " + std::to_string(n) + " byte " + std::to_string(x));
  EXPECT_EQ(wrong, 0);
  check_border(rgb, 7);
}

// Detection: the read of 0x7FEF shows the interface exactly when it is
// fitted: the setting on, on a ZX81 of 16 KiB or less.
TEST_F(ColourPrograms, DetectionSeesTheInterfaceExactlyWhenItIsFitted) {
  VEMIX_INSTALL_ZX81_ROM();
  const struct {
    int chroma, ramsize;
    const char *shows;
  } cases[] = {{1, 16, "C"}, {0, 16, "N"}, {1, 32, "N"}, {1, 4, "C"}};
  for (const auto &c : cases) {
    machine_settings.chroma = c.chroma;
    machine_settings.ramsize = c.ramsize;
    ASSERT_TRUE(load("chroma_detect.p")) << "chroma_detect.p is missing (is pasmo installed?)";
    headless_continue_frames(SHOW_FRAMES);
    screen_grid_t grid;
    screen_read(scrnbmp, &grid);
    EXPECT_EQ(screen_cell_text(grid.codes[0][0], 0), c.shows) << "setting " << c.chroma << ", " << c.ramsize << " KiB";
  }
}

// Colour off: the picture is the monochrome one, black on white.
TEST_F(ColourPrograms, WithTheSettingOffThePictureIsBlackAndWhite) {
  VEMIX_INSTALL_ZX81_ROM();
  machine_settings.chroma = 0;
  ASSERT_TRUE(load("chroma_detect.p")) << "chroma_detect.p is missing (is pasmo installed?)";
  const std::vector<unsigned char> rgb = shown("chroma_off");
  EXPECT_EQ(picture_colour, 0);
  int wrong = 0;
  for (int row = 0; row < SCREEN_ROWS; row++)
    for (int column = 0; column < SCREEN_COLUMNS; column++)
      for (int k = 0; k < 8; k++)
        wrong += check_byte(rgb, TEXT_LINE + 8 * row + k, TEXT_BYTE + column,
                            text_pattern(row || column ? cell_code(row, column) : 0x33, k), 0xF0,
                            "cell " + std::to_string(row) + "," + std::to_string(column));
  EXPECT_EQ(wrong, 0);
  check_border(rgb, 15);
}

// The QS Character Board: the 128 characters the program defines show
// with the switch on (inverse ones stored inverted, shown as defined); the
// ROM's show with it off.
TEST_F(ColourPrograms, TheQsBoardShowsItsCharactersWithItsSwitchOn) {
  VEMIX_INSTALL_ZX81_ROM();
  machine_settings.chroma = 0;
  for (int board : {1, 0}) {
    SCOPED_TRACE(board ? "switch on" : "switch off");
    machine_settings.qsudg = board;
    ASSERT_TRUE(load("qs_characters.p")) << "qs_characters.p is missing (is pasmo installed?)";
    shown(board ? "qs_characters" : "qs_characters_off");
    int wrong = 0;
    for (int row = 0; row < SCREEN_ROWS; row++) {
      for (int column = 0; column < SCREEN_COLUMNS; column++) {
        const unsigned char code = cell_code(row, column);
        const int index = (code & 0x3F) | ((code & 0x80) >> 1);
        for (int k = 0; k < 8; k++) {
          const unsigned char want = board ? static_cast<unsigned char>(index ^ (0x11 << (k & 3))) : text_pattern(code, k);
          const unsigned char got = scrnbmp[(TEXT_LINE + 8 * row + k) * SCRNBMP_LINE_BYTES + TEXT_BYTE + column];
          if (got != want && !wrong++)
            ADD_FAILURE() << "code " << int(code) << " line " << k << ": " << int(got) << ", expected " << int(want);
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
