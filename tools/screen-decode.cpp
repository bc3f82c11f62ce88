// Prints the text a ZX81 shows in a screenshot: reads a binary PPM (P6)
// image and the ZX81 ROM (for its character patterns) and writes one line
// per row of character cells. Usage: screen-decode IMAGE.ppm ZX81.ROM [SCALE]
#include <cstdio>
#include <cstdlib>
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

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: screen-decode IMAGE.ppm ZX81.ROM [SCALE]\n");
    return 1;
  }
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  if (!read_ppm(argv[1], &width, &height, &rgb)) {
    std::fprintf(stderr, "screen-decode: Cannot read from %s\n", argv[1]);
    return 1;
  }
  unsigned char rom[8192] = {0};
  FILE *fp = std::fopen(argv[2], "rb");
  if (!fp || std::fread(rom, 1, sizeof rom, fp) != sizeof rom) {
    std::fprintf(stderr, "screen-decode: Cannot read from %s\n", argv[2]);
    if (fp) std::fclose(fp);
    return 1;
  }
  std::fclose(fp);
  int scale = argc > 3 ? std::atoi(argv[3]) : 1;
  if (scale < 1 || scale > 8) scale = 1;
  auto ink = [&](int x, int y) {
    const unsigned char *p = &rgb[((size_t)y * width + x) * 3];
    return p[0] + p[1] + p[2] < 384;
  };
  for (const std::string &line :
       screen_text::decode(ink, width, height, scale, rom + screen_text::ZX81_CHARSET_ADDRESS))
    std::printf("%s\n", line.c_str());
  return 0;
}
