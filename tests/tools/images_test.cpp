// Checks of the generated BMP images in the build's data directory: the
// geometry and colours the image loaders and the text renderer rely on, the
// glyphs the front end draws, and the keyboard pictures against the key
// rectangles of the virtual keyboard's hotspots.

#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::string kDataDir = std::string(VEMIX_BINARY_DIR) + "/data/";

// An image as 0xRRGGBB pixels, whatever the file's own format.
struct Rgb {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  uint32_t at(int x, int y) const { return px[size_t(y) * w + x]; }
};

// Loads a BMP with SDL and converts it to 32-bit RGB; false when SDL cannot.
bool load_rgb(const std::string &path, Rgb &out) {
  SDL_Surface *loaded = SDL_LoadBMP(path.c_str());
  if (!loaded) return false;
  SDL_PixelFormat fmt{};
  fmt.BitsPerPixel = 32;
  fmt.BytesPerPixel = 4;
  fmt.Rmask = 0x00ff0000;
  fmt.Gmask = 0x0000ff00;
  fmt.Bmask = 0x000000ff;
  fmt.Rshift = 16;
  fmt.Gshift = 8;
  fmt.Bshift = 0;
  fmt.alpha = 255;
  SDL_Surface *conv = SDL_ConvertSurface(loaded, &fmt, SDL_SWSURFACE);
  SDL_FreeSurface(loaded);
  if (!conv) return false;
  out.w = conv->w;
  out.h = conv->h;
  out.px.resize(size_t(out.w) * out.h);
  SDL_LockSurface(conv);
  for (int y = 0; y < out.h; y++) {
    const uint32_t *row = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(conv->pixels) + y * conv->pitch);
    for (int x = 0; x < out.w; x++) out.px[size_t(y) * out.w + x] = row[x] & 0xffffff;
  }
  SDL_UnlockSurface(conv);
  SDL_FreeSurface(conv);
  return true;
}

Rgb must_load(const std::string &name) {
  Rgb img;
  EXPECT_TRUE(load_rgb(kDataDir + name, img)) << "SDL_LoadBMP cannot read " << kDataDir << name << ": "
                                              << SDL_GetError() << " (the build generates it)";
  return img;
}

// ------------------------------------------------------------------ fonts

constexpr uint32_t kColourKey = 0xff0080;      // transparent part of a font strip
constexpr uint32_t kGlyphColour = 0xffffff;    // glyph pixels, replaced when recolouring
constexpr int kFontGlyphs = 151 - 32 + 1;      // codes 32 ... 151

using Cell = std::vector<std::vector<bool>>;  // [y][x], 8 x 8

Cell glyph(const Rgb &font, int code, bool inverse = false) {
  Cell c(8, std::vector<bool>(8));
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) c[y][x] = (font.at((code - 32) * 8 + x, y) == kGlyphColour) != inverse;
  return c;
}

bool empty(const Cell &c) {
  for (const auto &row : c)
    for (bool b : row)
      if (b) return false;
  return true;
}

struct FontCase {
  const char *file;
  bool front_end;  // holds lower case and the dialog graphics
};

void PrintTo(const FontCase &c, std::ostream *os) { *os << c.file; }

class FontImage : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontImage, StripGeometryAndOnlyTheTwoColoursTheRendererExpects) {
  const Rgb font = must_load(GetParam().file);
  ASSERT_EQ(font.h, 8);
  ASSERT_EQ(font.w, kFontGlyphs * 8);
  // Recolouring replaces exactly the glyph colour and blitting skips exactly
  // the colour key; any third colour would show as a stray pixel.
  std::map<uint32_t, int> colours;
  for (uint32_t p : font.px) colours[p]++;
  for (const auto &c : colours)
    EXPECT_TRUE(c.first == kColourKey || c.first == kGlyphColour) << std::hex << "stray colour 0x" << c.first;
}

TEST_P(FontImage, EveryPrintableCodeHasItsOwnGlyph) {
  const Rgb font = must_load(GetParam().file);
  ASSERT_EQ(font.w, kFontGlyphs * 8);
  EXPECT_TRUE(empty(glyph(font, ' '))) << "space must be blank";
  // The ZX-style fonts show lower case as capitals; all else must differ,
  // or two characters of a text would be told apart by nothing.
  std::vector<int> codes;
  for (int c = 33; c <= 126; c++)
    if (GetParam().front_end || c < 'a' || c > 'z') codes.push_back(c);
  for (int c : codes) EXPECT_FALSE(empty(glyph(font, c))) << "code " << c << " is blank";
  for (size_t i = 0; i < codes.size(); i++)
    for (size_t j = i + 1; j < codes.size(); j++)
      EXPECT_NE(glyph(font, codes[i]), glyph(font, codes[j]))
          << "codes " << codes[i] << " and " << codes[j] << " look the same";
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontImage,
                         ::testing::Values(FontCase{"zx80font.bmp", false}, FontCase{"zx81font.bmp", false},
                                           FontCase{"zx82font.bmp", true}),
                         [](const auto &info) { return std::string(info.param.file).substr(0, 8); });

// The frame of the option pages: corners and edges drawn in ink text, the
// right and bottom pieces in inverse text. Neighbouring pieces must meet
// with matching edges, or the frame shows gaps or steps.
TEST(FrontEndFont, FramePiecesJoinIntoAClosedFrame) {
  const Rgb font = must_load("zx82font.bmp");
  ASSERT_EQ(font.w, kFontGlyphs * 8);
  struct Piece { int code; bool inverse; };
  const Piece upper_left{0x87, false}, top{0x83, false}, upper_right{0x84, true}, left{0x85, false},
      right{0x90, false}, lower_left{0x82, true}, bottom{0x83, true}, lower_right{0x81, true};
  auto cell = [&](Piece p) { return glyph(font, p.code, p.inverse); };
  auto column = [](const Cell &c, int x) { std::vector<bool> v; for (int y = 0; y < 8; y++) v.push_back(c[y][x]); return v; };
  auto any = [](const std::vector<bool> &v) { for (bool b : v) if (b) return true; return false; };
  struct Join { Piece a, b; bool beside; const char *what; } joins[] = {
      {upper_left, top, true, "upper-left corner, top edge"},   {top, top, true, "top edge, top edge"},
      {top, upper_right, true, "top edge, upper-right corner"}, {upper_left, left, false, "upper-left corner, left edge"},
      {left, left, false, "left edge, left edge"},              {left, lower_left, false, "left edge, lower-left corner"},
      {lower_left, bottom, true, "lower-left corner, bottom edge"}, {bottom, bottom, true, "bottom edge, bottom edge"},
      {bottom, lower_right, true, "bottom edge, lower-right corner"}, {upper_right, right, false, "upper-right corner, right edge"},
      {right, right, false, "right edge, right edge"},          {right, lower_right, false, "right edge, lower-right corner"},
  };
  for (const Join &j : joins) {
    const Cell a = cell(j.a), b = cell(j.b);
    const std::vector<bool> ea = j.beside ? column(a, 7) : a[7], eb = j.beside ? column(b, 0) : b[0];
    EXPECT_TRUE(any(ea)) << j.what << ": the frame does not reach the shared edge";
    EXPECT_EQ(ea, eb) << j.what << ": the pieces do not meet";
  }
}

TEST(FrontEndFont, DialogGraphicsArePresent) {
  const Rgb font = must_load("zx82font.bmp");
  ASSERT_EQ(font.w, kFontGlyphs * 8);
  for (int code : {0x81, 0x82, 0x83, 0x84, 0x85, 0x87, 0x88, 0x90, 0x96, 0x97})
    EXPECT_FALSE(empty(glyph(font, code))) << std::hex << "code 0x" << code << " is blank";
  EXPECT_NE(glyph(font, 0x96), glyph(font, 0x97)) << "the two scroll arrows look the same";
  // The fill pattern shades an area: neither blank nor solid.
  int set = 0;
  for (const auto &row : glyph(font, 0x88))
    for (bool b : row) set += b;
  EXPECT_GE(set, 16);
  EXPECT_LE(set, 48);
}

// ------------------------------------------------------------------ icons

TEST(IconImage, FourteenDistinctIconsWithDistinctOffAndOnPictures) {
  const Rgb icons = must_load("vemixicons.bmp");
  ASSERT_EQ(icons.h, 16);
  ASSERT_GE(icons.w, 14 * 16);
  auto icon = [&](int n) {
    std::vector<uint32_t> v;
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++) v.push_back(icons.at(n * 16 + x, y));
    return v;
  };
  for (int n = 0; n < 14; n++) {
    const std::vector<uint32_t> v = icon(n);
    bool plain = true;
    for (uint32_t p : v) plain = plain && p == v[0];
    EXPECT_FALSE(plain) << "icon " << n << " is a plain square";
    for (int m = n + 1; m < 14; m++) EXPECT_NE(v, icon(m)) << "icons " << n << " and " << m << " are the same";
  }
}

// -------------------------------------------------------------- keyboards

// The key rectangles of the virtual keyboard's hotspots at scale 1, relative
// to the picture: key (row r, column c) at (9 + 24c, y0 + pitch*r), 22 x 16.
struct KeyboardCase {
  const char *file;
  int y0, pitch;
};
constexpr int kKeyX0 = 9, kKeyDx = 24, kKeyW = 22, kKeyH = 16;

void PrintTo(const KeyboardCase &c, std::ostream *os) { *os << c.file; }

class KeyboardImage : public ::testing::TestWithParam<KeyboardCase> {};

TEST_P(KeyboardImage, FitsTheSmallestScreenAndHoldsTheKeyGrid) {
  const KeyboardCase k = GetParam();
  const Rgb kb = must_load(k.file);
  EXPECT_GT(kb.w, kKeyX0 + kKeyDx * 9 + kKeyW);
  EXPECT_GT(kb.h, k.y0 + k.pitch * 3 + kKeyH);
  // Centred on a 320 x 240 screen at scale 1 below nothing else, it must fit.
  EXPECT_LE(kb.w, 320);
  EXPECT_LE(kb.h, 240);
}

TEST_P(KeyboardImage, EveryKeyCapLiesExactlyOnItsHotspotRectangle) {
  const KeyboardCase k = GetParam();
  const Rgb kb = must_load(k.file);
  ASSERT_GT(kb.w, kKeyX0 + kKeyDx * 9 + kKeyW);
  ASSERT_GT(kb.h, k.y0 + k.pitch * 3 + kKeyH);
  const uint32_t body = kb.at(0, 0);
  for (int r = 0; r < 4; r++) {
    for (int c = 0; c < 10; c++) {
      const int x = kKeyX0 + kKeyDx * c, y = k.y0 + k.pitch * r;
      SCOPED_TRACE("key row " + std::to_string(r) + " column " + std::to_string(c));
      // The cap's outline is the rectangle's outline ...
      for (int i = 0; i < kKeyW; i++) {
        EXPECT_NE(kb.at(x + i, y), body);
        EXPECT_NE(kb.at(x + i, y + kKeyH - 1), body);
        // ... and the body shows just above and below it.
        EXPECT_EQ(kb.at(x + i, y - 1), body);
        EXPECT_EQ(kb.at(x + i, y + kKeyH), body);
      }
      for (int j = 0; j < kKeyH; j++) {
        EXPECT_NE(kb.at(x, y + j), body);
        EXPECT_NE(kb.at(x + kKeyW - 1, y + j), body);
      }
      // Beside it, the body shows along the upper half (a long word on the
      // key's lower line may reach into the gap).
      for (int j = 0; j < kKeyH / 2; j++) {
        EXPECT_EQ(kb.at(x - 1, y + j), body);
        EXPECT_EQ(kb.at(x + kKeyW, y + j), body);
      }
    }
  }
}

TEST_P(KeyboardImage, EveryKeyCarriesALegend) {
  const KeyboardCase k = GetParam();
  const Rgb kb = must_load(k.file);
  ASSERT_GT(kb.h, k.y0 + k.pitch * 3 + kKeyH);
  for (int r = 0; r < 4; r++) {
    for (int c = 0; c < 10; c++) {
      const int x = kKeyX0 + kKeyDx * c, y = k.y0 + k.pitch * r;
      std::map<uint32_t, int> colours;
      for (int j = 1; j < kKeyH - 1; j++)
        for (int i = 1; i < kKeyW - 1; i++) colours[kb.at(x + i, y + j)]++;
      int face = 0, total = 0;
      for (const auto &col : colours) {
        face = std::max(face, col.second);
        total += col.second;
      }
      EXPECT_GE(total - face, 4) << "key row " << r << " column " << c << " has no legend";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Keyboards, KeyboardImage,
                         ::testing::Values(KeyboardCase{"zx81kybd.bmp", 9, 32}, KeyboardCase{"zx80kybd.bmp", 33, 26}),
                         [](const auto &info) { return std::string(info.param.file).substr(0, 8); });

// -------------------------------------------------------------- generator

std::string slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Scratch {
  std::string dir;
  Scratch() {
    char tmpl[] = "/tmp/vemix-images-XXXXXX";
    const char *made = mkdtemp(tmpl);
    dir = made ? made : "";
  }
  ~Scratch() {
    if (!dir.empty() && std::system(("rm -rf '" + dir + "'").c_str()) != 0) std::fprintf(stderr, "cannot remove %s\n", dir.c_str());
  }
};

const std::string kGenerator = std::string(VEMIX_BINARY_DIR) + "/vemix-images";
const std::string kAssets = std::string(VEMIX_SOURCE_DIR) + "/assets";

int run_generator(const std::string &assets, const std::string &out) {
  // A cross build's generator runs through the build's emulator.
  return std::system((std::string(VEMIX_EMULATOR) + " '" + kGenerator + "' '" + assets + "' '" + out + "' 2>/dev/null").c_str());
}

// The program's icon: the window's BMP and the desktop's PNG files, which
// any PNG reader opens, all one picture enlarged, its background
// transparent (the colour key in the BMP, alpha 0 in the PNG).
TEST(ImageGenerator, ProgramIconInEverySize) {
  const Rgb window = must_load("vemix.bmp");
  ASSERT_EQ(window.w, 32);
  ASSERT_EQ(window.h, 32);
  EXPECT_EQ(window.at(0, 0), 0xff0080u);
  for (int size : {32, 64, 128}) {
    SCOPED_TRACE(size);
    const std::string path = kDataDir + "vemix-" + std::to_string(size) + ".png";
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&png, path.c_str())) << png.message;
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(png));
    ASSERT_TRUE(png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) << png.message;
    png_image_free(&png);
    ASSERT_EQ((int)png.width, size);
    ASSERT_EQ((int)png.height, size);
    int transparent = 0, differing = 0;
    for (int y = 0; y < size; y++) {
      for (int x = 0; x < size; x++) {
        const uint8_t *p = &rgba[(size_t(y) * size + x) * 4];
        const uint32_t seen = window.at(x * 32 / size, y * 32 / size);
        if (seen == 0xff0080u) {
          transparent += p[3] == 0;
        } else if (p[3] != 255 || (uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]) != seen) {
          differing++;
        }
      }
    }
    EXPECT_GT(transparent, size * size / 4) << "the background is transparent";
    EXPECT_EQ(differing, 0) << "the picture is the window icon's";
  }
}

TEST(ImageGenerator, RebuildsTheSameBytes) {
  Scratch s;
  ASSERT_FALSE(s.dir.empty());
  ASSERT_EQ(run_generator(kAssets, s.dir), 0);
  for (const char *name : {"zx80font.bmp", "zx81font.bmp", "zx82font.bmp", "vemixicons.bmp", "zx80kybd.bmp",
                           "zx81kybd.bmp", "vemix.bmp", "vemix-32.png", "vemix-64.png", "vemix-128.png"}) {
    const std::string built = slurp(kDataDir + name);
    EXPECT_FALSE(built.empty()) << name;
    EXPECT_EQ(slurp(s.dir + "/" + name), built) << name << " differs between two runs";
  }
}

// A slip in a source must stop the build rather than yield a broken image.
TEST(ImageGenerator, RejectsBrokenSources) {
  struct Breakage { const char *what, *file, *sed; } cases[] = {
      {"short glyph row", "fonts/zx82font.txt", "s/^\\.\\.####\\.\\.$/..####./"},
      {"colour not in the palette", "icons/vemixicons.txt", "s/^\\.\\.\\.\\.\\.\\.\\.WW\\.\\.\\.\\.\\.\\.\\.$/.......ZZ......./"},
      {"legend wider than its key", "keyboards/zx81kybd.txt", "s/ UNPLOT / UNPLOTTED /"},
      {"a key missing", "keyboards/zx80kybd.txt", "/^key  M /d"},
      {"unknown legend glyph", "keyboards/zx81kybd.txt", "s/{LEFT}/{WEST}/"},
      {"include loop", "fonts/zx81font.txt", "1i @include zx80font.txt"},
  };
  for (const Breakage &b : cases) {
    Scratch s;
    ASSERT_FALSE(s.dir.empty());
    const std::string copy = s.dir + "/assets";
    ASSERT_EQ(std::system(("cp -r '" + kAssets + "' '" + copy + "' && sed -i '" + b.sed + "' '" + copy + "/" +
                           b.file + "'").c_str()),
              0);
    ASSERT_NE(slurp(copy + "/" + b.file), slurp(kAssets + "/" + b.file)) << b.what << ": the edit did not apply";
    const int status = run_generator(copy, s.dir);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << b.what;
  }
}

}  // namespace
