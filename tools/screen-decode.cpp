// Prints the text of a screenshot: reads a binary PPM (P6) image and either
// the ZX81 ROM (for the machine's character patterns) or a font strip of the
// front end (a BMP such as data/zx82font.bmp, for the text of its panels),
// and writes one line per row of character cells. With "all" after the
// scale it writes the rows of every grid offset that shows a letter or digit
// instead of the best one's, for texts drawn at different offsets; with
// "brackets" as well, inverse runs are written in brackets.
// Usage: screen-decode IMAGE.ppm ZX81.ROM|FONT.bmp [SCALE [all [brackets]]]
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tools/screen_text.h"

static bool read_ppm(const char *path, int *width, int *height, std::vector<unsigned char> *rgb) {
  FILE *fp = std::fopen(path, "rb");
  if (!fp) return false;
  int maxval = 0;
  bool ok = std::fscanf(fp, "P6 %d %d %d", width, height, &maxval) == 3 && maxval == 255 && *width > 0 &&
            *height > 0 && *width <= 16384 && *height <= 16384 && std::fgetc(fp) != EOF;
  if (ok) {
    rgb->resize((size_t)*width * *height * 3);
    ok = std::fread(rgb->data(), 1, rgb->size(), fp) == rgb->size();
  }
  std::fclose(fp);
  return ok;
}

static bool read_rom_glyphs(const char *path, std::vector<screen_text::glyph_t> *glyphs) {
  unsigned char rom[8192] = {0};
  FILE *fp = std::fopen(path, "rb");
  if (!fp) return false;
  bool ok = std::fread(rom, 1, sizeof rom, fp) == sizeof rom;
  std::fclose(fp);
  if (ok) *glyphs = screen_text::zx81_glyphs(rom + screen_text::ZX81_CHARSET_ADDRESS);
  return ok;
}

// The glyphs of a font strip: 8x8 glyphs side by side from the space (code
// 32) on; a pixel of another colour than the space's top-left one is ink.
// Codes past 126 (frame pieces and patterns) read as '#'.
static bool read_font_strip(const char *path, std::vector<screen_text::glyph_t> *glyphs) {
  SDL_Surface *strip = SDL_LoadBMP(path);
  if (!strip) return false;
  SDL_Surface *rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, strip->w, strip->h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  bool ok = rgb && strip->h >= 8 && SDL_BlitSurface(strip, nullptr, rgb, nullptr) == 0;
  if (ok) {
    const Uint32 *pixels = static_cast<const Uint32 *>(rgb->pixels);
    const int pitch = rgb->pitch / 4;
    const Uint32 paper = pixels[0];
    for (int code = 32; (code - 32) * 8 + 8 <= rgb->w && code < 256; code++) {
      screen_text::glyph_t glyph{};
      glyph.text = glyph.inverse_text = code < 127 ? static_cast<char>(code) : '#';
      for (int r = 0; r < 8; r++)
        for (int c = 0; c < 8; c++)
          if (pixels[r * pitch + (code - 32) * 8 + c] != paper) glyph.rows[r] |= 0x80 >> c;
      glyphs->push_back(glyph);
    }
  }
  if (rgb) SDL_FreeSurface(rgb);
  SDL_FreeSurface(strip);
  return ok;
}

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: screen-decode IMAGE.ppm ZX81.ROM|FONT.bmp [SCALE [all [brackets]]]\n");
    return 1;
  }
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  if (!read_ppm(argv[1], &width, &height, &rgb)) {
    std::fprintf(stderr, "screen-decode: Cannot read from %s\n", argv[1]);
    return 1;
  }
  const size_t length = std::strlen(argv[2]);
  const bool font = length > 4 && std::strcmp(argv[2] + length - 4, ".bmp") == 0;
  std::vector<screen_text::glyph_t> glyphs;
  if (!(font ? read_font_strip(argv[2], &glyphs) : read_rom_glyphs(argv[2], &glyphs))) {
    std::fprintf(stderr, "screen-decode: Cannot read from %s\n", argv[2]);
    return 1;
  }
  int scale = argc > 3 ? std::atoi(argv[3]) : 1;
  if (scale < 1 || scale > 8) scale = 1;
  auto ink = [&](int x, int y) {
    const unsigned char *p = &rgb[((size_t)y * width + x) * 3];
    return p[0] + p[1] + p[2] < 384;
  };
  const bool all_offsets = argc > 4 && std::strcmp(argv[4], "all") == 0;
  const bool brackets = argc > 5 && std::strcmp(argv[5], "brackets") == 0;
  for (const std::string &line : all_offsets ? screen_text::decode_all_offsets(ink, width, height, scale, glyphs,
                                                                               brackets)
                                             : screen_text::decode_glyphs(ink, width, height, scale, glyphs))
    std::printf("%s\n", line.c_str());
  return 0;
}
