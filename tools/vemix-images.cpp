// vemix-images: builds the BMP images of the data directory (three font
// strips, the control-bar icon strip and the two keyboard pictures) from the
// readable sources in assets/.
//
//   vemix-images ASSETS_DIR OUTPUT_DIR
//
// The sources are plain text (glyphs and icons drawn with characters, the
// keyboards as a table of legends); their formats are described at the top
// of each source file. The output is deterministic: the same sources always
// give byte-identical 24-bit BMP files. Any mistake in a source is reported
// with its file and line and makes the run fail, so a broken picture never
// reaches the data directory.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Colours the font loader expects: glyph pixels and the transparent rest.
constexpr uint32_t FONT_INK = 0xffffff;
// Besides filling the font strips, this exact value is what write_png compares pixels with through
// TRANSPARENT_KEY, so an icon palette entry of ff0080 comes out transparent in the PNG files.
constexpr uint32_t FONT_KEY = 0xff0080;
// Font strips hold the codes 32 ... 151 (the front end's frame glyphs end at
// 0x97), one 8 x 8 cell each.
constexpr int FONT_FIRST = 32;
constexpr int FONT_LAST = 151;
constexpr int CELL = 8;
constexpr int ICON_SIZE = 16;
constexpr int ICON_COUNT = 14;
// The program icon's sizes: the window's, and the desktop theme's.
constexpr int PROGRAM_ICON_WINDOW = 32;
// Each size has to be a multiple of ICON_SIZE, because main divides the two as integers to get the
// scale: 32, 64 and 128 give 2, 4 and 8, while 40 would give 2 and a 32-pixel picture.
constexpr int PROGRAM_ICON_DESKTOP[] = {32, 64, 128};
// Pixels of this colour are transparent: the colour key of the font strips
// and of the window icon, and alpha 0 in a PNG.
constexpr uint32_t TRANSPARENT_KEY = FONT_KEY;
constexpr int KEY_ROWS = 4;
constexpr int KEY_COLUMNS = 10;
// Rows of every legend glyph. The line positions inside a key and the gap checked between key rows
// are computed from it.
constexpr int LEGEND_HEIGHT = 5;
// Stops files that include each other in a circle. The top file has depth 0, so a chain of five
// files passes and the sixth fails.
constexpr int MAX_INCLUDE_DEPTH = 4;

// Ends the process at once, so callers need no error path and by_name can end without a return.
// Images that main has already written stay on disk.
[[noreturn]] void fail(const std::string &where, const std::string &what) {
  std::fprintf(stderr, "vemix-images: %s: %s\n", where.c_str(), what.c_str());
  std::exit(1);
}

struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> px;  // 0xRRGGBB, row-major from the top

  Picture(int width, int height, uint32_t fill) : w(width), h(height), px(size_t(width) * height, fill) {}
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  void set(int x, int y, uint32_t c) {
    // Pixels outside are dropped silently. draw_cells depends on this clipping, while draw_legend
    // checks its whole box beforehand because a cut-off legend has to be an error.
    if (inside(x, y)) px[size_t(y) * w + x] = c;
  }
  void fill(int x, int y, int rw, int rh, uint32_t c) {
    for (int j = y; j < y + rh; j++)
      for (int i = x; i < x + rw; i++) set(i, j, c);
  }
};

// The bytes as a file, or the run fails.
void write_file(const std::string &path, const std::vector<uint8_t> &out) {
  // Binary mode keeps platforms that translate line ends from altering bytes of value 10 in the
  // image data.
  std::FILE *fp = std::fopen(path.c_str(), "wb");
  if (!fp) fail(path, "cannot open for writing");
  const bool ok = std::fwrite(out.data(), 1, out.size(), fp) == out.size();
  // Buffered bytes may reach the disk only in fclose, so its result counts as well. It stands
  // first in the condition so that the file is closed even after a short fwrite.
  if (std::fclose(fp) != 0 || !ok) fail(path, "write error");
}

// 24-bit uncompressed BMP, rows bottom-up and padded to four bytes.
void write_bmp(const std::string &path, const Picture &pic) {
  // Rounds the row up to a multiple of four: a width of 10 needs 30 bytes and gets 32, a width of
  // 32 needs 96 and stays at 96.
  const int row_bytes = (pic.w * 3 + 3) & ~3;
  const uint32_t data_size = uint32_t(row_bytes) * pic.h;
  std::vector<uint8_t> out;
  // BMP numbers are little-endian. Both helpers push single bytes, so the result does not depend
  // on the byte order of the host.
  auto put16 = [&](uint32_t v) { out.push_back(v & 0xff); out.push_back((v >> 8) & 0xff); };
  auto put32 = [&](uint32_t v) { put16(v & 0xffff); put16(v >> 16); };
  out.push_back('B');
  out.push_back('M');
  // File size: the 14-byte file header, the 40-byte info header and the pixel rows. The sum 14 +
  // 40 below is the offset at which the pixels begin.
  put32(14 + 40 + data_size);
  put32(0);
  put32(14 + 40);
  put32(40);
  put32(uint32_t(pic.w));
  // A positive height declares the rows bottom-up, which is why the pixel loop below runs from the
  // last row to the first.
  put32(uint32_t(pic.h));
  put16(1);
  put16(24);
  put32(0);  // no compression
  put32(data_size);
  put32(2835);  // 72 dpi
  put32(2835);
  put32(0);
  put32(0);
  for (int y = pic.h - 1; y >= 0; y--) {
    for (int x = 0; x < pic.w; x++) {
      const uint32_t c = pic.px[size_t(y) * pic.w + x];
      // Pixels are stored blue, green, red, so the lowest byte of 0xRRGGBB goes out first.
      out.push_back(c & 0xff);
      out.push_back((c >> 8) & 0xff);
      out.push_back((c >> 16) & 0xff);
    }
    for (int pad = pic.w * 3; pad < row_bytes; pad++) out.push_back(0);
  }
  write_file(path, out);
}

// Bitwise CRC-32 as PNG uses it, lowest bit first. Passing an earlier result as crc continues the
// sum over further bytes, because the complement at the start undoes the one at the end.
uint32_t crc32(const uint8_t *bytes, size_t size, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t n = 0; n < size; n++) {
    crc ^= bytes[n];
    // 0u - (crc & 1) is all ones when the lowest bit is set and zero otherwise, so the polynomial
    // is applied just for a set bit, without a branch.
    for (int bit = 0; bit < 8; bit++) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// 8-bit RGBA PNG, the image data in stored (uncompressed) deflate blocks,
// which every reader accepts and which need no compression library.
void write_png(const std::string &path, const Picture &pic) {
  // The scanlines as PNG wants them before compression: one filter byte and then four bytes per
  // pixel. A 128 x 128 picture gives 128 * 513 = 65664 bytes.
  std::vector<uint8_t> raw;
  for (int y = 0; y < pic.h; y++) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < pic.w; x++) {
      const uint32_t c = pic.px[size_t(y) * pic.w + x];
      raw.insert(raw.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c == TRANSPARENT_KEY ? 0 : 255)});
    }
  }
  // The zlib header: deflate with a 32K window. The second byte makes the pair, read as 0x7801, a
  // multiple of 31, as the format demands.
  std::vector<uint8_t> z = {0x78, 0x01};
  constexpr size_t STORED_BLOCK_MAX = 65535;
  // A stored block carries its length in 16 bits, so longer data is split. The 65664 bytes of a
  // 128 x 128 picture become blocks of 65535 and 129 bytes.
  for (size_t at = 0; at < raw.size(); at += STORED_BLOCK_MAX) {
    const size_t len = std::min(STORED_BLOCK_MAX, raw.size() - at);
    const bool last = at + len == raw.size();
    // The block header: a byte whose lowest bit marks the final block and whose type bits are zero
    // for stored, then the length and its complement, low byte first. A length of 129 gives 81 00
    // 7e ff.
    z.insert(z.end(), {uint8_t(last), uint8_t(len), uint8_t(len >> 8), uint8_t(~len), uint8_t(~len >> 8)});
    z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + len));
  }
  // Adler-32 over the uncompressed bytes, which closes the zlib stream. Reducing after each byte
  // keeps both sums below 65521, so b fits in the upper 16 bits of the result.
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  for (int shift = 24; shift >= 0; shift -= 8) z.push_back(uint8_t(((b << 16) | a) >> shift));

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Appends one chunk: length, type, data, CRC. The length counts the data alone, but the CRC
  // covers type and data, so start is taken after the length has been written.
  auto chunk = [&](const char *type, const std::vector<uint8_t> &data) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(data.size() >> shift));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uint32_t crc = crc32(out.data() + start, out.size() - start);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(crc >> shift));
  };
  std::vector<uint8_t> header;
  // PNG numbers are big-endian, unlike those of BMP, hence the shifts from 24 down to 0.
  for (uint32_t v : {uint32_t(pic.w), uint32_t(pic.h)})
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(uint8_t(v >> shift));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, no interlace
  chunk("IHDR", header);
  chunk("IDAT", z);
  chunk("IEND", {});
  write_file(path, out);
}

struct Source {
  std::string name;
  std::vector<std::string> lines;
  // Turns a zero-based index into lines into the one-based line number an editor shows, as in
  // "legend.txt:12".
  std::string at(size_t index) const { return name + ":" + std::to_string(index + 1); }
};

Source read_source(const std::string &dir, const std::string &file) {
  Source src{file, {}};
  std::ifstream in(dir + "/" + file);
  if (!in) fail(dir + "/" + file, "cannot read");
  std::string line;
  while (std::getline(in, line)) {
    // Sources saved with CRLF line ends read the same as those with LF. Otherwise the carriage
    // return would count as a character in the width checks of glyph and icon rows.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    src.lines.push_back(line);
  }
  return src;
}

// Meant for lines between definitions. Glyph and icon rows can begin with '#' too, so their
// readers take those rows directly from the source without asking here.
bool is_comment_or_blank(const std::string &line) {
  return line.empty() || line[0] == '#';
}

// Splits at runs of white space, so the exact spacing of a line is lost. That is why decode_token
// has '_' for a space and labels are joined again with single blanks.
std::vector<std::string> words(const std::string &line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Base 0 accepts 0x41 as 65, but also reads a leading zero as octal, so 010 is 8. The limit of
// 100000 either way keeps the layout's sums and products within int.
int parse_number(const std::string &text, const std::string &where) {
  char *end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 0);
  if (text.empty() || *end != '\0' || v < -100000 || v > 100000) fail(where, "bad number \"" + text + "\"");
  return int(v);
}

// Takes the digits without a prefix. The length is checked as well, so a shortened form such as
// FFF is refused instead of being read as 0x000FFF.
uint32_t parse_colour(const std::string &text, const std::string &where) {
  char *end = nullptr;
  const unsigned long v = std::strtoul(text.c_str(), &end, 16);
  if (text.size() != 6 || *end != '\0') fail(where, "bad colour \"" + text + "\" (RRGGBB expected)");
  return uint32_t(v);
}

// ---------------------------------------------------------------- glyphs

struct Glyph {
  // Codes without a glyph keep false and have no rows, so pixel() may be called only after present
  // has been checked.
  bool present = false;
  int w = 0;
  std::vector<std::string> rows;
  bool pixel(int x, int y) const { return rows[size_t(y)][size_t(x)] == '#'; }
};
using GlyphSet = std::array<Glyph, 256>;

// Reads a glyph file (with its includes) into set. Every glyph has height
// rows; width, when nonzero, is the width every row must have.
void load_glyphs(const std::string &dir, const std::string &file, int height, int width, GlyphSet &set,
                 int depth = 0) {
  // Includes share one set, so a later definition of a code replaces an earlier one. A file can
  // include a base font and then redefine single glyphs below that line.
  if (depth > MAX_INCLUDE_DEPTH) fail(file, "includes nested too deeply");
  const Source src = read_source(dir, file);
  for (size_t i = 0; i < src.lines.size(); i++) {
    const std::string &line = src.lines[i];
    if (is_comment_or_blank(line)) continue;
    const std::vector<std::string> w = words(line);
    if (w[0] == "@include" && w.size() == 2) {
      load_glyphs(dir, w[1], height, width, set, depth + 1);
    } else if (w[0] == "@alias" && w.size() == 4) {
      const int first = parse_number(w[1], src.at(i)), source = parse_number(w[2], src.at(i));
      const int count = parse_number(w[3], src.at(i));
      // The ends are exclusive: first 128 with count 128 reaches exactly 256 and passes, count 129
      // fails.
      if (first < 0 || source < 0 || count < 1 || first + count > 256 || source + count > 256)
        fail(src.at(i), "alias outside the codes 0 ... 255");
      // Copies upwards, one code at a time, from glyphs defined so far; redefining the source
      // later leaves the alias unchanged. If the ranges overlap with source below first, the
      // copies repeat: first 66, source 65, count 3 gives 66, 67 and 68 the glyph of 65.
      for (int k = 0; k < count; k++) {
        if (!set[size_t(source + k)].present) fail(src.at(i), "alias of a code without a glyph");
        set[size_t(first + k)] = set[size_t(source + k)];
      }
    } else if (w[0].compare(0, 2, "0x") == 0) {
      const int code = parse_number(w[0], src.at(i));
      if (code < 0 || code > 255) fail(src.at(i), "code outside 0 ... 255");
      Glyph g;
      g.present = true;
      for (int r = 0; r < height; r++) {
        // Advancing i here consumes the glyph's rows, so the outer loop goes on after them. At the
        // end of the file i is one past the last line, hence i - 1 in the message.
        if (++i >= src.lines.size()) fail(src.at(i - 1), "glyph ends early");
        const std::string &row = src.lines[i];
        if (row.empty() || row.find_first_not_of("#.") != std::string::npos)
          fail(src.at(i), "glyph row of anything but '#' and '.'");
        // The first row sets the width and the others must agree. With width 0, as for the legend
        // font, each glyph may have its own; an empty row is refused above, so no glyph has width
        // 0.
        if (r == 0) g.w = int(row.size());
        if (int(row.size()) != g.w || (width && g.w != width))
          fail(src.at(i), "glyph row of the wrong width");
        g.rows.push_back(row);
      }
      set[size_t(code)] = g;
    } else {
      fail(src.at(i), "unknown line \"" + line + "\"");
    }
  }
}

Picture font_strip(const GlyphSet &set) {
  // 120 codes of 8 pixels make a strip 960 wide, and code 65 starts at (65 - 32) * 8 = 264. Codes
  // without a glyph keep their cell in the key colour.
  Picture pic((FONT_LAST - FONT_FIRST + 1) * CELL, CELL, FONT_KEY);
  for (int code = FONT_FIRST; code <= FONT_LAST; code++) {
    const Glyph &g = set[size_t(code)];
    if (!g.present) continue;
    for (int y = 0; y < CELL; y++)
      for (int x = 0; x < CELL; x++)
        if (g.pixel(x, y)) pic.set((code - FONT_FIRST) * CELL + x, y, FONT_INK);
  }
  return pic;
}

// ----------------------------------------------------------------- icons

// A row of count icons from the named source.
Picture icon_strip(const std::string &dir, const std::string &file, int count) {
  const Source src = read_source(dir, file);
  // Wider than a colour, so that -1 can mark a character without an entry while every 24-bit
  // value, black included, stays usable.
  std::array<int64_t, 256> palette;
  palette.fill(-1);
  std::vector<bool> seen(size_t(count), false);
  Picture pic(count * ICON_SIZE, ICON_SIZE, 0x000000);
  for (size_t i = 0; i < src.lines.size(); i++) {
    if (is_comment_or_blank(src.lines[i])) continue;
    const std::vector<std::string> w = words(src.lines[i]);
    if (w[0] == "palette" && w.size() == 3 && w[1].size() == 1) {
      // An entry applies to the icon rows that follow it; a palette line between two icons changes
      // the second one only.
      palette[uint8_t(w[1][0])] = parse_colour(w[2], src.at(i));
    } else if (w[0] == "icon" && w.size() >= 2) {
      const int n = parse_number(w[1], src.at(i));
      if (n < 0 || n >= count || seen[size_t(n)]) fail(src.at(i), "icon number unknown or repeated");
      seen[size_t(n)] = true;
      for (int y = 0; y < ICON_SIZE; y++) {
        if (++i >= src.lines.size()) fail(src.at(i - 1), "icon ends early");
        // The row is taken raw, so '#' works as a pixel character. A blank cannot be one, because
        // words() would not pass it to the palette line.
        const std::string &row = src.lines[i];
        if (int(row.size()) != ICON_SIZE) fail(src.at(i), "icon row not 16 characters wide");
        for (int x = 0; x < ICON_SIZE; x++) {
          const int64_t c = palette[uint8_t(row[size_t(x)])];
          if (c < 0) fail(src.at(i), std::string("colour '") + row[size_t(x)] + "' not in the palette");
          pic.set(n * ICON_SIZE + x, y, uint32_t(c));
        }
      }
    } else {
      fail(src.at(i), "unknown line \"" + src.lines[i] + "\"");
    }
  }
  // Together with the check for repeats this makes sure every icon from 0 to count - 1 is drawn
  // exactly once.
  for (int n = 0; n < count; n++)
    if (!seen[size_t(n)]) fail(src.name, "icon " + std::to_string(n) + " missing");
  return pic;
}

// Repeats each pixel as a scale x scale block: at scale 2 the columns 0 and 1 both read source
// column 0. No colours are mixed, so the transparent key stays exact for the comparison in
// write_png.
Picture enlarged(const Picture &pic, int scale) {
  Picture big(pic.w * scale, pic.h * scale, 0);
  for (int y = 0; y < big.h; y++)
    for (int x = 0; x < big.w; x++) big.set(x, y, pic.px[size_t(y / scale) * pic.w + x / scale]);
  return big;
}

// ------------------------------------------------------------- keyboards

struct Fonts {
  GlyphSet zx80, zx81, zx82, legend;
  // Returns a reference into this object, which has to outlive its use.
  const GlyphSet &by_name(const std::string &name, const std::string &where) const {
    if (name == "zx80") return zx80;
    if (name == "zx81") return zx81;
    if (name == "zx82") return zx82;
    if (name == "legend") return legend;
    fail(where, "unknown font \"" + name + "\"");
  }
};

// A legend token of a layout: {} is empty, _ a space, {NAME} a special glyph.
std::string decode_token(const std::string &token, const std::string &where) {
  // These codes lie beyond printable ASCII, so they cannot clash with a typed character. The font
  // in use must define glyphs at 0x7f ... 0x83 for them.
  static const struct { const char *name; char code; } specials[] = {
      {"POUND", '\x7f'}, {"LEFT", '\x80'}, {"DOWN", '\x81'}, {"UP", '\x82'}, {"RIGHT", '\x83'}};
  // Has to come before the loop, which would take {} for a special glyph with an empty name and
  // fail.
  if (token == "{}") return "";
  std::string out;
  for (size_t i = 0; i < token.size(); i++) {
    if (token[i] == '_') {
      out += ' ';
    } else if (token[i] == '{') {
      const size_t close = token.find('}', i);
      if (close == std::string::npos) fail(where, "unclosed { in \"" + token + "\"");
      const std::string name = token.substr(i + 1, close - i - 1);
      bool known = false;
      for (const auto &s : specials)
        if (name == s.name) {
          out += s.code;
          known = true;
        }
      if (!known) fail(where, "unknown legend glyph {" + name + "}");
      // Continues after the closing brace. For {LEFT}, close is 5, the name is the four characters
      // between the braces, and the result is a single character.
      i = close;
    } else {
      out += token[i];
    }
  }
  return out;
}

// Width of a text in the legend font, one pixel between glyphs.
int legend_width(const GlyphSet &font, const std::string &text, const std::string &where) {
  int w = 0;
  // Read as unsigned char, since codes from 0x80 up could be negative as char and would index
  // outside the set.
  for (unsigned char c : text) {
    if (!font[c].present) fail(where, std::string("no legend glyph for '") + char(c) + "'");
    // The gap is added before each glyph but the first: widths 3 and 3 give 3 + 1 + 3 = 7.
    // draw_legend advances by the same widths, so the two must change together.
    w += font[c].w + (w ? 1 : 0);
  }
  return w;
}

// Draws text in the legend font with its top-left corner at (x, y); every
// pixel has to land inside the picture.
void draw_legend(Picture &pic, const GlyphSet &font, int x, int y, const std::string &text, uint32_t colour,
                 const std::string &where) {
  const int w = legend_width(font, text, where);
  // Checking two opposite corners covers the whole box, so the set() calls below lose no pixel.
  if (!pic.inside(x, y) || !pic.inside(x + w - 1, y + LEGEND_HEIGHT - 1))
    fail(where, "legend \"" + text + "\" leaves the picture");
  for (unsigned char c : text) {
    const Glyph &g = font[c];
    for (int j = 0; j < LEGEND_HEIGHT; j++)
      for (int i = 0; i < g.w; i++)
        if (g.pixel(i, j)) pic.set(x + i, y + j, colour);
    x += g.w + 1;
  }
}

// Draws text in an 8 x 8 font, each pixel a square of scale.
void draw_cells(Picture &pic, const GlyphSet &font, int scale, int x, int y, const std::string &text,
                uint32_t colour, const std::string &where) {
  for (unsigned char c : text) {
    if (!font[c].present) fail(where, std::string("no glyph for '") + char(c) + "'");
    // At scale 2 each glyph pixel becomes a 2 x 2 square and the next character starts 16 pixels
    // on. There is no check against the picture's edge; set() clips what lies beyond.
    for (int j = 0; j < CELL; j++)
      for (int i = 0; i < CELL; i++)
        if (font[c].pixel(i, j)) pic.fill(x + i * scale, y + j * scale, scale, scale, colour);
    x += CELL * scale;
  }
}

// The texts are already decoded by decode_token. A '|' in main separates the two lines of a word
// legend.
struct KeyLegends {
  std::string main, topright, bottom, above, below;
  std::string where;
};

struct Layout {
  int w = 0, h = 0;
  // x0, y0 is the top-left corner of the first key, dx, dy the distance from one key to the next,
  // and kw, kh the size of a key cap.
  int x0 = 0, y0 = 0, dx = 0, dy = 0, kw = 0, kh = 0;
  std::string font;
  struct Colours { uint32_t body, face, light, dark, main, topright, bottom, above, below; } colour{};
  struct Label { std::string font; int scale, x, y; uint32_t colour; std::string text, where; };
  std::vector<Label> labels;
  std::vector<KeyLegends> keys;
};

Layout read_layout(const std::string &dir, const std::string &file) {
  const Source src = read_source(dir, file);
  Layout lay;
  // The position in this table is also the colour's bit in colours_set, so a new colour needs just
  // a field and an entry here.
  const struct { const char *name; uint32_t Layout::Colours::*field; } colour_names[] = {
      {"body", &Layout::Colours::body},         {"face", &Layout::Colours::face},
      {"light", &Layout::Colours::light},       {"dark", &Layout::Colours::dark},
      {"main", &Layout::Colours::main},         {"topright", &Layout::Colours::topright},
      {"bottom", &Layout::Colours::bottom},     {"above", &Layout::Colours::above},
      {"below", &Layout::Colours::below}};
  unsigned colours_set = 0;
  for (size_t i = 0; i < src.lines.size(); i++) {
    if (is_comment_or_blank(src.lines[i])) continue;
    const std::string at = src.at(i);
    const std::vector<std::string> w = words(src.lines[i]);
    if (w[0] == "size" && w.size() == 3) {
      lay.w = parse_number(w[1], at);
      lay.h = parse_number(w[2], at);
    } else if (w[0] == "grid" && w.size() == 7) {
      lay.x0 = parse_number(w[1], at);
      lay.y0 = parse_number(w[2], at);
      lay.dx = parse_number(w[3], at);
      lay.dy = parse_number(w[4], at);
      lay.kw = parse_number(w[5], at);
      lay.kh = parse_number(w[6], at);
    } else if (w[0] == "font" && w.size() == 2) {
      lay.font = w[1];
    } else if (w[0] == "colour" && w.size() == 3) {
      bool known = false;
      for (size_t k = 0; k < sizeof colour_names / sizeof colour_names[0]; k++)
        if (w[1] == colour_names[k].name) {
          lay.colour.*colour_names[k].field = parse_colour(w[2], at);
          colours_set |= 1u << k;
          known = true;
        }
      if (!known) fail(at, "unknown colour name \"" + w[1] + "\"");
    } else if (w[0] == "label" && w.size() >= 7) {
      // Label text is used as written, without decode_token, so '_' and braces have no special
      // meaning in it.
      std::string text = w[6];
      for (size_t k = 7; k < w.size(); k++) text += " " + w[k];
      lay.labels.push_back({w[1], parse_number(w[2], at), parse_number(w[3], at), parse_number(w[4], at),
                            parse_colour(w[5], at), text, at});
    } else if (w[0] == "key" && w.size() == 6) {
      // The order is main, topright, bottom, above, below. Keys have no coordinates: the first ten
      // key lines form the top row, from left to right, and so on.
      lay.keys.push_back({decode_token(w[1], at), decode_token(w[2], at), decode_token(w[3], at),
                          decode_token(w[4], at), decode_token(w[5], at), at});
    } else {
      fail(at, "unknown line \"" + src.lines[i] + "\"");
    }
  }
  // Nine names give the mask (1 << 9) - 1 = 511. A colour given twice sets the same bit again, and
  // its last value counts.
  if (colours_set != (1u << (sizeof colour_names / sizeof colour_names[0])) - 1) fail(file, "a colour is missing");
  if (int(lay.keys.size()) != KEY_ROWS * KEY_COLUMNS) fail(file, "the layout needs exactly 40 keys");
  // The smallest height, 16, puts the lower text line at row 16 - 2 - 5 = 9, just under a main
  // glyph in rows 1 to 8. A pitch of at least the key size keeps caps from overlapping.
  if (lay.kw < 12 || lay.kh < 16 || lay.dx < lay.kw || lay.dy < lay.kh) fail(file, "key grid too small");
  // The sum is the first column after the last key. Refusing equality leaves at least one column
  // of body at the right, matching the minimum of 1 for x0 at the left; rows work the same way.
  if (lay.x0 < 1 || lay.y0 < 1 || lay.x0 + lay.dx * (KEY_COLUMNS - 1) + lay.kw >= lay.w ||
      lay.y0 + lay.dy * (KEY_ROWS - 1) + lay.kh >= lay.h)
    fail(file, "the key grid does not fit inside the picture with a border");
  return lay;
}

// The ABOVE and BELOW legends of one body line: centred on their keys, but
// nudged right to keep two clear pixels after the previous legend, so that
// neighbouring words never read as one.
struct LineText { int x, y; std::string text; uint32_t colour; std::string where; };

// Expects the legends from left to right, since each is compared just with the one before it. The
// nudged positions are written back into line.
void place_line(Picture &pic, const GlyphSet &legend, std::vector<LineText> &line, int max_nudge) {
  // Low enough that the first legend is not moved unless it would start left of column -1, where
  // draw_legend refuses it in any case.
  int previous_end = -3;
  for (LineText &t : line) {
    const int centred = t.x;
    // previous_end is the first free column after the last legend. If that is 30 and the next
    // would start at 31, it moves to 32, leaving columns 30 and 31 clear.
    if (t.x < previous_end + 2) t.x = previous_end + 2;
    if (t.x - centred > max_nudge) fail(t.where, "legend \"" + t.text + "\" collides with its neighbour");
    previous_end = t.x + legend_width(legend, t.text, t.where);
    draw_legend(pic, legend, t.x, t.y, t.text, t.colour, t.where);
  }
}

Picture keyboard(const Layout &lay, const Fonts &fonts) {
  const GlyphSet &legend = fonts.legend;
  const GlyphSet &big = fonts.by_name(lay.font, "keyboard font");
  const Layout::Colours &col = lay.colour;
  Picture pic(lay.w, lay.h, col.body);
  const int text_top = 3, text_bottom = lay.kh - 2 - LEGEND_HEIGHT;  // lines inside a key
  // Legends on the body are collected here and drawn after all the caps, because place_line needs
  // the whole row to space them and a cap painted later could cover them.
  std::vector<LineText> above[KEY_ROWS], below[KEY_ROWS];
  for (int r = 0; r < KEY_ROWS; r++) {
    for (int c = 0; c < KEY_COLUMNS; c++) {
      const KeyLegends &k = lay.keys[size_t(r * KEY_COLUMNS + c)];
      const int x = lay.x0 + lay.dx * c, y = lay.y0 + lay.dy * r;
      // The key cap: face with a light top-left and a dark bottom-right edge.
      pic.fill(x, y, lay.kw, lay.kh, col.face);
      pic.fill(x, y, lay.kw, 1, col.light);
      pic.fill(x, y, 1, lay.kh, col.light);
      pic.fill(x, y + lay.kh - 1, lay.kw, 1, col.dark);
      // Starts one row down so the top-right corner stays light; the bottom-left corner is dark
      // because the bottom edge was drawn over the left one.
      pic.fill(x + lay.kw - 1, y + 1, 1, lay.kh - 1, col.dark);

      // The division rounds towards zero. A text two pixels wider than the key starts at -1 and
      // spills on both sides; one pixel wider gives 0 and spills on the right alone.
      auto centred = [&](const std::string &text) { return x + (lay.kw - legend_width(legend, text, k.where)) / 2; };
      auto on_face = [&](const std::string &text, int top, uint32_t colour) {
        // A long word may spill one pixel on each side into the gaps between
        // keys, on its own line only.
        if (legend_width(legend, text, k.where) > lay.kw + 2)
          fail(k.where, "legend \"" + text + "\" is wider than the key");
        draw_legend(pic, legend, centred(text), y + top, text, colour, k.where);
      };

      bool bottom_used = !k.bottom.empty();
      if (k.main.empty()) fail(k.where, "a key without its main legend");
      // Counts decoded characters, so {POUND} is also a single one. Such a main legend is drawn in
      // the keyboard's 8 x 8 font, longer ones in the legend font.
      if (k.main.size() == 1) {
        draw_cells(pic, big, 1, x + 1, y + 1, k.main, col.main, k.where);
      } else {
        const size_t bar = k.main.find('|');
        // Without a bar the length is npos and the whole text goes on the upper line.
        on_face(k.main.substr(0, bar), text_top, col.main);
        if (bar != std::string::npos) {
          if (bottom_used) fail(k.where, "a two-line main legend leaves no room for BOTTOM");
          on_face(k.main.substr(bar + 1), text_bottom, col.main);
          bottom_used = true;
        }
      }
      if (!k.topright.empty()) {
        const int w = legend_width(legend, k.topright, k.where);
        // The main glyph fills columns 1 to 8 of the key. With w at most kw - 11 this legend
        // starts at column kw - 2 - w, which is 9 or more, and so clears it.
        if (k.main.size() != 1 || w > lay.kw - 11) fail(k.where, "TOPRIGHT legend does not fit beside the main one");
        draw_legend(pic, legend, x + lay.kw - 2 - w, y + 2, k.topright, col.topright, k.where);
      }
      if (!k.bottom.empty()) on_face(k.bottom, text_bottom, col.bottom);
      // The legend covers rows y - 6 to y - 2, leaving one row of body clear above the cap.
      if (!k.above.empty())
        above[r].push_back({centred(k.above), y - 1 - LEGEND_HEIGHT, k.above, col.above, k.where});
      // Starts one row below the cap, so here too a row of body stays clear.
      if (!k.below.empty())
        below[r].push_back({centred(k.below), y + lay.kh + 1, k.below, col.below, k.where});
    }
  }
  for (int r = 0; r < KEY_ROWS; r++) {
    // A legend may move at most three pixels off its key's centre before the row counts as too
    // crowded.
    place_line(pic, legend, above[r], 3);
    place_line(pic, legend, below[r], 3);
  }
  // The body lines between two rows must not carry a row's BELOW legends
  // into the next row's ABOVE legends.
  for (int r = 0; r + 1 < KEY_ROWS; r++)
    if (!below[r].empty() && !above[r + 1].empty() && lay.dy - lay.kh < 2 * (LEGEND_HEIGHT + 1) + 1)
      fail(below[r].front().where, "no room for both BELOW and the next row's ABOVE legends");
  // Labels come last and therefore lie on top of keys and legends. The legend font ignores the
  // label's scale; the other fonts use it.
  for (const Layout::Label &l : lay.labels) {
    if (l.font == "legend")
      draw_legend(pic, legend, l.x, l.y, l.text, l.colour, l.where);
    else
      draw_cells(pic, fonts.by_name(l.font, l.where), l.scale, l.x, l.y, l.text, l.colour, l.where);
  }
  return pic;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vemix-images ASSETS_DIR OUTPUT_DIR\n");
    return 1;
  }
  // The output directory has to exist already, since write_file just opens files in it.
  const std::string assets = argv[1], out = argv[2];
  const std::string font_dir = assets + "/fonts";
  Fonts fonts;
  load_glyphs(font_dir, "zx80font.txt", CELL, CELL, fonts.zx80);
  load_glyphs(font_dir, "zx81font.txt", CELL, CELL, fonts.zx81);
  load_glyphs(font_dir, "zx82font.txt", CELL, CELL, fonts.zx82);
  // Width 0 lets each legend glyph have its own width. All four fonts are loaded before the first
  // keyboard is drawn, since its layout selects them by name.
  load_glyphs(font_dir, "legend.txt", LEGEND_HEIGHT, 0, fonts.legend);

  write_bmp(out + "/zx80font.bmp", font_strip(fonts.zx80));
  write_bmp(out + "/zx81font.bmp", font_strip(fonts.zx81));
  write_bmp(out + "/zx82font.bmp", font_strip(fonts.zx82));
  write_bmp(out + "/vemixicons.bmp", icon_strip(assets, "icons/vemixicons.txt", ICON_COUNT));
  // The program's own icon: the window's, and the desktop's in three sizes.
  const Picture program_icon = icon_strip(assets, "icons/vemix.txt", 1);
  write_bmp(out + "/vemix.bmp", enlarged(program_icon, PROGRAM_ICON_WINDOW / ICON_SIZE));
  for (int size : PROGRAM_ICON_DESKTOP)
    write_png(out + "/vemix-" + std::to_string(size) + ".png", enlarged(program_icon, size / ICON_SIZE));
  write_bmp(out + "/zx80kybd.bmp", keyboard(read_layout(assets, "keyboards/zx80kybd.txt"), fonts));
  write_bmp(out + "/zx81kybd.bmp", keyboard(read_layout(assets, "keyboards/zx81kybd.txt"), fonts));
  return 0;
}
