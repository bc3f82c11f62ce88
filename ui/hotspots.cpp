// The hotspot table: its default records, the layout of every group for the
// current resolution, and which records are live.
#include "ui/hotspots.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "files/file_list.h"
#include "files/save_states.h"
#include "base/front_end.h"
#include "ui/display.h"
#include "ui/options.h"
#include "ui/save_state_grid.h"
#include "ui/vkeyb.h"

hotspot_t hotspots[MAX_HOTSPOTS];

/* ------------------------------------------------------------------------ */
/* Default records                                                           */
/* ------------------------------------------------------------------------ */

namespace {

// The records of each group, and the keys they produce in index order
// (backgrounds produce none).
struct group_keys {
  int first;
  int group;
  int count;
  int keys[40];
};

constexpr int NOKEY = -1;

constexpr group_keys DEFAULT_GROUPS[] = {
    {HS_EMU_EMU, COMP_EMU, 1, {SDLK_F1}},
    {HS_LOAD_Q, COMP_LOAD, 4, {SDLK_q, SDLK_a, SDLK_RETURN, SDLK_SPACE}},
    {HS_VKEYB_VKEYB, COMP_VKEYB, 1, {NOKEY}},
    {HS_VKEYB_KEY0,
     COMP_VKEYB,
     HS_VKEYB_KEY_COUNT,
     {SDLK_1,      SDLK_2, SDLK_3, SDLK_4, SDLK_5, SDLK_6, SDLK_7, SDLK_8, SDLK_9,      SDLK_0,
      SDLK_q,      SDLK_w, SDLK_e, SDLK_r, SDLK_t, SDLK_y, SDLK_u, SDLK_i, SDLK_o,      SDLK_p,
      SDLK_a,      SDLK_s, SDLK_d, SDLK_f, SDLK_g, SDLK_h, SDLK_j, SDLK_k, SDLK_l,      SDLK_RETURN,
      SDLK_LSHIFT, SDLK_z, SDLK_x, SDLK_c, SDLK_v, SDLK_b, SDLK_n, SDLK_m, SDLK_PERIOD, SDLK_SPACE}},
    {HS_CTB_CTB,
     COMP_CTB,
     1 + HS_CTB_ICON_COUNT,
     {NOKEY, SDLK_F10, SDLK_F12, SDLK_F6, SDLK_F7, SDLK_HOME, SDLK_END, SDLK_F8, SDLK_F4, SDLK_F5, SDLK_F3,
      SDLK_F2}},
    // The option pages' backgrounds and bottom rows; their
    // options' records are the options table's.
    {HS_RUNOPTS0_RUNOPTS0, COMP_RUNOPTS0, 1, {NOKEY}},
    {HS_RUNOPTS0_SAVE, COMP_RUNOPTS0, 3, {HSKEY_CONFIRM, SDLK_F2, SDLK_PAGEDOWN}},
    {HS_RUNOPTS1_RUNOPTS1, COMP_RUNOPTS1, 1, {NOKEY}},
    {HS_RUNOPTS1_BACK, COMP_RUNOPTS1, 4, {SDLK_PAGEUP, HSKEY_CONFIRM, SDLK_F2, SDLK_PAGEDOWN}},
    {HS_RUNOPTS2_RUNOPTS2, COMP_RUNOPTS2, 1, {NOKEY}},
    {HS_RUNOPTS2_BACK, COMP_RUNOPTS2, 4, {SDLK_PAGEUP, HSKEY_CONFIRM, SDLK_F2, SDLK_PAGEDOWN}},
    {HS_RUNOPTS3_RUNOPTS3, COMP_RUNOPTS3, 1, {NOKEY}},
    {HS_RUNOPTS3_JDEV_LTRIG,
     COMP_RUNOPTS3,
     HS_RUNOPTS3_JDEV_COUNT + 3,
     {SDLK_a, SDLK_b, SDLK_c, SDLK_d, SDLK_e, SDLK_f, SDLK_g, SDLK_h, SDLK_i, SDLK_j, SDLK_k, SDLK_l, SDLK_PAGEUP,
      HSKEY_CONFIRM, SDLK_F2}},
    {HS_LDFILE_LDFILE, COMP_LDFILE, 1, {NOKEY}},
    {HS_LDFILE_LIST0,
     COMP_LDFILE,
     HS_LDFILE_LIST_LINES + 7,
     {HSKEY_LIST_LINE0,      HSKEY_LIST_LINE0 + 1,  HSKEY_LIST_LINE0 + 2,  HSKEY_LIST_LINE0 + 3,
      HSKEY_LIST_LINE0 + 4,  HSKEY_LIST_LINE0 + 5,  HSKEY_LIST_LINE0 + 6,  HSKEY_LIST_LINE0 + 7,
      HSKEY_LIST_LINE0 + 8,  HSKEY_LIST_LINE0 + 9,  HSKEY_LIST_LINE0 + 10, HSKEY_LIST_LINE0 + 11,
      HSKEY_LIST_LINE0 + 12, HSKEY_LIST_LINE0 + 13, HSKEY_LIST_LINE0 + 14, HSKEY_LIST_LINE0 + 15,
      HSKEY_LIST_LINE0 + 16, HSKEY_LIST_LINE0 + 17, HSKEY_LIST_LINE0 + 18, HSKEY_LIST_LINE19,
      HSKEY_SB_LINE_UP,      HSKEY_SB_HANDLE,       HSKEY_SB_PAGE_UP,      HSKEY_SB_PAGE_DOWN,
      HSKEY_SB_LINE_DOWN,    HSKEY_CONFIRM,         SDLK_F3}},
    {HS_SSTATE_SSTATE,
     COMP_SSTATE,
     11,
     {NOKEY, SDLK_1, SDLK_2, SDLK_3, SDLK_4, SDLK_5, SDLK_6, SDLK_7, SDLK_8, SDLK_9, SDLK_F4}},
    // The buttons' keys are set by the layout.
    {HS_DIALOG_DIALOG, COMP_DIALOG, 4, {NOKEY, NOKEY, NOKEY, NOKEY}},
};

// The records that start selected; the virtual keyboard's depends on the model.
constexpr int DEFAULT_SELECTED[] = {HS_LOAD_ENTER,      HS_RUNOPTS0_ZX80,       HS_RUNOPTS1_DEVICE_NONE,
                                    HS_RUNOPTS2_VOLUME_DN, HS_RUNOPTS3_JDEV_LTRIG, HS_LDFILE_LOAD,
                                    HS_SSTATE_SLOT0};

}  // namespace


static void table_defaults(void) {
  for (hotspot_t &hs : hotspots) hs = {-1, HS_MOMENTARY | HS_LIVE, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  for (const group_keys &g : DEFAULT_GROUPS) {
    for (int k = 0; k < g.count; k++) {
      hotspots[g.first + k].group = g.group;
      hotspots[g.first + k].key_id = g.keys[k];
    }
  }
  // The options' controls: each record on its option's page, with the key
  // the control answers.
  for (const option_t &o : OPTIONS) {
    for (int c = 0; c < o.control_count; c++) {
      const option_control_t &control = o.controls[c];
      if (control.hotspot < 0) continue;
      hotspots[control.hotspot].group = COMP_RUNOPTS0 << o.page;
      hotspots[control.hotspot].key_id = control.key;
    }
  }
  // The drawn ZX keyboard of the button mapper: each key names itself.
  for (int k = 0; k < HS_RUNOPTS3_ZXKEY_COUNT; k++) {
    hotspots[HS_RUNOPTS3_ZXKEY0 + k].group = COMP_RUNOPTS3;
    hotspots[HS_RUNOPTS3_ZXKEY0 + k].key_id = HS_RUNOPTS3_ZXKEY0 + k;
  }
  for (int index : DEFAULT_SELECTED) hotspots[index].flags |= HS_SELECTED;
  hotspots[model_is_zx80() ? HS_VKEYB_W : HS_VKEYB_J].flags |= HS_SELECTED;
  hotspots[HS_LDFILE_SBHANDLE].flags |= HS_DRAGGABLE;
  hotspots[HS_VKEYB_SHIFT].flags &= ~HS_MOMENTARY;
  hotspots_vkeyb_shift_init();
}

void hotspots_vkeyb_shift_init(void) {
  hotspot_t &shift = hotspots[HS_VKEYB_SHIFT];
  shift.flags &= ~(HS_STICKY | HS_TOGGLE);
  shift.flags |= vkeyb.toggle_shift ? HS_TOGGLE : HS_STICKY;
}

void hotspots_init(void) {
  table_defaults();
  hotspots_resize(COMP_ALL);
  hotspots_update();
}

/* ------------------------------------------------------------------------ */
/* Layout                                                                    */
/* ------------------------------------------------------------------------ */

namespace {

// How a record's highlight rectangle follows from its hit rectangle.
enum highlight_rule {
  HL_BAND,  // the hit rectangle moved down by 4 and 8 high (the usual case)
  HL_NONE,  // no highlight: the hit rectangle is drawn
  HL_GIVEN  // given explicitly
};

// Places records relative to a group's origin; base lengths times the scale.
struct placer {
  int ox, oy, s;

  void hit(int index, int x, int y, int w, int h, highlight_rule rule = HL_BAND) const {
    hotspot_t &hs = hotspots[index];
    hs.hit_x = ox + x * s;
    hs.hit_y = oy + y * s;
    hs.hit_w = w * s;
    hs.hit_h = h * s;
    if (rule == HL_BAND) {
      hs.hl_x = hs.hit_x;
      hs.hl_y = oy + (y + 4) * s;
      hs.hl_w = hs.hit_w;
      hs.hl_h = 8 * s;
    } else if (rule == HL_NONE) {
      hs.hl_x = hs.hl_y = hs.hl_w = hs.hl_h = -1;
    }
  }

  void highlight(int index, int x, int y, int w, int h) const {
    hotspot_t &hs = hotspots[index];
    hs.hl_x = ox + x * s;
    hs.hl_y = oy + y * s;
    hs.hl_w = w * s;
    hs.hl_h = h * s;
  }

  // A background: the origin and a size in screen pixels.
  void area(int index, int w_pixels, int h_pixels) const {
    hotspot_t &hs = hotspots[index];
    hs.hit_x = ox;
    hs.hit_y = oy;
    hs.hit_w = w_pixels;
    hs.hit_h = h_pixels;
    hs.hl_x = hs.hl_y = hs.hl_w = hs.hl_h = -1;
  }
};

struct base_rect {
  int index, x, y, w, h;
};

}  // namespace

static void layout_emu(void) {
  placer at = {0, 0, 1};
  at.area(HS_EMU_EMU, video.xres, video.yres);
}

// The load selector exists only under the ZX81's picture.
static void layout_load(int s) {
  if (model_is_zx80()) return;
  placer at = {emulator.xoffset, emulator.yoffset, s};
  static constexpr base_rect buttons[] = {
      {HS_LOAD_Q, 36, 176, 40, 16}, {HS_LOAD_A, 76, 176, 40, 16}, {HS_LOAD_ENTER, 116, 176, 88, 16}};
  for (const base_rect &b : buttons) {
    at.hit(b.index, b.x, b.y, b.w, b.h, HL_GIVEN);
    at.highlight(b.index, b.x, b.y, b.w + 1, b.h);
  }
  at.hit(HS_LOAD_SPACE, 204, 176, 80, 16, HL_NONE);
}

static void layout_vkeyb(int s) {
  placer at = {vkeyb.xoffset, vkeyb.yoffset, s};
  at.area(HS_VKEYB_VKEYB, vkeyb.scaled ? vkeyb.scaled->w : 0, vkeyb.scaled ? vkeyb.scaled->h : 0);
  // The two keyboard pictures place their rows differently.
  int top = model_is_zx80() ? 33 : 9;
  int pitch = model_is_zx80() ? 26 : 32;
  for (int r = 0; r < HS_VKEYB_ROWS; r++)
    for (int c = 0; c < HS_VKEYB_COLUMNS; c++)
      at.hit(HS_VKEYB_KEY0 + HS_VKEYB_COLUMNS * r + c, 9 + 24 * c, top + pitch * r, 22, 16, HL_NONE);
}

static void layout_ctb(int s) {
  placer at = {control_bar.xoffset, control_bar.yoffset, s};
  at.area(HS_CTB_CTB, control_bar.scaled ? control_bar.scaled->w : 0,
          control_bar.scaled ? control_bar.scaled->h : 0);
  static constexpr int icon_x[HS_CTB_ICON_COUNT] = {1, 35, 69, 86, 103, 120, 137, 171, 188, 205, 222};
  for (int k = 0; k < HS_CTB_ICON_COUNT; k++) {
    at.hit(HS_CTB_EXIT + k, icon_x[k], 1, 16, 16, HL_GIVEN);
    at.highlight(HS_CTB_EXIT + k, icon_x[k] + 1, 2, 14, 14);
  }
}

// The four pages share their bottom row: Back, Save, Exit, Next.
static void layout_page_buttons(const placer &at, int back, int save, int exit, int next) {
  if (back >= 0) at.hit(back, 4, 180, 52, 16);
  at.hit(save, 80, 180, 32, 16);
  at.hit(exit, 144, 180, 32, 16);
  if (next >= 0) at.hit(next, 200, 180, 52, 16);
}

static void layout_runopts(int s) {
  const int page_background[RUNTIME_OPTIONS_PAGES] = {HS_RUNOPTS0_RUNOPTS0, HS_RUNOPTS1_RUNOPTS1,
                                                      HS_RUNOPTS2_RUNOPTS2, HS_RUNOPTS3_RUNOPTS3};
  placer page[RUNTIME_OPTIONS_PAGES];
  for (int p = 0; p < RUNTIME_OPTIONS_PAGES; p++) {
    page[p] = {runtime_options[p].xoffset, runtime_options[p].yoffset, s};
    page[p].hit(page_background[p], 0, 0, 256, 192, HL_NONE);
  }

  // The options' records, in base pixels from their page's origin.
  for (const option_t &o : OPTIONS) {
    for (int c = 0; c < o.control_count; c++) {
      const option_control_t &r = o.controls[c];
      if (r.hotspot >= 0) page[o.page].hit(r.hotspot, r.x, r.y, r.w, r.h);
    }
  }
  static constexpr base_rect page4[] = {
      {HS_RUNOPTS3_JDEV_LTRIG, 32, 20, 24, 16}, {HS_RUNOPTS3_JDEV_RTRIG, 200, 20, 24, 16},
      {HS_RUNOPTS3_JDEV_LEFT, 32, 52, 8, 16},   {HS_RUNOPTS3_JDEV_RIGHT, 48, 52, 8, 16},
      {HS_RUNOPTS3_JDEV_UP, 40, 44, 8, 16},     {HS_RUNOPTS3_JDEV_DOWN, 40, 60, 8, 16},
      {HS_RUNOPTS3_JDEV_A, 224, 52, 8, 16},     {HS_RUNOPTS3_JDEV_B, 208, 60, 8, 16},
      {HS_RUNOPTS3_JDEV_Y, 192, 52, 8, 16},     {HS_RUNOPTS3_JDEV_X, 208, 44, 8, 16}};
  for (const base_rect &r : page4) page[3].hit(r.index, r.x, r.y, r.w, r.h);

  // SELECT and START are 24.8 base pixels wide: their width is worked out
  // in screen pixels.
  const int select_width = s * 248 / 10;
  for (int index : {HS_RUNOPTS3_JDEV_SELECT, HS_RUNOPTS3_JDEV_START}) {
    page[3].hit(index, index == HS_RUNOPTS3_JDEV_SELECT ? 32 : 200, 76, 0, 16);
    hotspots[index].hit_w = hotspots[index].hl_w = select_width;
  }

  // The drawn ZX keyboard: keys 8 wide on a 16 pitch, 8 high; the wide keys
  // at the row ends are 56 wide.
  const placer &keys = page[3];
  for (int c = 0; c < 10; c++) {
    keys.hit(HS_RUNOPTS3_ZXKEY0 + c, 48 + 16 * c, 108, 8, 8);
    keys.hit(HS_RUNOPTS3_ZXKEY0 + 10 + c, 48 + 16 * c, 116, 8, 8);
  }
  for (int c = 0; c < 9; c++) keys.hit(HS_RUNOPTS3_ZXKEY0 + 20 + c, 48 + 16 * c, 124, 8, 8);
  keys.hit(HS_RUNOPTS3_ZXKEY0 + 29, 192, 124, 56, 8);
  keys.hit(HS_RUNOPTS3_ZXKEY0 + 30, 0, 132, 56, 8);
  for (int c = 0; c < 8; c++) keys.hit(HS_RUNOPTS3_ZXKEY0 + 31 + c, 64 + 16 * c, 132, 8, 8);
  keys.hit(HS_RUNOPTS3_ZXKEY0 + 39, 192, 132, 56, 8);

  layout_page_buttons(page[0], -1, HS_RUNOPTS0_SAVE, HS_RUNOPTS0_EXIT, HS_RUNOPTS0_NEXT);
  layout_page_buttons(page[1], HS_RUNOPTS1_BACK, HS_RUNOPTS1_SAVE, HS_RUNOPTS1_EXIT, HS_RUNOPTS1_NEXT);
  layout_page_buttons(page[2], HS_RUNOPTS2_BACK, HS_RUNOPTS2_SAVE, HS_RUNOPTS2_EXIT, HS_RUNOPTS2_NEXT);
  layout_page_buttons(page[3], HS_RUNOPTS3_BACK, HS_RUNOPTS3_SAVE, HS_RUNOPTS3_EXIT, -1);
}

// Height and offset of the scroll-bar handle, in units of 8 base pixels,
// for n entries with entry top shown first.
static void scroll_handle(int n, int top, int *height, int *offset) {
  if (n <= 18) {
    *height = 18;
  } else if (n < 304) {
    *height = 19 - n / 19 - (n % 19 > 1 ? 1 : 0);
  } else {
    *height = 3;
  }
  if (n < 304) {
    *offset = (top + 18) / 19;
  } else {
    int d = n / 15;
    *offset = d == 20 ? (top + 18) / 20 : (top + 20) / d;
  }
}

static void layout_ldfile(int s) {
  placer at = {load_file_dialog.origin_x, load_file_dialog.origin_y, s};
  at.hit(HS_LDFILE_LDFILE, 0, 0, 256, 192, HL_NONE);

  const int n = load_file_dialog.entry_count;
  const int top = load_file_dialog.top_row;
  for (int k = 0; k < HS_LDFILE_LIST_LINES; k++) {
    // A line shows an entry only while one is there to show: the line's
    // entry, not its number, is checked against the listing.
    int entry = top + k;
    int width = 0, height = 0;
    if (entry >= 0 && entry < n && load_file_dialog.list && load_file_dialog.entry_size > 0) {
      const char *name = load_file_dialog.list + static_cast<size_t>(entry) * load_file_dialog.entry_size;
      int length = static_cast<int>(strnlen(name, static_cast<size_t>(load_file_dialog.entry_size)));
      width = length > 30 ? 240 : 8 * length;
      height = 8;
    }
    at.hit(HS_LDFILE_LIST0 + k, 0, 16 + 8 * k, width, height, HL_NONE);
  }

  at.hit(HS_LDFILE_SBUP, 244, 8, 16, 16, HL_GIVEN);
  at.highlight(HS_LDFILE_SBUP, 248, 16, 8, 8);
  at.hit(HS_LDFILE_SBDOWN, 244, 168, 16, 16, HL_GIVEN);
  at.highlight(HS_LDFILE_SBDOWN, 248, 168, 8, 8);

  int height, offset;
  scroll_handle(n, top, &height, &offset);
  const base_rect track[] = {
      {HS_LDFILE_SBHANDLE, 244, 24 + 8 * offset, 16, 8 * height},
      {HS_LDFILE_SBPGUP, 244, 24, 16, 8 * offset},
      {HS_LDFILE_SBPGDN, 244, 24 + 8 * offset + 8 * height, 16, 144 - 8 * offset - 8 * height},
  };
  for (const base_rect &r : track) {
    at.hit(r.index, r.x, r.y, r.w, r.h, HL_GIVEN);
    at.highlight(r.index, 248, r.y, 8, r.h);
  }

  at.hit(HS_LDFILE_LOAD, 80, 180, 32, 16);
  at.hit(HS_LDFILE_EXIT, 144, 180, 32, 16);
}

// The slot grid as video/sdl_panels draws it: nine cells of a picture and a
// label, Exit under them.
static void layout_sstate(int s) {
  constexpr int SIDE = SAVE_STATE_GRID_SIDE;
  placer at = {save_state_dialog.origin_x, save_state_dialog.origin_y, s};
  at.hit(HS_SSTATE_SSTATE, 0, 0, SAVE_STATE_DIALOG_W, SAVE_STATE_DIALOG_H, HL_NONE);
  for (int r = 0; r < SIDE; r++)
    for (int c = 0; c < SIDE; c++)
      at.hit(HS_SSTATE_SLOT0 + SIDE * r + c, SAVE_STATE_CELL_X0 + SAVE_STATE_CELL_PITCH_X * c,
             SAVE_STATE_CELL_Y0 + SAVE_STATE_CELL_PITCH_Y * r, SAVE_STATE_CELL_W, SAVE_STATE_CELL_H, HL_NONE);
  at.hit(HS_SSTATE_EXIT, (SAVE_STATE_DIALOG_W - 32) / 2, SAVE_STATE_EXIT_Y, 32, 16);
}

// The dialog box is sized by its texts and centred; its buttons sit in a
// row centred under them.
static void layout_dialog(int s) {
  placer screen = {0, 0, 1};
  screen.area(HS_DIALOG_DIALOG, video.xres, video.yres);

  int row_width = 16;
  if (dialog.flags & DIALOG_BUTTONS_YES_NO) row_width = 72;
  else if (dialog.flags & DIALOG_BUTTONS_YES_NO_CANCEL) row_width = 136;
  else if (dialog.flags & DIALOG_BUTTONS_OK_CANCEL) row_width = 96;

  int lines = 0, longest = 0;
  while (lines < DIALOG_MAX_LINES && dialog.lines[lines]) {
    int length = static_cast<int>(std::strlen(dialog.lines[lines]));
    if (length > longest) longest = length;
    lines++;
  }
  int inner = 60 + 8 * longest;
  int title = dialog.title ? 8 * static_cast<int>(std::strlen(dialog.title)) + 16 : 16;
  if (title > inner) inner = title;
  if (row_width > inner) inner = row_width;

  dialog.w = (inner + 8) * s;
  dialog.h = (56 + 8 * (lines > 2 ? lines - 2 : 0) + 8) * s;
  dialog.x = (video.xres - 8 * s - inner * s) / 2;
  dialog.y = (video.yres - dialog.h) / 2;

  for (int b = HS_DIALOG_BUTTON0; b <= HS_DIALOG_BUTTON2; b++) hotspots[b].flags &= ~HS_SELECTED;
  hotspots[HS_DIALOG_BUTTON2].key_id = -1;

  // Buttons: left edge from the row's start and width, in base pixels.
  const int row_left = dialog.x + inner * s / 2 - (row_width - 16) * s / 2;
  const int hl_y = dialog.y + dialog.h - 20 * s;
  auto button = [&](int index, int left, int width, int key) {
    hotspot_t &hs = hotspots[index];
    hs.hl_x = hs.hit_x = row_left + left * s;
    hs.hl_w = hs.hit_w = width * s;
    hs.hl_y = hl_y;
    hs.hl_h = 8 * s;
    hs.hit_y = hl_y - 4 * s;
    hs.hit_h = 16 * s;
    hs.key_id = key;
  };
  int cancel = -1;  // the Cancel button's record, for DIALOG_SELECT_CANCEL
  if (dialog.flags & (DIALOG_BUTTONS_YES_NO | DIALOG_BUTTONS_YES_NO_CANCEL)) {
    button(HS_DIALOG_BUTTON0, 0, 24, SDLK_y);
    button(HS_DIALOG_BUTTON1, 40, 16, SDLK_n);
    // With Yes and No alone the third keeps Cancel's place but no key.
    int with_cancel = !(dialog.flags & DIALOG_BUTTONS_YES_NO);
    button(HS_DIALOG_BUTTON2, 72, 48, with_cancel ? DIALOG_CANCEL_KEY : -1);
    if (with_cancel) cancel = HS_DIALOG_BUTTON2;
  } else if (dialog.flags & DIALOG_BUTTONS_OK_CANCEL) {
    button(HS_DIALOG_BUTTON0, 0, 16, SDLK_o);
    button(HS_DIALOG_BUTTON1, 32, 48, DIALOG_CANCEL_KEY);
    button(HS_DIALOG_BUTTON2, 32, 0, -1);
    cancel = HS_DIALOG_BUTTON1;
  }

  if (dialog.flags & (DIALOG_SELECT_FIRST | DIALOG_SELECT_FIRST_TOO)) {
    hotspots[HS_DIALOG_BUTTON0].flags |= HS_SELECTED;
  } else if (dialog.flags & DIALOG_SELECT_SECOND) {
    hotspots[HS_DIALOG_BUTTON1].flags |= HS_SELECTED;
  } else if ((dialog.flags & DIALOG_SELECT_CANCEL) && cancel >= 0) {
    hotspots[cancel].flags |= HS_SELECTED;
  }
}

void hotspots_resize(int components) {
  const int s = video.scale;
  if (components & COMP_EMU) layout_emu();
  if (components & COMP_LOAD) layout_load(s);
  if (components & COMP_VKEYB) layout_vkeyb(s);
  if (components & COMP_CTB) layout_ctb(s);
  if (components & COMP_RUNOPTS_ALL) layout_runopts(s);
  if (components & COMP_LDFILE) layout_ldfile(s);
  if (components & COMP_SSTATE) layout_sstate(s);
  if (components & COMP_DIALOG) layout_dialog(s);
}

/* ------------------------------------------------------------------------ */
/* Live records and the selection                                            */
/* ------------------------------------------------------------------------ */

// The shown word of the component a group belongs to; -1 for the emulator's
// record and records not in use, which keep HS_LIVE as they are.
static int group_shown(int group) {
  switch (group) {
    case COMP_LOAD:
      return load_selector_state != 0;
    case COMP_VKEYB:
    case COMP_CTB:  // shown together with the virtual keyboard
      return vkeyb.state != 0;
    case COMP_RUNOPTS0:
    case COMP_RUNOPTS1:
    case COMP_RUNOPTS2:
    case COMP_RUNOPTS3:
      for (int p = 0; p < RUNTIME_OPTIONS_PAGES; p++)
        if (group == (COMP_RUNOPTS0 << p)) return runtime_options[p].state != 0;
      return 0;
    case COMP_LDFILE:
      return load_file_dialog.state != 0;
    case COMP_SSTATE:
      return save_state_dialog.state != 0;
    case COMP_DIALOG:
      return dialog.state != 0;
    default:
      return -1;
  }
}

void hotspots_update(void) {
  for (hotspot_t &hs : hotspots) {
    int shown = group_shown(hs.group);
    if (shown == 1) hs.flags |= HS_LIVE;
    // A hidden key cannot be clicked again to let go of its latch, and the
    // key it holds down has gone with the component's other keys.
    else if (shown == 0) hs.flags &= ~(HS_LIVE | HS_PRESSED);
  }
}

int get_selected_hotspot(int group) {
  for (int index = 0; index < MAX_HOTSPOTS; index++)
    if (hotspots[index].group == group && (hotspots[index].flags & HS_SELECTED)) return index;
  return HS_NONE_SELECTED;
}

/* ------------------------------------------------------------------------ */
/* Marks                                                                     */
/* ------------------------------------------------------------------------ */
