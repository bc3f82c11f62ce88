/*
 * Keeps the caption last given to SDL and passes on a new one only when it differs, and separately
 * loads a BMP as the window icon, giving up silently on failure.
 */
#include "video/sdl_window.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstring>

#include "base/dirs.h"
#include "base/regular_file.h"
#include "files/program_files.h"
#include "files/file_list.h"
#include "base/strings.h"
#include "base/paths.h"
#include "base/front_end.h"

namespace {

constexpr char ICON_NAME[] = "vemix.bmp";
// The icon image's transparent colour, as the image tool draws it.
constexpr Uint8 ICON_KEY_R = 0xFF, ICON_KEY_G = 0x00, ICON_KEY_B = 0x80;

char window_title[PATH_BUFFER_SIZE + 32];

}  // namespace

// A built title starts with "vemix", so it never equals this empty one.
void window_title_defaults(void) { window_title[0] = '\0'; }

void window_title_update(void) {
  char title[sizeof window_title];
  const char *model = emulator_model() == 1 ? "ZX80" : "ZX81";
  const char *program = file_dialog_basename(load_file_dialog.last_loaded);
  if (program[0]) std::snprintf(title, sizeof title, "vemix - %s - %s", model, program);
  else std::snprintf(title, sizeof title, "vemix - %s", model);
  if (std::strcmp(title, window_title) == 0) return;
  std::memcpy(window_title, title, sizeof window_title);
  SDL_WM_SetCaption(window_title, "vemix");
}

void window_icon_set(void) {
  char path[PATH_BUFFER_SIZE];
  const char *parts[] = {image_data_dir(), ICON_NAME};
  if (home_path(path, sizeof path, parts, 2)) return;
  std::FILE *fp = open_regular_file(path);
  // The 1 hands fp to the stream; fp is closed by hand only when no stream was made.
  SDL_RWops *stream = fp ? SDL_RWFromFP(fp, 1) : nullptr;
  if (!stream) {
    if (fp) std::fclose(fp);
    return;
  }
  // The 1 closes the stream, and fp with it, even when loading fails.
  SDL_Surface *icon = SDL_LoadBMP_RW(stream, 1);
  if (!icon) return;
  // Must precede SDL_WM_SetIcon, which derives the mask from this key when given none.
  SDL_SetColorKey(icon, SDL_SRCCOLORKEY, SDL_MapRGB(icon->format, ICON_KEY_R, ICON_KEY_G, ICON_KEY_B));
  SDL_WM_SetIcon(icon, nullptr);
  SDL_FreeSurface(icon);
}
