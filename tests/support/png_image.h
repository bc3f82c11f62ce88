// Golden images: 8-bit RGB PNG files read and written with libpng's
// simplified interface, and the screen surface turned into the same form.
#pragma once

#include <SDL/SDL.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vemix_test {

// Rows are packed with no padding, so pixel (x, y) starts at byte (y * width + x) * 3; in a
// 320-wide image (2, 1) starts at 966.
struct rgb_image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 3 bytes, rows from the top

  // Packs the pixel as 0xRRGGBB: bytes 255, 0, 128 give 0xff0080. The coordinates must lie inside
  // the image, as nothing checks them.
  std::uint32_t at(int x, int y) const {
    const std::uint8_t *p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
  }
};

// When the header cannot be read, *image stays untouched; when decoding fails later, its size is
// already set, so use it only on true.
inline bool png_read(const std::string &path, rgb_image *image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  // Must precede PNG_IMAGE_SIZE, which derives the buffer size from the format; libpng converts
  // other pixel layouts to this one.
  png.format = PNG_FORMAT_RGB;
  image->width = static_cast<int>(png.width);
  image->height = static_cast<int>(png.height);
  // With no background passed below, libpng blends transparent pixels onto the buffer's contents,
  // so the zero fill makes them black.
  image->pixels.assign(PNG_IMAGE_SIZE(png), 0);
  bool ok = png_image_finish_read(&png, nullptr, image->pixels.data(), 0, nullptr) != 0;
  png_image_free(&png);
  return ok;
}

inline bool png_write(const std::string &path, const rgb_image &image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
}

// The surface's pixels as 8-bit RGB.
inline rgb_image surface_rgb(SDL_Surface *surface) {
  rgb_image image;
  image.width = surface->w;
  image.height = surface->h;
  image.pixels.resize(static_cast<size_t>(surface->w) * surface->h * 3);
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  const int bpp = surface->format->BytesPerPixel;
  for (int y = 0; y < surface->h; y++) {
    for (int x = 0; x < surface->w; x++) {
      // The pitch counts bytes and may exceed w * bpp, so rows are stepped in bytes; the output
      // drops that padding.
      const std::uint8_t *p = static_cast<const std::uint8_t *>(surface->pixels) + y * surface->pitch + x * bpp;
      std::uint32_t pixel = bpp == 2 ? *reinterpret_cast<const std::uint16_t *>(p)
                                     : bpp == 4 ? *reinterpret_cast<const std::uint32_t *>(p) : p[0];
      std::uint8_t *out = &image.pixels[(static_cast<size_t>(y) * surface->w + x) * 3];
      SDL_GetRGB(pixel, surface->format, &out[0], &out[1], &out[2]);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return image;
}

}  // namespace vemix_test
