#include "video/sdl_screenshot.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <vector>

#include "base/dirs.h"
#include "base/notification.h"
#include "base/replace_file.h"
#include "video/sdl_video.h"

namespace {

constexpr int SCREENSHOT_NOTIFY_MS = 1250;
// A BMP file's two headers and the largest palette SDL writes.
constexpr int BMP_HEADERS_BYTES = 14 + 40;
constexpr int BMP_PALETTE_BYTES = 256 * 4;

// The BMP image of surface, as SDL writes it, in bytes. 1 with SDL's error
// set when it cannot be made.
int encode_bmp(SDL_Surface *surface, std::vector<unsigned char> *bmp) {
  // Room for the widest form SDL may choose: four bytes a pixel, rows
  // padded to four bytes.
  const std::size_t row_bytes = (static_cast<std::size_t>(surface->w) * 4 + 3) & ~static_cast<std::size_t>(3);
  bmp->assign(BMP_HEADERS_BYTES + BMP_PALETTE_BYTES + row_bytes * static_cast<std::size_t>(surface->h), 0);
  SDL_RWops *rw = SDL_RWFromMem(bmp->data(), static_cast<int>(bmp->size()));
  if (!rw) return 1;
  const int failed = SDL_SaveBMP_RW(surface, rw, 0);
  const int length = SDL_RWtell(rw);
  SDL_RWclose(rw);
  if (failed) return 1;
  if (length <= 0 || static_cast<std::size_t>(length) >= bmp->size()) {
    SDL_SetError("the image does not fit its buffer");
    return 1;
  }
  bmp->resize(static_cast<std::size_t>(length));
  return 0;
}

int write_screenshot(char *name, std::size_t name_size) {
  local_numbered_file_t file;
  if (local_numbered_file(LOCAL_SCNSHT_DIR, "scnsht", ".bmp", &file)) {
    SDL_SetError("its folder cannot be listed or its path is too long");
    return 1;
  }
  if (file.number > SCREENSHOT_NUMBER_MAX) {
    SDL_SetError("no screenshot number is left after %i", SCREENSHOT_NUMBER_MAX);
    return 1;
  }
  std::snprintf(name, name_size, "%s", file.name);
  const char *path = file.path;
  std::vector<unsigned char> bmp;
  if (encode_bmp(video.screen, &bmp)) return 1;
  // Through a temporary file that then takes the name: a failed write
  // leaves nothing half written, and a link planted there is not followed.
  if (write_file_replacing(path, bmp.data(), bmp.size())) {
    SDL_SetError("Cannot write to %s", path);
    return 1;
  }
  return 0;
}

}  // namespace

void save_screenshot(void) {
  char name[32];
  if (write_screenshot(name, sizeof name)) {
    std::fprintf(stderr, "%s: Cannot save screenshot: %s\n", "save_screenshot", SDL_GetError());
    notification_show("Screenshot", "Failed", SCREENSHOT_NOTIFY_MS);
    return;
  }
  notification_show("Screenshot", name, SCREENSHOT_NOTIFY_MS);
}
