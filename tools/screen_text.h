// Reads the text a ZX81 shows in a picture of its screen: the picture is cut
// into 8x8 cells (each emulated pixel a scale x scale block) and every cell
// is compared with the ROM's character patterns, plain and inverse. The cell
// grid's position is found by trying every offset and keeping the one where
// most cells match a character. Used by tests and by tools/screen-decode.
#pragma once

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

// ink(x, y): whether the picture pixel is dark. Returns one string per cell
// row (trailing blanks removed); cells matching no pattern read as '~'.
inline std::vector<std::string> decode(const std::function<bool(int, int)> &ink, int width, int height, int scale,
                                       const unsigned char *charset) {
  const int cell = 8 * scale;
  auto read_cell = [&](int x0, int y0) -> int {
    unsigned char rows[8];
    for (int r = 0; r < 8; r++) {
      rows[r] = 0;
      for (int c = 0; c < 8; c++)
        if (ink(x0 + c * scale + scale / 2, y0 + r * scale + scale / 2)) rows[r] |= 0x80 >> c;
    }
    for (int code = 0; code < CHARSET_PATTERNS; code++) {
      bool plain = true, inverse = true;
      for (int r = 0; r < 8; r++) {
        plain = plain && rows[r] == charset[code * 8 + r];
        inverse = inverse && rows[r] == (unsigned char)~charset[code * 8 + r];
      }
      if (plain || inverse) return code;
    }
    return -1;
  };
  int best_x = 0, best_y = 0, best = -1;
  for (int oy = 0; oy < cell; oy++)
    for (int ox = 0; ox < cell; ox++) {
      int found = 0;
      for (int y = oy; y + cell <= height; y += cell)
        for (int x = ox; x + cell <= width; x += cell) {
          int code = read_cell(x, y);
          // Blank cells and block graphics (codes 1 ... 10, which any edge
          // between ink and paper resembles) say nothing about the grid.
          found += code > 10;
        }
      if (found > best) best = found, best_x = ox, best_y = oy;
    }
  std::vector<std::string> lines;
  for (int y = best_y; y + cell <= height; y += cell) {
    std::string line;
    for (int x = best_x; x + cell <= width; x += cell) {
      int code = read_cell(x, y);
      line += code < 0 ? '~' : zx81_ascii(code);
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '~')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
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
