// The screen reader: turns a completed picture (the layout of scrnbmp) back
// into the 24 x 32 character grid the machine displayed, using the
// character patterns of the ROM in mem.
//
// Character cells are byte aligned (every display fetch writes one whole
// byte), so a cell is 8 consecutive lines of one byte column. The grid is
// located by trying every top-left line and byte: the alignment with the
// most cells that are characters other than the space wins, then the one
// with the fewest cells that are no character, then the one nearest the
// usual position of the model's text area (SCREEN_ZX81_LINE/BYTE,
// SCREEN_ZX80_...). A picture with little on it can leave the alignment
// open (text shifted by whole cells reads the same); the usual position is
// then taken, and rows or columns may read shifted from where the ROM put
// them when a program draws its picture elsewhere.
//
// Text form of a cell (one character per cell, UTF-8):
// - letters, digits and punctuation as themselves ("£" for the pound sign);
// - inverse-video letters in lower case (the K cursor reads "k");
// - other inverse characters as their normal form (the raw codes tell them
//   apart); the block graphics by their Unicode block elements, the grey
//   chequers as "▒", inverse space as "█";
// - "?" for a cell that matches no pattern.
#pragma once

#include <string>

constexpr int SCREEN_ROWS = 24;
constexpr int SCREEN_COLUMNS = 32;
constexpr int SCREEN_NO_CHARACTER = -1;

// The usual top-left of the text area in scrnbmp, as the booted ROMs draw
// it: ZX81 lines 55-246, bytes 6-37 (in FAST mode as in SLOW: the
// interrupt that makes each text line sets the line's phase); ZX80 lines
// 55-246, bytes 8-39.
constexpr int SCREEN_ZX81_LINE = 55;
constexpr int SCREEN_ZX81_BYTE = 6;
constexpr int SCREEN_ZX80_LINE = 55;
constexpr int SCREEN_ZX80_BYTE = 8;

struct screen_grid_t {
  int located;  // 1 when every cell matched a character at (line, byte)
  int line;     // top line of the grid in the picture
  int byte;     // leftmost byte column of the grid
  // Character codes 0-63, inverse 128-191, or SCREEN_NO_CHARACTER.
  int codes[SCREEN_ROWS][SCREEN_COLUMNS];
};

// Reads picture (SCRNBMP_LINES x SCRNBMP_LINE_BYTES bytes) with the
// character set of the model in zx80 from mem. Returns 0 when every cell of
// the chosen grid is a character, 1 when some are not (those cells are
// SCREEN_NO_CHARACTER).
int screen_read(const unsigned char *picture, screen_grid_t *grid);

// How a character code (0-63; bit 7, inverse video, is ignored) is drawn:
// a glyph with its text, a block graphic by its quadrants (bit 0 top left,
// 1 top right, 2 bottom left, 3 bottom right), or one of the grey
// chequers, whole or in the top or bottom half.
constexpr int SCREEN_FORM_GLYPH = -1;
constexpr int SCREEN_FORM_CHEQUER = 16;
constexpr int SCREEN_FORM_CHEQUER_TOP = 17;
constexpr int SCREEN_FORM_CHEQUER_BOTTOM = 18;
struct screen_form_t {
  int quadrants;  // SCREEN_FORM_GLYPH, 0-15, or a SCREEN_FORM_CHEQUER*
  const char *glyph;
};
const screen_form_t &screen_character_form(int code, int is_zx80);
// The Unicode block element of a set of quadrants (0 a space, 15 a block).
const char *screen_quadrant_glyph(int quadrants);

// One cell or one row in the text form above, for the given model.
std::string screen_cell_text(int code, int is_zx80);
std::string screen_row_text(const screen_grid_t &grid, int row, int is_zx80);
