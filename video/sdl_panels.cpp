// The panels drawn over the picture: the save-state dialog, the file
// selector, the runtime-options pages and the dialog box. Everything is
// filled rectangles and front-end font text in the frame's ink and paper.
#include "video/sdl_panels.h"

#include <cstdio>
#include <cstring>

#include "engine/sdl_engine.h"
#include "files/sdl_loadsave.h"
#include "hotspots/sdl_hotspots.h"
#include "input/sdl_input.h"
#include "input/sdl_remap.h"
#include "sound/sdl_sound.h"
#include "video/sdl_text.h"
#include "video/sdl_video.h"

// Bytes of the page texts: the two control bytes and the frame glyphs of
// the front-end font. Kept as macros so that adjacent literals end every
// hexadecimal escape.
#define INV "\x02"
#define FLD "\x01"
#define CORNER_UL "\x87"
#define CORNER_UR "\x84"
#define CORNER_LL "\x82"
#define CORNER_LR "\x81"
#define EDGE_H "\x83"
#define EDGE_R "\x85"
#define EDGE_L "\x90"
#define CHEQUER "\x88"
#define EDGE_H5 EDGE_H EDGE_H EDGE_H EDGE_H EDGE_H
#define EDGE_H10 EDGE_H5 EDGE_H5
#define EDGE_H30 EDGE_H10 EDGE_H10 EDGE_H10
#define CHEQUER10 CHEQUER CHEQUER CHEQUER CHEQUER CHEQUER CHEQUER CHEQUER CHEQUER CHEQUER CHEQUER
#define BUTTON_LESS EDGE_L INV "<" INV EDGE_R
#define BUTTON_MORE EDGE_L INV ">" INV EDGE_R
#define KEY(k) INV k INV

const char *runtime_options_text0[RUNTIME_OPTIONS_LINES] = {
    INV " Hardware Options           1/4 " INV,
    "",
    "Machine Model:",
    "",
    "  (" FLD " " FLD ") ZX80  (" FLD " " FLD ") ZX81",
    "",
    "RAM Size " BUTTON_LESS " " FLD "  K" BUTTON_MORE,
    "",
    "Frameskip" BUTTON_LESS "   " FLD " " BUTTON_MORE,
    "", "", "", "", "", "", "", "", "", "", "", "",
    FLD " ",
    "",
    "          Save    Exit   Next" BUTTON_MORE,
};

const char *runtime_options_text1[RUNTIME_OPTIONS_LINES] = {
    INV " Sound Options              2/4 " INV,
    "",
    "Sound Device:",
    "",
    "  (" FLD " " FLD ") None",
    "",
    "  (" FLD " " FLD ") AY Chip Based",
    "",
    "     (" FLD " " FLD ") Quicksilva Sound Board",
    "",
    "     (" FLD " " FLD ") BI-PAK ZON X-81",
    "",
    "     (" FLD " " FLD ") ACB Stereo",
    "",
    "  (" FLD " " FLD ") VSYNC (TV Speaker)",
    "", "", "", "", "", "",
    FLD " ",
    "",
    BUTTON_LESS "Back   Save    Exit   Next" BUTTON_MORE,
};

const char *runtime_options_text2[RUNTIME_OPTIONS_LINES] = {
    INV " GUI Options                3/4 " INV,
    "",
    "Volume    " BUTTON_LESS "  " FLD "   " BUTTON_MORE,
    "",
    "Key Repeat:",
    "",
    "  Delay   " BUTTON_LESS FLD "   ms" BUTTON_MORE,
    "",
    "  Interval" BUTTON_LESS FLD "   ms" BUTTON_MORE,
    "",
    "Colours:",
    "",
    "  Fore:R" BUTTON_LESS FLD "  " BUTTON_MORE " Back:R" BUTTON_LESS FLD "  " BUTTON_MORE,
    "",
    "       G" BUTTON_LESS FLD "  " BUTTON_MORE "      G" BUTTON_LESS FLD "  " BUTTON_MORE,
    "",
    "       B" BUTTON_LESS FLD "  " BUTTON_MORE "      B" BUTTON_LESS FLD "  " BUTTON_MORE,
    "", "", "", "",
    FLD " ",
    "",
    BUTTON_LESS "Back   Save    Exit   Next" BUTTON_MORE,
};

const char *runtime_options_text3[RUNTIME_OPTIONS_LINES] = {
    INV " Dingoo A320 button mapper  4/4 " INV,
    "",
    "   " CORNER_UL EDGE_H5 "DINGOO BUTTONS" EDGE_H5 INV CORNER_UR INV,
    "    " KEY(" L ") "                  " KEY(" R ") "    ",
    CORNER_UL EDGE_H30 INV CORNER_UR INV,
    EDGE_R "         " CORNER_UL EDGE_H10 INV CORNER_UR INV "         " EDGE_L,
    EDGE_R "    " KEY(" ") "    " EDGE_R CHEQUER10 EDGE_L "    " KEY("X") "    " EDGE_L,
    EDGE_R "   " KEY("   ") "   " EDGE_R CHEQUER10 EDGE_L "  " KEY("Y") "   " KEY("A") "  " EDGE_L,
    EDGE_R "    " KEY(" ") "    " EDGE_R CHEQUER10 EDGE_L "    " KEY("B") "    " EDGE_L,
    EDGE_R "         " EDGE_R CHEQUER10 EDGE_L "         " EDGE_L,
    EDGE_R "   " KEY("SEL") "   " INV CORNER_LL EDGE_H10 CORNER_LR INV "   " KEY("STR") "   " EDGE_L,
    INV CORNER_LL EDGE_H30 CORNER_LR INV,
    "",
    "   " CORNER_UL EDGE_H5 " ZX KEYBOARD " EDGE_H5 EDGE_H INV CORNER_UR INV,
    "      " KEY("1") " " KEY("2") " " KEY("3") " " KEY("4") " " KEY("5") " " KEY("6") " " KEY("7") " " KEY("8")
        " " KEY("9") " " KEY("0"),
    "      " KEY("Q") " " KEY("W") " " KEY("E") " " KEY("R") " " KEY("T") " " KEY("Y") " " KEY("U") " " KEY("I")
        " " KEY("O") " " KEY("P"),
    "      " KEY("A") " " KEY("S") " " KEY("D") " " KEY("F") " " KEY("G") " " KEY("H") " " KEY("J") " " KEY("K")
        " " KEY("L") " " KEY("[NEWLN]"),
    KEY("[SHIFT]") " " KEY("Z") " " KEY("X") " " KEY("C") " " KEY("V") " " KEY("B") " " KEY("N") " " KEY("M") " "
        KEY(".") " " KEY("[SPACE]"),
    "",
    FLD,
    FLD,
    FLD,
    FLD,
    BUTTON_LESS "Back   Save    Exit          ",
};


// ---------------------------------------------------------------------------
// Drawing primitives in the frame's ink and paper

namespace {

const char *const WHO = "sdl_video_update";

void fill(int x, int y, int w, int h, Uint32 pixel) {
  if (w <= 0 || h <= 0) return;
  SDL_Rect r = {(Sint16)x, (Sint16)y, (Uint16)w, (Uint16)h};
  video_fill_or_exit(WHO, video.screen, &r, pixel);
}

// Draws text in the front-end font at (x, y): ink on paper, or paper on ink
// when inverse.
void text_at(int x, int y, const char *text, bool inverse) {
  Uint32 fg = inverse ? frame_colours.paper_rgb : frame_colours.ink_rgb;
  Uint32 bg = inverse ? frame_colours.ink_rgb : frame_colours.paper_rgb;
  text_blit_at(WHO, x, y, text, fg, bg);
}

int text_width(const char *text) { return (int)std::strlen(text) * 8 * video.scale; }

// An 8 x 8 bitmap, one byte per row from the top, bit 7 leftmost: each set
// bit a square of 4s x 4s at (x, y).
using bitmap8_t = unsigned char[8];
void bitmap_at(int x, int y, const bitmap8_t &rows, Uint32 pixel) {
  int cell = 4 * video.scale;
  for (int row = 0; row < 8; row++)
    for (int bit = 0; bit < 8; bit++)
      if (rows[row] & (0x80 >> bit)) fill(x + cell * bit, y + cell * row, cell, cell, pixel);
}

void shadow(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  SDL_Rect r = {(Sint16)x, (Sint16)y, (Uint16)w, (Uint16)h};
  draw_shadow(r, 64);
}

// ---------------------------------------------------------------------------
// The save-state dialog

const bitmap8_t SAVE_STATE_DIGITS[SAVE_STATE_SLOTS] = {
    {0x00, 0x18, 0x28, 0x08, 0x08, 0x08, 0x3e, 0x00}, {0x00, 0x3c, 0x42, 0x02, 0x3c, 0x40, 0x7e, 0x00},
    {0x00, 0x3c, 0x42, 0x0c, 0x02, 0x42, 0x3c, 0x00}, {0x00, 0x08, 0x18, 0x28, 0x48, 0x7e, 0x08, 0x00},
    {0x00, 0x7e, 0x40, 0x7c, 0x02, 0x42, 0x3c, 0x00}, {0x00, 0x3c, 0x40, 0x7c, 0x42, 0x42, 0x3c, 0x00},
    {0x00, 0x7e, 0x02, 0x04, 0x08, 0x10, 0x10, 0x00}, {0x00, 0x3c, 0x42, 0x3c, 0x42, 0x42, 0x3c, 0x00},
    {0x00, 0x3c, 0x42, 0x42, 0x3e, 0x02, 0x3c, 0x00},
};

// The horizontal bars between the rows of slots and around Exit.
constexpr int SAVE_STATE_BARS_Y[] = {40, 76, 112, 124};

}  // namespace

void sdl_save_state_dialog_render(void) {
  if (!save_state_dialog.state) return;
  const int s = video.scale;
  const int x = save_state_dialog.origin_x, y = save_state_dialog.origin_y;
  const Uint32 ink = frame_colours.ink, paper = frame_colours.paper;
  for (int k = 0; k < 4; k++) fill(x + 36 * s * k, y + 8 * s, 4 * s, 104 * s, ink);
  for (int bar_y : SAVE_STATE_BARS_Y) fill(x, y + bar_y * s, 112 * s, 4 * s, ink);
  shadow(x + 112 * s, y + 8 * s, 8 * s, 120 * s);
  shadow(x + 8 * s, y + 128 * s, 112 * s, 8 * s);
  text_at(x, y, save_state_dialog.mode == 0 ? " Save State   " : " Load State   ", true);
  text_at(x, y + 116 * s, "     Exit     ", true);
  for (int n = 0; n < SAVE_STATE_SLOTS; n++) {
    int cell_x = x + 4 * s + 36 * s * (n % 3);
    int cell_y = y + 8 * s + 36 * s * (n / 3);
    bool used = save_state_dialog.slots[n] != 0;
    fill(cell_x, cell_y, 32 * s, 32 * s, used ? ink : paper);
    bitmap_at(cell_x, cell_y, SAVE_STATE_DIGITS[n], used ? paper : ink);
  }
}

// ---------------------------------------------------------------------------
// The file selector

const char *file_dialog_shown_name(const char *name, char (&out)[FILE_DIALOG_SHOWN_NAME + 1]) {
  constexpr int HEAD = 15, TAIL = 14;
  size_t length = std::strlen(name);
  if (length <= (size_t)FILE_DIALOG_SHOWN_NAME) {
    std::memcpy(out, name, length + 1);
  } else {
    std::memcpy(out, name, HEAD);
    out[HEAD] = '~';
    std::memcpy(out + HEAD + 1, name + length - TAIL, TAIL + 1);
  }
  return out;
}

namespace {

constexpr int LIST_LINES = 20;
constexpr int SCROLL_TRACK_CELLS = 18;
const char GLYPH_SCROLL_UP[] = "\x96";
const char GLYPH_SCROLL_DOWN[] = "\x97";
const char GLYPH_TRACK[] = "\x88";

void scroll_bar(void) {
  const int s = video.scale;
  const hotspot_t &up = hotspots[HS_LDFILE_SBUP];
  const hotspot_t &down = hotspots[HS_LDFILE_SBDOWN];
  const hotspot_t &track = hotspots[HS_LDFILE_SBPGUP];
  const hotspot_t &handle = hotspots[HS_LDFILE_SBHANDLE];
  text_at(up.hl_x, up.hl_y, GLYPH_SCROLL_UP, true);
  text_at(down.hl_x, down.hl_y, GLYPH_SCROLL_DOWN, true);
  for (int k = 0; k < SCROLL_TRACK_CELLS; k++) text_at(track.hl_x, track.hl_y + 8 * s * k, GLYPH_TRACK, false);
  fill(handle.hl_x, handle.hl_y, handle.hl_w, handle.hl_h, frame_colours.ink);
  text_at(handle.hl_x, handle.hl_y + handle.hl_h / 2 - 4 * s, "=", true);
}

}  // namespace

void sdl_load_file_dialog_render(void) {
  if (!load_file_dialog.state) return;
  const int s = video.scale;
  const int x = load_file_dialog.origin_x, y = load_file_dialog.origin_y;
  fill(x, y + 8 * s, 256 * s, 176 * s, frame_colours.paper);
  text_at(x, y, " Load File                  ", true);
  char position[32];
  std::snprintf(position, sizeof position, "%i/%i ", load_file_dialog.selected_row + 1, load_file_dialog.entry_count);
  text_at(x + 256 * s - text_width(position), y, position, true);

  const int top = load_file_dialog.top_row;
  for (int i = top < 0 ? 0 : top; i < load_file_dialog.entry_count && i < top + LIST_LINES; i++) {
    if (!load_file_dialog.list) break;
    const char *entry = load_file_dialog.list + (size_t)i * (size_t)load_file_dialog.entry_size;
    char shown[FILE_DIALOG_SHOWN_NAME + 1];
    text_at(x, y + 8 * s * (i - top + 2), file_dialog_shown_name(entry, shown), i == load_file_dialog.selected_row);
  }
  text_at(x, y + 184 * s, "          Load    Exit          ", false);
  scroll_bar();
}

// ---------------------------------------------------------------------------
// The runtime-options pages

namespace {

constexpr int BUTTON_MAPPER_PAGE = 3;
const char RESET_LINE[] = "* A reset is scheduled on save *";

// A field's value and whether forming it switches the text mode.
struct field_t {
  char text[JOY_CFG_TEXT_SIZE];
  bool switches;
};

void field_text(field_t *f, const char *text) { std::snprintf(f->text, sizeof f->text, "%s", text); }

// A pair of fields around a radio mark (or the stereo check box): the first
// shows the mark, the second nothing; both switch the mode while the choice
// is active, so the mark is inverse exactly then.
void radio_field(field_t *f, int field, bool active, const char *mark = "O") {
  field_text(f, field % 2 == 0 ? mark : "");
  f->switches = active;
}

void reset_field(field_t *f) { field_text(f, runopts_is_a_reset_scheduled() ? RESET_LINE : ""); }

void hardware_field(field_t *f, int field) {
  switch (field) {
    case 0:
    case 1:
      radio_field(f, field, runopts_emulator_model == 1);
      break;
    case 2:
    case 3:
      radio_field(f, field, runopts_emulator_model == 0);
      break;
    case 4:
      std::snprintf(f->text, sizeof f->text, "%2i", runopts_emulator_ramsize);
      break;
    case 5:
      std::snprintf(f->text, sizeof f->text, "%1i", sdl_emulator.frameskip);
      break;
    case 6:
      reset_field(f);
      break;
    default:
      break;
  }
}

void sound_field(field_t *f, int field) {
  const int dev = runopts_sound_device;
  switch (field / 2) {
    case 0:
      radio_field(f, field, dev == DEVICE_NONE);
      break;
    case 1:
      radio_field(f, field, dev == DEVICE_QUICKSILVA || dev == DEVICE_ZONX);
      break;
    case 2:
      radio_field(f, field, dev == DEVICE_QUICKSILVA);
      break;
    case 3:
      radio_field(f, field, dev == DEVICE_ZONX);
      break;
    case 4:
      radio_field(f, field, runopts_sound_stereo != 0, "X");
      break;
    case 5:
      radio_field(f, field, dev == DEVICE_VSYNC);
      break;
    default:
      if (field == 12) reset_field(f);
      break;
  }
}

// Fields 3 ... 8 of page 3 alternate between foreground and background,
// red to blue.
constexpr int CHANNEL_SHIFT[] = {16, 8, 0};

void gui_field(field_t *f, int field) {
  if (field == 0) {
    std::snprintf(f->text, sizeof f->text, "%3i", sdl_sound.volume);
  } else if (field == 1 || field == 2) {
    std::snprintf(f->text, sizeof f->text, "%3i", field == 1 ? sdl_key_repeat.delay : sdl_key_repeat.interval);
  } else if (field >= 3 && field <= 8) {
    int colour = (field - 3) % 2 == 0 ? colours.emu_fg : colours.emu_bg;
    std::snprintf(f->text, sizeof f->text, "%02x", (colour >> CHANNEL_SHIFT[(field - 3) / 2]) & 0xff);
  } else if (field == 9) {
    reset_field(f);
  }
}

// The first letter of the key a device button types in the emulator (the
// key's name without "SDLK_"); nothing for a key without such a name.
const char *mapped_key(int record) {
  const char *name = keycode_to_keysym(ctrl_remaps[record].remap_id);
  return std::strlen(name) > 5 ? name + 5 : "";
}

// Records of the emulator's mapping of the device buttons.
enum { MAP_UP, MAP_DOWN, MAP_LEFT, MAP_RIGHT, MAP_A, MAP_B, MAP_X, MAP_Y, MAP_L, MAP_R, MAP_SEL, MAP_STR };

// Page 4: the key each device button types, or which half of a key-map
// edit is awaited; fields 2 and 3 show the joystick capture's messages.
void button_mapper_field(field_t *f, int field) {
  switch (field) {
    case 0:
      if (key_map_status == 0)
        std::snprintf(f->text, sizeof f->text, "A=%.1s B=%.1s X=%.1s Y=%.1s L=%.1s R=%.1s SEL=%.1s", mapped_key(MAP_A),
                      mapped_key(MAP_B), mapped_key(MAP_X), mapped_key(MAP_Y), mapped_key(MAP_L), mapped_key(MAP_R),
                      mapped_key(MAP_SEL));
      break;
    case 1:
      if (key_map_status == 0)
        std::snprintf(f->text, sizeof f->text, "UP=%.1s DOWN=%.1s LEFT=%.1s RIGHT=%.1s STR=%.1s", mapped_key(MAP_UP),
                      mapped_key(MAP_DOWN), mapped_key(MAP_LEFT), mapped_key(MAP_RIGHT), mapped_key(MAP_STR));
      else if (key_map_status == 1)
        field_text(f, "  Select a Key on ZX keyboard");
      else if (key_map_status == 2)
        field_text(f, "   Select a button on Dingoo");
      break;
    case 2:
    case 3:
      field_text(f, joy_cfg.text[field - 2]);
      break;
    default:
      break;
  }
}

field_t page_field(int page, int field) {
  field_t f = {{0}, false};
  switch (page) {
    case 0:
      hardware_field(&f, field);
      break;
    case 1:
      sound_field(&f, field);
      break;
    case 2:
      gui_field(&f, field);
      break;
    case BUTTON_MAPPER_PAGE:
      button_mapper_field(&f, field);
      break;
    default:
      break;
  }
  return f;
}

// Walks a page's text as both passes read it. PANEL_INVERSE switches the
// mode, which carries over lines; every line holds an even number of
// switches, so both passes start in the same mode. PANEL_FIELD marks a
// field at the column of the byte after it (an ordinary byte, or the end
// of its line); every other byte is a cell of its own.
template <typename Cell, typename Field>
void walk_page_text(const char *const *lines, bool &inverse, Cell on_cell, Field on_field) {
  for (int l = 0; l < RUNTIME_OPTIONS_LINES; l++) {
    int column = 0;
    for (const char *p = lines[l]; *p; p++) {
      if (*p == PANEL_INVERSE) inverse = !inverse;
      else if (*p == PANEL_FIELD) on_field(l, column);
      else on_cell(l, column++, *p);
    }
  }
}

void put_cell(runopts_page_view_t *view, int line, int column, char c, bool inverse) {
  if (column < 0 || column >= PANEL_COLUMNS) return;
  view->text[line][column] = c;
  view->inverse[line][column] = inverse;
}

}  // namespace

void runopts_page_compose(int page, runopts_page_view_t *view) {
  for (int l = 0; l < RUNTIME_OPTIONS_LINES; l++) {
    std::memset(view->text[l], ' ', PANEL_COLUMNS);
    view->text[l][PANEL_COLUMNS] = '\0';
    std::memset(view->inverse[l], 0, PANEL_COLUMNS);
  }
  if (page < 0 || page >= RUNTIME_OPTIONS_PAGES) return;
  const char *const *lines = runtime_options[page].text;
  bool inverse = false;
  // First pass: every ordinary byte is a character in the current mode.
  walk_page_text(
      lines, inverse, [&](int line, int column, char c) { put_cell(view, line, column, c, inverse); },
      [](int, int) {});
  // Second pass: each field's value lands where the byte after it was drawn.
  int field = 0;
  walk_page_text(lines, inverse, [](int, int, char) {},
                 [&](int line, int column) {
                   field_t f = page_field(page, field++);
                   if (f.switches) inverse = !inverse;
                   for (int k = 0; f.text[k]; k++) put_cell(view, line, column + k, f.text[k], inverse);
                 });
}

// The page being drawn, composed anew on every frame it is shown.
static runopts_page_view_t page_view;

void sdl_runtime_options_render(int page) {
  if (page < 0 || page >= RUNTIME_OPTIONS_PAGES) return;
  const int s = video.scale;
  const int x = runtime_options[page].xoffset, y = runtime_options[page].yoffset;
  fill(x, y + 8 * s, 256 * s, 176 * s, frame_colours.paper);
  runopts_page_compose(page, &page_view);
  // Each run of cells in one mode is one text surface: the same pixels as a
  // surface per character, for far fewer blits. Ink-text spaces over the
  // paper fill (lines 1 ... 22) would change nothing and are left out.
  for (int l = 0; l < RUNTIME_OPTIONS_LINES; l++) {
    const char *text = page_view.text[l];
    const unsigned char *inv = page_view.inverse[l];
    const bool on_paper = l > 0 && l < RUNTIME_OPTIONS_LINES - 1;
    int start = 0;
    while (start < PANEL_COLUMNS) {
      int end = start;
      while (end < PANEL_COLUMNS && inv[end] == inv[start]) end++;
      char run[PANEL_COLUMNS + 1];
      std::memcpy(run, text + start, end - start);
      run[end - start] = '\0';
      bool blank = !inv[start] && std::strspn(run, " ") == (size_t)(end - start);
      if (!(on_paper && blank)) text_at(x + 8 * s * start, y + 8 * s * l, run, inv[start] != 0);
      start = end;
    }
  }
}

// ---------------------------------------------------------------------------
// The dialog box

namespace {

const bitmap8_t DIALOG_ICONS[] = {
    {0x00, 0x10, 0x10, 0x10, 0x10, 0x00, 0x10, 0x00},  // exclamation mark
    {0x00, 0x10, 0x00, 0x30, 0x10, 0x10, 0x38, 0x00},  // i, information
    {0x00, 0x3c, 0x42, 0x04, 0x08, 0x00, 0x08, 0x00},  // question mark
    {0x00, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x00},  // cross
};

const bitmap8_t &dialog_icon(int flags) {
  if (flags & DIALOG_ICON_EXCLAMATION) return DIALOG_ICONS[0];
  if (flags & DIALOG_ICON_INFORMATION) return DIALOG_ICONS[1];
  if (flags & DIALOG_ICON_QUESTION) return DIALOG_ICONS[2];
  return DIALOG_ICONS[3];
}

void dialog_button(int record, const char *label) {
  text_at(hotspots[record].hl_x, hotspots[record].hl_y, label, true);
}

}  // namespace

void sdl_dialog_render(void) {
  if (!dialog.state) return;
  const int s = video.scale;
  const int x = dialog.x, y = dialog.y, w = dialog.w, h = dialog.h;
  const Uint32 ink = frame_colours.ink, paper = frame_colours.paper;
  fill(x, y, w - 8 * s, 8 * s, ink);
  fill(x, y + h - 24 * s, w - 8 * s, 16 * s, ink);
  fill(x + 4 * s, y + 8 * s, w - 16 * s, h - 32 * s, paper);
  fill(x, y + 8 * s, 4 * s, h - 32 * s, ink);
  fill(x + w - 12 * s, y + 8 * s, 4 * s, h - 32 * s, ink);
  fill(x + 36 * s, y + 8 * s, 4 * s, 32 * s, ink);
  fill(x + 4 * s, y + 40 * s, 36 * s, h - 64 * s, ink);
  bitmap_at(x + 4 * s, y + 8 * s, dialog_icon(dialog.flags), ink);

  const char *title = dialog.title ? dialog.title : "";
  text_at(x + (w - 8 * s) / 2 - text_width(title) / 2, y, title, true);
  for (int n = 0; n < DIALOG_MAX_LINES && dialog.lines[n]; n++)
    text_at(x + 48 * s, y + 16 * s + 8 * s * n, dialog.lines[n], false);

  if (dialog.flags & (DIALOG_BUTTONS_YES_NO | DIALOG_BUTTONS_YES_NO_CANCEL)) {
    dialog_button(HS_DIALOG_BUTTON0, "Yes");
    dialog_button(HS_DIALOG_BUTTON1, "No");
    if (dialog.flags & DIALOG_BUTTONS_YES_NO_CANCEL) dialog_button(HS_DIALOG_BUTTON2, "Cancel");
  } else if (dialog.flags & DIALOG_BUTTONS_OK_CANCEL) {
    dialog_button(HS_DIALOG_BUTTON0, "OK");
    dialog_button(HS_DIALOG_BUTTON1, "Cancel");
  }
  shadow(x + w - 8 * s, y + 8 * s, 8 * s, h - 8 * s);
  shadow(x + 8 * s, y + h - 8 * s, w - 16 * s, 8 * s);
}
