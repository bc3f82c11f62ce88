// Reads the text in a picture of the screen: the picture is cut into 8x8
// cells (each emulated pixel a scale x scale block) and every cell is
// compared with a set of glyphs (the ROM's character patterns, or a font
// strip of the front end), plain and inverse. The cell
// grid's position is found by trying every offset and keeping the one where
// most cells match a character. Used by tests and by tools/screen-decode.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace screen_text {

constexpr int ZX81_CHARSET_ADDRESS = 0x1E00;  // 64 patterns of 8 bytes
constexpr int CHARSET_PATTERNS = 64;

// The printable form of a ZX81 character code 0 ... 63.
inline char zx81_ascii(int code) {
  static const char table[] = " ??????????\"#$:?()><=+-*/;,.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  return code >= 0 && code < CHARSET_PATTERNS ? table[code] : '?';
}

// A set of 8x8 glyphs to read cells with: the rows of each glyph (most
// significant bit leftmost) and the character it stands for. Glyphs whose
// character is not a letter or digit (blanks, block graphics, which any edge
// between ink and paper resembles) say nothing about where the grid lies.
struct glyph_t {
  unsigned char rows[8];
  char text;
  char inverse_text;  // the character an inverse cell of this glyph reads as
};

// The 64 characters of a ZX81 ROM's character set.
inline std::vector<glyph_t> zx81_glyphs(const unsigned char *charset) {
  std::vector<glyph_t> glyphs(CHARSET_PATTERNS);
  for (int code = 0; code < CHARSET_PATTERNS; code++) {
    for (int r = 0; r < 8; r++) glyphs[code].rows[r] = charset[code * 8 + r];
    glyphs[code].text = zx81_ascii(code);
    // Inverse characters read as their plain selves, but an inverse space
    // is a solid block.
    glyphs[code].inverse_text = code == 0 ? '#' : glyphs[code].text;
  }
  return glyphs;
}

// Reads a picture cut into 8x8 cells, with the grid at a given offset.
class cell_reader {
 public:
  // brackets: inverse runs are written in brackets ("[(..)]"), as the
  // reference listings write them, instead of as their characters alone.
  cell_reader(const std::function<bool(int, int)> &ink, int width, int height, int scale,
              const std::vector<glyph_t> &glyphs, bool brackets = false)
      : brackets_(brackets), width_(width), height_(height), scale_(scale), cell_(8 * scale), glyphs_(glyphs),
        dark_(static_cast<std::size_t>(width > 0 && height > 0 ? width * height : 0)) {
    // Every offset reads the same pixels: ask once per pixel.
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++) dark_[static_cast<std::size_t>(y) * width + x] = ink(x, y);
  }

  // The glyph of the cell at (x0, y0), plain or inverse (then *inverse is
  // set), or null.
  const glyph_t *cell(int x0, int y0, bool *inverse = nullptr) const {
    unsigned char rows[8];
    for (int r = 0; r < 8; r++) {
      rows[r] = 0;
      for (int c = 0; c < 8; c++)
        if (dark_[static_cast<std::size_t>(y0 + r * scale_ + scale_ / 2) * width_ + x0 + c * scale_ + scale_ / 2])
          rows[r] |= 0x80 >> c;
    }
    for (const glyph_t &glyph : glyphs_) {
      bool plain = true, inverse_match = true;
      for (int r = 0; r < 8; r++) {
        plain = plain && rows[r] == glyph.rows[r];
        inverse_match = inverse_match && rows[r] == (unsigned char)~glyph.rows[r];
      }
      if (plain || inverse_match) {
        if (inverse) *inverse = !plain;
        return &glyph;
      }
    }
    return nullptr;
  }

  // How many cells of the grid at this offset hold a letter or digit.
  int telling_cells(int ox, int oy) const {
    int found = 0;
    for (int y = oy; y + cell_ <= height_; y += cell_)
      for (int x = ox; x + cell_ <= width_; x += cell_) found += telling(cell(x, y));
    return found;
  }

  // One string per cell row; cells matching no glyph read as '~'. Trailing
  // blanks, unknown cells and solid blocks are removed: a solid block at
  // a row's end is the dark beyond the picture as often as a drawn block.
  std::vector<std::string> lines(int ox, int oy) const {
    std::vector<std::string> result;
    for (int y = oy; y + cell_ <= height_; y += cell_) {
      std::string line;
      bool in_brackets = false;
      for (int x = ox; x + cell_ <= width_; x += cell_) {
        bool inverse = false;
        const glyph_t *glyph = cell(x, y, &inverse);
        if (brackets_ && glyph && inverse != in_brackets) {
          line += inverse ? '[' : ']';
          in_brackets = inverse;
        }
        line += !glyph ? '~' : inverse && !brackets_ ? glyph->inverse_text : glyph->text;
      }
      if (in_brackets) line += ']';
      while (!line.empty() && (line.back() == ' ' || line.back() == '~' || line.back() == '#')) line.pop_back();
      result.push_back(line);
    }
    return result;
  }

  int cell_size() const { return cell_; }

 private:
  static bool telling(const glyph_t *glyph) {
    return glyph && ((glyph->text >= 'A' && glyph->text <= 'Z') || (glyph->text >= 'a' && glyph->text <= 'z') ||
                     (glyph->text >= '0' && glyph->text <= '9'));
  }

  bool brackets_;
  int width_, height_, scale_, cell_;
  const std::vector<glyph_t> &glyphs_;
  std::vector<unsigned char> dark_;
};

// ink(x, y): whether the picture pixel is dark. The text rows of the grid
// offset where most cells hold a letter or digit.
inline std::vector<std::string> decode_glyphs(const std::function<bool(int, int)> &ink, int width, int height,
                                              int scale, const std::vector<glyph_t> &glyphs) {
  const cell_reader reader(ink, width, height, scale, glyphs);
  int best_x = 0, best_y = 0, best = -1;
  for (int oy = 0; oy < reader.cell_size(); oy++)
    for (int ox = 0; ox < reader.cell_size(); ox++) {
      int found = reader.telling_cells(ox, oy);
      if (found > best) best = found, best_x = ox, best_y = oy;
    }
  return reader.lines(best_x, best_y);
}

// The text rows of every grid offset that shows a letter or digit, for
// pictures whose texts are not all on one grid (boxes drawn over the
// screen at their own positions).
inline std::vector<std::string> decode_all_offsets(const std::function<bool(int, int)> &ink, int width, int height,
                                                   int scale, const std::vector<glyph_t> &glyphs,
                                                   bool brackets = false) {
  const cell_reader reader(ink, width, height, scale, glyphs, brackets);
  std::vector<std::string> all;
  for (int oy = 0; oy < reader.cell_size(); oy++)
    for (int ox = 0; ox < reader.cell_size(); ox++) {
      if (reader.telling_cells(ox, oy) == 0) continue;
      for (const std::string &line : reader.lines(ox, oy))
        if (!line.empty()) all.push_back(line);
    }
  return all;
}

// The text of a picture of a ZX81 screen, read with the ROM's characters.
inline std::vector<std::string> decode(const std::function<bool(int, int)> &ink, int width, int height, int scale,
                                       const unsigned char *charset) {
  return decode_glyphs(ink, width, height, scale, zx81_glyphs(charset));
}

// Whether any decoded line, with its leading blanks and unknown cells
// removed, equals text.
inline bool has_line(const std::vector<std::string> &lines, const std::string &text) {
  for (const std::string &line : lines) {
    size_t start = line.find_first_not_of(" ~");
    if (start != std::string::npos && line.substr(start) == text) return true;
  }
  return false;
}

}  // namespace screen_text
