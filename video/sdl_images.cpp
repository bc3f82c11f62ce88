// The image resources: font strips, icon strip and keyboard pictures, read
// once from the data directory, and their copies enlarged to the current
// scale, rebuilt after every mode change. The control bar is built from the
// icons.
#include "video/sdl_images.h"

#include <cstdio>

#include "base/dirs.h"
#include "base/paths.h"
#include "base/regular_file.h"
#include "base/front_end.h"
#include "video/sdl_text.h"
#include "video/sdl_draw.h"
#include "video/sdl_picture.h"
#include "ui/display.h"

vemixicons_t vemixicons;

// Every image is kept in the screen's format, so none can be built before a
// video mode is set (the component executive may ask for one earlier).
static int no_video_mode(const char *who) {
  if (video.screen && SDL_GetVideoSurface()) return 0;
  fprintf(stderr, "%s: Cannot create surface: %s\n", who, "no video mode set");
  return 1;
}

static void free_surface(SDL_Surface **surface) {
  if (*surface) SDL_FreeSurface(*surface);
  *surface = nullptr;
}

// Reads data/<name> in display format into *image unless it is loaded
// already. what names the kind of image in the failure message.
static int load_image(const char *who, const char *what, const char *name, SDL_Surface **image) {
  if (*image) return 0;
  char path[PATH_BUFFER_SIZE];
  const char *parts[] = {image_data_dir(), name};
  SDL_Surface *loaded = nullptr;
  if (home_path(path, sizeof path, parts, 2) == 0) {
    // Only a regular file: a pipe planted in data/ would hang the start.
    std::FILE *fp = open_regular_file(path);
    SDL_RWops *stream = fp ? SDL_RWFromFP(fp, 1) : nullptr;
    if (stream) loaded = SDL_LoadBMP_RW(stream, 1);
    else if (fp) std::fclose(fp);
    else SDL_SetError("no regular file can be read there");
  } else {
    SDL_SetError("path too long");
  }
  if (!loaded) {
    fprintf(stderr, "%s: Cannot load %s image %s: %s\n", who, what, path, SDL_GetError());
    return 1;
  }
  *image = SDL_DisplayFormat(loaded);
  SDL_FreeSurface(loaded);
  if (!*image) {
    fprintf(stderr, "%s: Cannot create surface: %s\n", who, SDL_GetError());
    return 1;
  }
  return 0;
}

// A new surface in the screen's format holding source enlarged by the scale.
static SDL_Surface *scaled_copy(const char *who, SDL_Surface *source) {
  int s = video.scale;
  SDL_PixelFormat *fmt = video.screen->format;
  SDL_Surface *copy = SDL_CreateRGBSurface(SDL_SWSURFACE, source->w * s, source->h * s, fmt->BitsPerPixel,
                                           fmt->Rmask, fmt->Gmask, fmt->Bmask, fmt->Amask);
  if (!copy) {
    fprintf(stderr, "%s: Cannot create RGB surface: %s\n", who, SDL_GetError());
    return nullptr;
  }
  scale_surface(source, copy);
  return copy;
}

static int set_colour_key(const char *who, SDL_Surface *surface) {
  Uint32 key = map_rgb(video.screen->format, (Uint32)colours.colour_key);
  if (SDL_SetColorKey(surface, SDL_SRCCOLORKEY, key) < 0) {
    fprintf(stderr, "%s: Cannot set surface colour key: %s\n", who, SDL_GetError());
    return 1;
  }
  return 0;
}

int fonts_init(void) {
  static const char *who = "fonts_init";
  if (no_video_mode(who)) return 1;
  struct {
    bmf_font_t *font;
    const char *file;
  } const fonts[] = {{&zx80font, "zx80font.bmp"}, {&zx81font, "zx81font.bmp"}, {&zx82font, "zx82font.bmp"}};
  for (const auto &entry : fonts)
    for (int i = 0; i < BMF_COPIES; i++) free_surface(&entry.font->scaled[i]);
  for (const auto &entry : fonts) {
    bmf_font_t *font = entry.font;
    if (!font->unscaled) {
      if (load_image(who, "font", entry.file, &font->unscaled)) return 1;
      if (set_colour_key(who, font->unscaled)) return 1;
    }
    font->scaled[0] = scaled_copy(who, font->unscaled);
    if (!font->scaled[0]) return 1;
    if (set_colour_key(who, font->scaled[0])) return 1;
    font->colour[0] = (Uint32)colours.bmf_fg_default;
    for (int i = 0; i < BMF_COPIES; i++) font->usage[i] = 0;
  }
  return 0;
}

int vemixicons_init(void) {
  static const char *who = "vemixicons_init";
  if (no_video_mode(who)) return 1;
  free_surface(&vemixicons.scaled);
  if (load_image(who, "icons", "vemixicons.bmp", &vemixicons.unscaled)) return 1;
  vemixicons.scaled = scaled_copy(who, vemixicons.unscaled);
  return vemixicons.scaled ? 0 : 1;
}

int vkeyb_alpha_apply(void) {
  if (!vkeyb.scaled) return 0;  // applied when the picture is next built
  if (SDL_SetAlpha(vkeyb.scaled, SDL_SRCALPHA, (Uint8)(vkeyb.alpha & 0xff)) < 0) {
    fprintf(stderr, "%s: Cannot set surface alpha: %s\n", "vkeyb_alpha_apply", SDL_GetError());
    return 1;
  }
  return 0;
}

int vkeyb_init(void) {
  static const char *who = "vkeyb_init";
  if (no_video_mode(who)) return 1;
  free_surface(&vkeyb.scaled);
  if (load_image(who, "keyboard", "zx80kybd.bmp", &vkeyb.zx80unscaled)) return 1;
  if (load_image(who, "keyboard", "zx81kybd.bmp", &vkeyb.zx81unscaled)) return 1;
  int is_zx80 = model_is_zx80();
  vkeyb.scaled = scaled_copy(who, is_zx80 ? vkeyb.zx80unscaled : vkeyb.zx81unscaled);
  if (!vkeyb.scaled) return 1;
  if (vkeyb.alpha < 255 && vkeyb_alpha_apply()) return 1;
  vkeyb.xoffset = (video.xres - vkeyb.scaled->w) / 2;
  vkeyb.yoffset = (video.yres - vkeyb.scaled->h) / 2;
  return 0;
}

int control_bar_init(void) {
  static const char *who = "control_bar_init";
  if (no_video_mode(who)) return 1;
  int s = video.scale;
  free_surface(&control_bar.scaled);
  SDL_PixelFormat *fmt = video.screen->format;
  control_bar.scaled = SDL_CreateRGBSurface(SDL_SWSURFACE, 256 * s, 18 * s, fmt->BitsPerPixel, fmt->Rmask,
                                            fmt->Gmask, fmt->Bmask, fmt->Amask);
  SDL_Surface *bar = control_bar.scaled;
  if (!bar) {
    fprintf(stderr, "%s: Cannot create RGB surface: %s\n", who, SDL_GetError());
    return 1;
  }
  if (set_colour_key(who, bar)) return 1;
  if (SDL_FillRect(bar, nullptr, map_rgb(video.screen->format, (Uint32)colours.colour_key)) < 0) {
    fprintf(stderr, "%s: FillRect error: %s\n", who, SDL_GetError());
    return 1;
  }

  // Black panels behind the icon groups, x and width in base pixels.
  static const int panels[][2] = {{0, 18}, {34, 18}, {68, 86}, {170, 69}};
  for (const auto &panel : panels) {
    SDL_Rect r = {(Sint16)(panel[0] * s), 0, (Uint16)(panel[1] * s), (Uint16)(18 * s)};
    if (SDL_FillRect(bar, &r, SDL_MapRGB(bar->format, 0, 0, 0)) < 0) {
      fprintf(stderr, "%s: FillRect error: %s\n", who, SDL_GetError());
      return 1;
    }
  }

  // Icons: destination x in base pixels and the icon shown there; three of
  // them show the current state of a setting (off picture, on picture).
  struct icon_slot {
    int x;
    int icon;
  };
  const icon_slot icons[] = {
      {1, 0},
      {35, 1},
      {69, vkeyb.autohide ? 3 : 2},
      {86, vkeyb.toggle_shift ? 5 : 4},
      {103, 8},
      {120, 9},
      {137, emulator.invert ? 7 : 6},
      {171, 10},
      {188, 11},
      {205, 12},
      {222, 13},
  };
  for (const auto &slot : icons) {
    SDL_Rect src = {(Sint16)(16 * s * slot.icon), 0, (Uint16)(16 * s), (Uint16)(16 * s)};
    SDL_Rect dst = {(Sint16)(slot.x * s), (Sint16)s, 0, 0};
    if (SDL_BlitSurface(vemixicons.scaled, &src, bar, &dst) < 0) {
      fprintf(stderr, "%s: BlitSurface error: %s\n", who, SDL_GetError());
      return 1;
    }
  }

  int x = (video.xres - 256 * s) / 2;
  int y = emulator.yoffset - 19 * s;
  control_bar.xoffset = x > 0 ? x : 0;
  control_bar.yoffset = y > 0 ? y : 0;
  return 0;
}

void images_free_all(void) {
  free_surface(&control_bar.scaled);
  free_surface(&vkeyb.zx80unscaled);
  free_surface(&vkeyb.zx81unscaled);
  free_surface(&vkeyb.scaled);
  free_surface(&vemixicons.unscaled);
  free_surface(&vemixicons.scaled);
  bmf_font_t *fonts[] = {&zx80font, &zx81font, &zx82font};
  for (bmf_font_t *font : fonts) free_surface(&font->unscaled);
  for (bmf_font_t *font : fonts)
    for (int i = 0; i < BMF_COPIES; i++) free_surface(&font->scaled[i]);
}
