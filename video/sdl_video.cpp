// The video mode and the composition of every displayed frame: the emulated
// picture enlarged by an integer scale, then the on-screen components over it.
#include "video/sdl_video.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/roms.h"
#include "files/file_list.h"
#include "files/save_states.h"
#include "base/paths.h"
#include "base/front_end.h"
#include "machine/z80.h"
#include "ui/components.h"
#include "ui/dialog.h"
#include "ui/hotspots.h"
#include "ui/keys.h"
#include "ui/remap.h"
#include "ui/runopts.h"
#include "video/sdl_hotspot_marks.h"
#include "video/sdl_images.h"
#include "video/notification_box.h"
#include "video/panels.h"
#include "ui/save_state_grid.h"
#include "video/sdl_picture.h"
#include "video/sdl_text.h"
#include "video/sdl_window.h"
#include "video/sdl_draw.h"
#include "ui/display.h"

video_origins_t video_origins;



// ---------------------------------------------------------------------------
// Mode setting

static void compute_origins(void) {
  int s = video.scale;
  emulator.xoffset = 256 * s < video.xres ? (video.xres - 320 * s) / 2 : -32 * s;
  emulator.yoffset = (video.yres - 200 * s) / 2;

  int px = (video.xres - 256 * s) / 2;
  int py = (video.yres - 192 * s) / 2;
  video_origins.panel_x = px > 0 ? px : 0;
  video_origins.panel_y = py > 0 ? py : 0;
  // The save-state dialog with its shadow, centred.
  video_origins.sstate_x = (video.screen->w - (SAVE_STATE_DIALOG_W + 8) * s) / 2;
  video_origins.sstate_y = (video.screen->h - (SAVE_STATE_DIALOG_H + 8) * s) / 2;

  for (runtime_options_t &page : runtime_options) {
    page.xoffset = video_origins.panel_x;
    page.yoffset = video_origins.panel_y;
  }
  load_file_dialog.origin_x = video_origins.panel_x;
  load_file_dialog.origin_y = video_origins.panel_y;
  save_state_dialog.origin_x = video_origins.sstate_x;
  save_state_dialog.origin_y = video_origins.sstate_y;
}

int fullscreen_scale(int display_w, int display_h) {
  const int by_width = display_w / VIDEO_DEFAULT.xres, by_height = display_h / VIDEO_DEFAULT.yres;
  int scale = by_width < by_height ? by_width : by_height;
  if (scale > LARGEST_SCALE) scale = LARGEST_SCALE;
  return scale < 1 ? 1 : scale;
}

// On the desktop, full screen takes the display's own size and enlarges the
// picture by the largest whole factor that fits, centred by the origins;
// the window size comes back with the window. The handheld's display wrapper
// presents every mode on its own screen.
static void fullscreen_resolution(void) {
#ifndef VEMIX_HANDHELD
  static int display_w = 0, display_h = 0;
  static bool in_fullscreen = false;
  static int window_xres, window_yres, window_scale;
  if (!video.screen) {
    // Before the first mode the display's size is the desktop's.
    const SDL_VideoInfo *info = SDL_GetVideoInfo();
    if (info) {
      display_w = info->current_w;
      display_h = info->current_h;
    }
  }
  const bool wanted = (video.flags & SDL_FULLSCREEN) && display_w >= VIDEO_DEFAULT.xres && display_h >= VIDEO_DEFAULT.yres;
  if (wanted && !in_fullscreen) {
    window_xres = video.xres;
    window_yres = video.yres;
    window_scale = video.scale;
    video.xres = display_w;
    video.yres = display_h;
    video.scale = fullscreen_scale(display_w, display_h);
  } else if (!wanted && in_fullscreen) {
    video.xres = window_xres;
    video.yres = window_yres;
    video.scale = window_scale;
  }
  in_fullscreen = wanted;
#endif
}

int sdl_video_setmode(void) {
  if (!video.screen) window_icon_set();
  fullscreen_resolution();
  for (;;) {
    video.screen = SDL_SetVideoMode(video.xres, video.yres, 16, video.flags | SDL_ANYFORMAT);
    if (video.screen) break;
    fprintf(stderr, "%s: Cannot set video mode: %i x %i: %s\n", "sdl_video_setmode", video.xres,
            video.yres, SDL_GetError());
    if (video.xres == 320) exit(1);
    video.xres = 320;
    video.yres = 240;
    video.scale = 1;
  }
  SDL_ShowCursor(SDL_DISABLE);
  compute_origins();

  if (fonts_init() || vemixicons_init() || vkeyb_init() || control_bar_init()) exit(1);

  // The hotspots follow the new scale. Their layout depends on nothing else,
  // so laying out the table before hotspots_init has built it (at the
  // first mode set) is harmless: it lays the table out again.
  hotspots_resize(COMP_ALL);

  video.redraw = 1;
  return 0;
}

// ---------------------------------------------------------------------------
// Frame composition



// Blits a text surface centred on the screen and frees it; a text that could
// not be rendered (null) makes the blit fail, which ends the program.
static void blit_text_centred(SDL_Surface *text) {
  SDL_Rect dst = {0, 0, 0, 0};
  if (text) {
    dst.x = (Sint16)((video.screen->w - text->w) / 2);
    dst.y = (Sint16)((video.screen->h - text->h) / 2);
  }
  video_blit_or_exit("sdl_video_update", text, nullptr, video.screen, &dst);
  SDL_FreeSurface(text);
}

static void draw_paused_box(void) {
  int s = video.scale;
  SDL_Rect box = {(Sint16)((video.screen->w - 64 * s) / 2), (Sint16)((video.screen->h - 24 * s) / 2),
                  (Uint16)(64 * s), (Uint16)(24 * s)};
  draw_shadow(box, 170);
  blit_text_centred(BMF_RenderText(BMF_FONT_ZX82, " Paused ", (Uint32)colours.emu_bg, (Uint32)colours.colour_key));
}

void video_wrap_path(char *out, size_t size, const char *lead, const char *path, int width) {
  if (width < 1) width = 1;
  size_t at = (size_t)snprintf(out, size, "%s", lead);
  int column = width;  // the lead ends a line of its own
  for (const char *p = path; *p && at + 2 < size;) {
    // The next piece: up to and with the next "/", or the rest.
    const char *slash = strchr(p + 1, '/');
    int piece = slash ? (int)(slash - p) : (int)strlen(p);
    if (column + piece > width) {
      out[at++] = '\n';
      column = 0;
    }
    for (int k = 0; k < piece && at + 1 < size; k++) {
      if (column == width) {
        out[at++] = '\n';
        column = 0;
        if (at + 1 >= size) break;
      }
      out[at++] = *p++;
      column++;
    }
  }
  out[at < size ? at : size - 1] = '\0';
}

// Lasts while the model's ROM image is missing: without it the machine
// runs through zeroed memory and shows nothing of its own.
static void draw_missing_rom(const char *path) {
  char text[2 * PATH_BUFFER_SIZE];
  video_wrap_path(text, sizeof text, "Copy it to", path, video.screen->w / (8 * video.scale) - MESSAGE_BOX_MARGIN_CHARS);
  notification_draw_box(model_is_zx80() ? "ZX80 ROM image missing" : "ZX81 ROM image missing", text, BOX_IN_THE_MIDDLE);
}

static void draw_vkeyb_and_control_bar(void) {
  if (vkeyb.alpha != 0) {
    SDL_Rect at = {(Sint16)vkeyb.xoffset, (Sint16)vkeyb.yoffset, 0, 0};
    video_blit_or_exit("sdl_video_update", vkeyb.scaled, nullptr, video.screen, &at);
  }
  SDL_Rect at = {(Sint16)control_bar.xoffset, (Sint16)control_bar.yoffset, 0, 0};
  video_blit_or_exit("sdl_video_update", control_bar.scaled, nullptr, video.screen, &at);
}

static void draw_input_id(void) {
  char number[16];
  snprintf(number, sizeof number, "%i", current_input_id);
  int font = model_is_zx80() ? BMF_FONT_ZX80 : BMF_FONT_ZX81;
  blit_text_centred(BMF_RenderText(font, number, frame_colours.paper_rgb, frame_colours.ink_rgb));
}

// Whether anything but the picture is drawn in this frame. Every layer that
// video_compose draws over the picture is named here: while one is shown,
// and in the frame after it went, the whole picture is drawn again under it.
static int layers_over_picture(void) {
  return !emulator.state || emulator.paused || zxrom_missing() || save_state_dialog.state ||
         load_file_dialog.state || vkeyb.state || dialog.state || get_active_component() != COMP_EMU ||
         notification_pending() || (show_input_id && current_input_id != -1);
}

// Whether the last frame drew anything but the picture.
static int layers_last_frame = 1;

// What decides the look of the virtual keyboard, its control bar and their
// marks. While the keyboard is the only layer over the picture and none of
// this changed since the last frame, a frame redraws only the picture's
// changed rows, and the keyboard, the bar and the marks inside those rows
// alone (the rest of the screen already shows them over the same picture).
struct keyboard_look_t {
  hotspot_t hotspots[MAX_HOTSPOTS];
  int keyboard_buffer[KEYBOARD_BUFFER_SIZE];
  vkeyb_t vkeyb;
  control_bar_t control_bar;
  ctrl_remapper_t remapper;
  colours_t colours;
  int model;
};
static keyboard_look_t keyboard_look_drawn, keyboard_look_now;
static int keyboard_look_valid;

static int keyboard_only_layer(void) {
  return emulator.state && !emulator.paused && !zxrom_missing() && vkeyb.state &&
         get_active_component() == COMP_VKEYB && !load_file_dialog.state && !save_state_dialog.state &&
         !notification_pending() && !(show_input_id && current_input_id != -1);
}

// Whether the keyboard looks as it did when last drawn; remembers its look.
static int keyboard_look_unchanged(void) {
  keyboard_look_t &now = keyboard_look_now;
  std::memcpy(now.hotspots, hotspots, sizeof now.hotspots);
  std::memcpy(now.keyboard_buffer, keyboard_buffer, sizeof now.keyboard_buffer);
  now.vkeyb = vkeyb;
  now.control_bar = control_bar;
  now.remapper = ctrl_remapper;
  now.colours = colours;
  now.model = model_is_zx80();
  int same = keyboard_look_valid && std::memcmp(&now, &keyboard_look_drawn, sizeof now) == 0;
  keyboard_look_drawn = now;
  keyboard_look_valid = 1;
  return same;
}

void video_composition_defaults(void) {
  layers_last_frame = 1;
  keyboard_look_valid = 0;
  picture_mark_all_rows();
}

void video_compose(void) {
  video_derive_frame_colours();

  // A double-buffered screen holds an older frame after each flip, so it
  // is composed in full like a cleared one.
  int layers = layers_over_picture();
  int whole = video.redraw || layers || layers_last_frame || (video.screen->flags & SDL_DOUBLEBUF);
  int keyboard_only = keyboard_only_layer();
  int keyboard_same = keyboard_only && keyboard_look_unchanged();
  if (!keyboard_only) keyboard_look_valid = 0;
  if (keyboard_same && layers_last_frame && !video.redraw && !(video.screen->flags & SDL_DOUBLEBUF)) {
    SDL_Rect changed[PICTURE_HEIGHT];
    int changed_count = picture_draw(0, changed);
    for (int k = 0; k < changed_count; k++) {
      SDL_SetClipRect(video.screen, &changed[k]);
      draw_vkeyb_and_control_bar();
      hotspots_render();
    }
    SDL_SetClipRect(video.screen, nullptr);
    if (changed_count > 0) SDL_UpdateRects(video.screen, changed_count, changed);
    return;
  }
  layers_last_frame = layers;
  if (video.redraw) {
    video.redraw = 0;
    video_fill_or_exit("sdl_video_update", video.screen, nullptr, frame_colours.paper);
  }
  SDL_Rect changed[PICTURE_HEIGHT];
  int changed_count = 0;
  if (emulator.state) {
    changed_count = picture_draw(whole, changed);
    if (emulator.paused) draw_paused_box();
    if (const char *rom = zxrom_missing()) draw_missing_rom(rom);
  }
  save_state_dialog_render();
  load_file_dialog_render();
  if (vkeyb.state) draw_vkeyb_and_control_bar();
  int page = runtime_options_which();
  if (page >= 0 && page < RUNTIME_OPTIONS_PAGES) runtime_options_render(page);
  dialog_render();
  hotspots_render();
  notification_show(NOTIFICATION_SHOW, nullptr);
  if (show_input_id && current_input_id != -1) draw_input_id();

  // Only the picture changed: hand SDL just its changed rows.
  if (whole) SDL_Flip(video.screen);
  else if (changed_count > 0) SDL_UpdateRects(video.screen, changed_count, changed);
}

// SDL's dummy video driver offers itself only when SDL_VIDEODRIVER names
// it; the caller's own value is put back at once.
static int video_init_dummy(void) {
  static constexpr char VARIABLE[] = "SDL_VIDEODRIVER";
  const char *before = std::getenv(VARIABLE);
  std::string kept = before ? before : "";
  setenv(VARIABLE, "dummy", 1);
  int result = SDL_VideoInit("dummy", 0);
  if (before) setenv(VARIABLE, kept.c_str(), 1);
  else unsetenv(VARIABLE);
  return result;
}

int sdl_video_start_in_memory(int width, int height, const char **why) {
  if (video_init_dummy() < 0) {
    *why = SDL_GetError();
    return 1;
  }
  video.flags = SDL_SWSURFACE;
  video.xres = width;
  video.yres = height;
  video.scale = 1;
  sdl_video_setmode();
  return 0;
}

void sdl_video_stop_in_memory(void) {
  images_free_all();
  SDL_VideoQuit();
  video.screen = nullptr;
}
