// The screen reader on pictures drawn from a known character set.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "machine/common.h"
#include "machine/screen.h"
#include "machine/z80.h"
#include "support/start_state.h"

namespace {

constexpr int CHARSET_ZX81 = 0x1E00;

// A character set where code c has pattern rows c+1, c+2, ... (all
// distinct, none all-paper except code 0, which is the space).
class ScreenReader : public ::testing::Test {
 protected:
  void SetUp() override {
    vemix_test::start_state();
    saved_zx80_ = zx80;
    std::memcpy(saved_mem_, mem, sizeof saved_mem_);
    std::memcpy(saved_memptr_, memptr, sizeof saved_memptr_);
    vemix_test::set_model(0);
    for (int p = 0; p < PAGE_COUNT; p++) memptr[p] = mem + p * PAGE_SIZE;
    for (int c = 0; c < 64; c++) {
      for (int k = 0; k < 8; k++) mem[CHARSET_ZX81 + c * 8 + k] = c ? static_cast<unsigned char>(c * 3 + k * 64 + 1) : 0;
    }
    std::memset(picture_, 0, sizeof picture_);
  }
  void TearDown() override {
    vemix_test::set_model(saved_zx80_);
    std::memcpy(mem, saved_mem_, sizeof saved_mem_);
    std::memcpy(memptr, saved_memptr_, sizeof saved_memptr_);
  }
  void draw(int line, int byte, int row, int col, int code) {
    for (int k = 0; k < 8; k++) {
      unsigned char bits = mem[CHARSET_ZX81 + (code & 0x3F) * 8 + k];
      if (code & 0x80) bits = static_cast<unsigned char>(~bits);
      picture_[(line + row * 8 + k) * SCRNBMP_LINE_BYTES + byte + col] = bits;
    }
  }
  // Fills every cell of a grid placed at (line, byte) with spaces, inverse
  // spaces at the corners so the grid's extent is fixed.
  void corners(int line, int byte) {
    draw(line, byte, 0, 0, 0x80);
    draw(line, byte, 23, 31, 0x80);
  }

  unsigned char picture_[SCRNBMP_SIZE];

 private:
  int saved_zx80_ = 0;
  unsigned char saved_mem_[MEM_SIZE];
  unsigned char *saved_memptr_[PAGE_COUNT];
};

TEST_F(ScreenReader, FindsTheGridWhereverThePictureHasIt) {
  struct {
    int line, byte;
  } const places[] = {{SCREEN_ZX81_LINE, SCREEN_ZX81_BYTE}, {0, 0}, {110, 16}, {61, 13}};
  for (const auto &at : places) {
    SCOPED_TRACE(std::to_string(at.line) + "," + std::to_string(at.byte));
    std::memset(picture_, 0, sizeof picture_);
    corners(at.line, at.byte);
    draw(at.line, at.byte, 5, 7, 45);  // H
    draw(at.line, at.byte, 5, 8, 46);  // I
    screen_grid_t grid;
    ASSERT_EQ(screen_read(picture_, &grid), 0);
    EXPECT_EQ(grid.line, at.line);
    EXPECT_EQ(grid.byte, at.byte);
    EXPECT_EQ(grid.codes[5][7], 45);
    EXPECT_EQ(grid.codes[23][31], 0x80);
    EXPECT_EQ(screen_row_text(grid, 5, 0).substr(6, 4), " HI ");
  }
}

TEST_F(ScreenReader, AmbiguousGridsFallBackToTheUsualPlace) {
  draw(SCREEN_ZX81_LINE, SCREEN_ZX81_BYTE, 23, 0, 0xB0);  // only the cursor
  screen_grid_t grid;
  ASSERT_EQ(screen_read(picture_, &grid), 0);
  EXPECT_EQ(grid.line, SCREEN_ZX81_LINE);
  EXPECT_EQ(grid.byte, SCREEN_ZX81_BYTE);
  EXPECT_EQ(screen_row_text(grid, 23, 0).substr(0, 2), "k ");
}

// A cell that is no character does not push the grid elsewhere.
TEST_F(ScreenReader, UnknownPatternsAreReported) {
  corners(SCREEN_ZX81_LINE, SCREEN_ZX81_BYTE);
  picture_[(SCREEN_ZX81_LINE + 8 * 3 + 2) * SCRNBMP_LINE_BYTES + SCREEN_ZX81_BYTE + 4] = 0x5A;  // no character
  screen_grid_t grid;
  EXPECT_EQ(screen_read(picture_, &grid), 1);
  EXPECT_EQ(grid.codes[3][4], SCREEN_NO_CHARACTER);
  EXPECT_EQ(screen_row_text(grid, 3, 0).substr(4, 1), "?");
}

TEST(ScreenText, CellsOfBothModels) {
  struct {
    int code;
    int is_zx80;
    const char *text;
  } const cases[] = {
      {0x00, 0, " "},  {0x80, 0, "█"},  {0x26, 0, "A"},  {0xA6, 0, "a"},  {0x3F, 1, "Z"}, {0x1C, 0, "0"},
      {0x9C, 0, "0"},  {0x0B, 0, "\""}, {0x01, 1, "\""}, {0x0C, 0, "£"},  {0x12, 0, ">"}, {0x12, 1, "-"},
      {0x15, 0, "+"},  {0x13, 1, "+"},  {0x1B, 0, "."},  {0x01, 0, "▘"},  {0x81, 0, "▟"}, {0x03, 1, "▄"},
      {0x08, 0, "▒"},  {0x09, 1, "▒"},  {0x40, 0, "?"},  {-1, 0, "?"},    {0xFF, 0, "?"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(screen_cell_text(c.code, c.is_zx80), c.text) << std::hex << c.code << " zx80=" << c.is_zx80;
  }
}

}  // namespace
