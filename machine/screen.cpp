/*
 * Reads text back out of a drawn picture by pattern matching. It hashes the patterns found in mem,
 * looks up the 8-line window at every line and byte column once, then scores each placement of the
 * grid on that table of codes and copies out the winner. The text functions work on the resulting
 * codes alone. Reading takes the model from zx80, while the text functions are told it by
 * argument, so both must name the same model for a grid to read correctly.
 */
#include "machine/screen.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "machine/common.h"
#include "machine/z80.h"

namespace {

// Offsets into mem. Each set is 64 * 8 = 512 bytes and ends with its ROM: 0x1E00 + 0x200 = 0x2000,
// 0x0E00 + 0x200 = 0x1000.
constexpr int CHARSET_ZX81 = 0x1E00;
constexpr int CHARSET_ZX80 = 0x0E00;
constexpr int CHARACTERS = 64;
constexpr int CELL_LINES = 8;
constexpr int GRID_LINES = SCREEN_ROWS * CELL_LINES;

constexpr int GLYPH = SCREEN_FORM_GLYPH;
constexpr int CHEQUER = SCREEN_FORM_CHEQUER;
constexpr int CHEQUER_TOP = SCREEN_FORM_CHEQUER_TOP;
constexpr int CHEQUER_BOTTOM = SCREEN_FORM_CHEQUER_BOTTOM;
using cell_form_t = screen_form_t;

// The printable characters shared by both models, codes 12-63.
#define VEMIX_SHARED_TAIL                                                                                     \
  {GLYPH, "£"}, {GLYPH, "$"}, {GLYPH, ":"}, {GLYPH, "?"}, {GLYPH, "("}, {GLYPH, ")"}
#define VEMIX_DIGITS_AND_LETTERS                                                                              \
  {GLYPH, "0"}, {GLYPH, "1"}, {GLYPH, "2"}, {GLYPH, "3"}, {GLYPH, "4"}, {GLYPH, "5"}, {GLYPH, "6"},          \
      {GLYPH, "7"}, {GLYPH, "8"}, {GLYPH, "9"}, {GLYPH, "A"}, {GLYPH, "B"}, {GLYPH, "C"}, {GLYPH, "D"},      \
      {GLYPH, "E"}, {GLYPH, "F"}, {GLYPH, "G"}, {GLYPH, "H"}, {GLYPH, "I"}, {GLYPH, "J"}, {GLYPH, "K"},      \
      {GLYPH, "L"}, {GLYPH, "M"}, {GLYPH, "N"}, {GLYPH, "O"}, {GLYPH, "P"}, {GLYPH, "Q"}, {GLYPH, "R"},      \
      {GLYPH, "S"}, {GLYPH, "T"}, {GLYPH, "U"}, {GLYPH, "V"}, {GLYPH, "W"}, {GLYPH, "X"}, {GLYPH, "Y"},      \
      {GLYPH, "Z"}

// Indexed by character code, so the order of entries is the mapping. Graphics and chequers have a
// null glyph: test quadrants before using it.
constexpr cell_form_t ZX81_FORMS[CHARACTERS] = {
    {0, nullptr}, {1, nullptr}, {2, nullptr}, {3, nullptr}, {4, nullptr}, {5, nullptr}, {6, nullptr},
    {7, nullptr}, {CHEQUER, nullptr}, {CHEQUER_BOTTOM, nullptr}, {CHEQUER_TOP, nullptr}, {GLYPH, "\""},
    VEMIX_SHARED_TAIL,
    {GLYPH, ">"}, {GLYPH, "<"}, {GLYPH, "="}, {GLYPH, "+"}, {GLYPH, "-"}, {GLYPH, "*"}, {GLYPH, "/"},
    {GLYPH, ";"}, {GLYPH, ","}, {GLYPH, "."},
    VEMIX_DIGITS_AND_LETTERS,
};

// The block graphics are numbered differently here: the left half (quadrants 5) is code 2, where
// the ZX81 table has it at code 5.
constexpr cell_form_t ZX80_FORMS[CHARACTERS] = {
    {0, nullptr}, {GLYPH, "\""}, {5, nullptr}, {12, nullptr}, {1, nullptr}, {2, nullptr}, {4, nullptr},
    {8, nullptr}, {6, nullptr}, {CHEQUER, nullptr}, {CHEQUER_BOTTOM, nullptr}, {CHEQUER_TOP, nullptr},
    VEMIX_SHARED_TAIL,
    {GLYPH, "-"}, {GLYPH, "+"}, {GLYPH, "*"}, {GLYPH, "/"}, {GLYPH, "="}, {GLYPH, ">"}, {GLYPH, "<"},
    {GLYPH, ";"}, {GLYPH, ","}, {GLYPH, "."},
    VEMIX_DIGITS_AND_LETTERS,
};
#undef VEMIX_SHARED_TAIL
#undef VEMIX_DIGITS_AND_LETTERS

constexpr const char *QUADRANT_GLYPHS[16] = {" ", "▘", "▝", "▀", "▖", "▌", "▞", "▛",
                                             "▗", "▚", "▐", "▜", "▄", "▙", "▟", "█"};

// The 128 cell patterns (64 characters, normal and inverse) as 8-byte
// keys; the first code with a pattern wins.
std::unordered_map<std::uint64_t, int> pattern_codes(void) {
  const unsigned char *set = mem + (zx80 ? CHARSET_ZX80 : CHARSET_ZX81);
  std::unordered_map<std::uint64_t, int> codes;
  codes.reserve(2 * CHARACTERS);
  // The normal set goes in first, so a pattern that occurs in both sets reads as the normal
  // character.
  for (int inverse = 0; inverse <= 1; inverse++) {
    for (int c = 0; c < CHARACTERS; c++) {
      std::uint64_t key = 0;
      for (int k = 0; k < CELL_LINES; k++) {
        const unsigned char row = inverse ? static_cast<unsigned char>(~set[c * 8 + k]) : set[c * 8 + k];
        // The top row ends up in the highest byte. cell_key must pack its rows in the same order
        // or nothing matches.
        key = key << 8 | row;
      }
      codes.emplace(key, c | (inverse ? 0x80 : 0));
    }
  }
  return codes;
}

// The caller keeps line at or below SCRNBMP_LINES - CELL_LINES, as nothing here checks the bounds.
std::uint64_t cell_key(const unsigned char *picture, int line, int byte) {
  std::uint64_t key = 0;
  for (int k = 0; k < CELL_LINES; k++) key = key << 8 | picture[(line + k) * SCRNBMP_LINE_BYTES + byte];
  return key;
}

bool picture_is_blank(const unsigned char *picture) {
  for (int n = 0; n < SCRNBMP_SIZE; n++) {
    if (picture[n]) return false;
  }
  return true;
}

void fill_grid(screen_grid_t *grid, int line, int byte, const std::vector<int> &code_at) {
  grid->line = line;
  grid->byte = byte;
  for (int r = 0; r < SCREEN_ROWS; r++) {
    for (int c = 0; c < SCREEN_COLUMNS; c++) grid->codes[r][c] = code_at[(line + r * CELL_LINES) * SCRNBMP_LINE_BYTES + byte + c];
  }
}

}  // namespace

int screen_read(const unsigned char *picture, screen_grid_t *grid) {
  const int usual_line = zx80 ? SCREEN_ZX80_LINE : SCREEN_ZX81_LINE;
  const int usual_byte = zx80 ? SCREEN_ZX80_BYTE : SCREEN_ZX81_BYTE;
  grid->line = usual_line;
  grid->byte = usual_byte;
  if (picture_is_blank(picture)) {
    grid->located = 1;
    for (auto &row : grid->codes) {
      for (int &code : row) code = 0;
    }
    return 0;
  }

  // The character under every possible cell position, computed once.
  const std::unordered_map<std::uint64_t, int> codes = pattern_codes();
  // The last cell top that still has 8 lines below it is 294, which makes 295 tops.
  const int cell_tops = SCRNBMP_LINES - CELL_LINES + 1;
  std::vector<int> code_at(static_cast<std::size_t>(cell_tops) * SCRNBMP_LINE_BYTES, SCREEN_NO_CHARACTER);
  for (int line = 0; line < cell_tops; line++) {
    for (int byte = 0; byte < SCRNBMP_LINE_BYTES; byte++) {
      auto found = codes.find(cell_key(picture, line, byte));
      if (found != codes.end()) code_at[line * SCRNBMP_LINE_BYTES + byte] = found->second;
    }
  }

  // The most characters that are not spaces wins; then the fewest cells
  // that are no character; then the nearest to the usual place.
  int best_score = -1, best_unknown = 0, best_distance = 0, best_line = usual_line, best_byte = usual_byte;
  // There are 111 lines by 17 bytes to try, 768 cells each, which is why the codes are looked up
  // beforehand.
  for (int line = 0; line + GRID_LINES <= SCRNBMP_LINES; line++) {
    for (int byte = 0; byte + SCREEN_COLUMNS <= SCRNBMP_LINE_BYTES; byte++) {
      int score = 0, unknown = 0;
      for (int r = 0; r < SCREEN_ROWS; r++) {
        const int *row = &code_at[(line + r * CELL_LINES) * SCRNBMP_LINE_BYTES + byte];
        for (int c = 0; c < SCREEN_COLUMNS; c++) {
          // A space counts for neither side, but an inverse space (0x80) raises the score.
          if (row[c] == SCREEN_NO_CHARACTER) unknown++;
          else if (row[c] != 0) score++;
        }
      }
      // A byte column is 8 pixels wide, so one column off weighs as much as 8 lines off.
      const int distance = std::abs(line - usual_line) + CELL_LINES * std::abs(byte - usual_byte);
      // A score of 40 with 3 unknown cells beats 39 with none. Starting best_score at -1 makes the
      // first placement win, and on a full tie the earlier one stays.
      const bool better = score != best_score     ? score > best_score
                          : unknown != best_unknown ? unknown < best_unknown
                                                    : distance < best_distance;
      if (better) {
        best_score = score;
        best_unknown = unknown;
        best_distance = distance;
        best_line = line;
        best_byte = byte;
      }
    }
  }
  // The grid is filled even when it is not fully matched, so the codes can be used after a return
  // of 1.
  grid->located = best_unknown == 0;
  fill_grid(grid, best_line, best_byte, code_at);
  return grid->located ? 0 : 1;
}

// The mask also maps SCREEN_NO_CHARACTER to code 63, the letter Z, so test for that value before
// calling.
const screen_form_t &screen_character_form(int code, int is_zx80) {
  return (is_zx80 ? ZX80_FORMS : ZX81_FORMS)[code & 0x3F];
}

const char *screen_quadrant_glyph(int quadrants) { return QUADRANT_GLYPHS[quadrants & 15]; }

std::string screen_cell_text(int code, int is_zx80) {
  // Turns away -1 and the codes with bit 6 set, leaving 0-63 and 128-191.
  if (code < 0 || (code & 0x40) || code > 0xBF) return "?";
  const bool inverse = (code & 0x80) != 0;
  const cell_form_t &form = (is_zx80 ? ZX80_FORMS : ZX81_FORMS)[code & 0x3F];
  if (form.quadrants >= CHEQUER) return "▒";
  // Inverting swaps ink and paper in all four quadrants: ZX81 code 0x85 gives 5 ^ 15 = 10, the
  // right half. Both returns must come before form.glyph is read, which is null for these forms.
  if (form.quadrants != GLYPH) return QUADRANT_GLYPHS[inverse ? form.quadrants ^ 15 : form.quadrants];
  std::string text = form.glyph;
  // The size test passes over the pound sign, which takes two bytes in UTF-8. Code 0xA6, inverse
  // A, becomes "a".
  if (inverse && text.size() == 1 && std::isupper(static_cast<unsigned char>(text[0]))) {
    text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  }
  return text;
}

// A row outside the grid gives an empty string. Otherwise there are 32 characters, trailing spaces
// included, but possibly more bytes, since block elements take three each.
std::string screen_row_text(const screen_grid_t &grid, int row, int is_zx80) {
  std::string text;
  if (row < 0 || row >= SCREEN_ROWS) return text;
  for (int c = 0; c < SCREEN_COLUMNS; c++) text += screen_cell_text(grid.codes[row][c], is_zx80);
  return text;
}
