// The table of remapped controls and its default controls, and the button
// mapper's key-map edit.
#include "ui/remap.h"

#include <SDL/SDL.h>

#include "ui/components.h"
#include "ui/config.h"
#include "ui/hotspots.h"
#include "ui/keys.h"

ctrl_remap_t ctrl_remaps[MAX_CTRL_REMAPS];
ctrl_remapper_t ctrl_remapper;
int key_map_status;
int dingoo_selected_key;
int ZX_selected_key;

namespace {

// Every record free before the configuration is read; the table is filled
// by sdl_keyboard_init.
struct all_free {
  all_free() { ctrl_remaps_free(); }
};
const all_free start_free;

constexpr int K = DEVICE_KEYBOARD;
constexpr int C = DEVICE_CURSOR;
constexpr int PAGES = COMP_RUNOPTS_ALL;
constexpr int SHIFT = SDLK_LSHIFT;
constexpr int NAVIGATED = COMP_VKEYB | PAGES | COMP_LDFILE | COMP_SSTATE | COMP_DIALOG;  // 0x7f4
constexpr int PANELS = PAGES | COMP_LDFILE | COMP_SSTATE | COMP_DIALOG;                  // 0x7f0
constexpr int ROWS_NAVIGATED = COMP_VKEYB | PAGES | COMP_SSTATE;                         // 0x2f4

// The desktop's meaning of the keys that are the handheld's face buttons,
// in place of records 4 ... 11.
constexpr int DESKTOP_FIRST = 4;
constexpr ctrl_remap_t CTRL_REMAPS_DESKTOP_BUTTONS[] = {
    {COMP_EMU, 1, K, SDLK_LCTRL, K, SDLK_LCTRL, -1},
    {COMP_EMU, 1, K, SDLK_LALT, K, SDLK_LALT, -1},
    {COMP_EMU, 1, K, SDLK_SPACE, K, SDLK_SPACE, -1},
    {COMP_EMU, 1, K, SDLK_LSHIFT, K, SDLK_LSHIFT, -1},
    {COMP_EMU, 1, K, SDLK_TAB, K, SDLK_TAB, -1},
    {COMP_EMU, 1, K, SDLK_BACKSPACE, K, SDLK_0, SHIFT},  // RUBOUT
    {COMP_EMU, 1, K, SDLK_ESCAPE, K, SDLK_ESCAPE, -1},
    {COMP_EMU, 1, K, SDLK_RETURN, K, SDLK_RETURN, -1},
};
static_assert(DESKTOP_FIRST + sizeof CTRL_REMAPS_DESKTOP_BUTTONS / sizeof CTRL_REMAPS_DESKTOP_BUTTONS[0] ==
                  CTRL_REMAPS_BUTTON_COUNT,
              "the desktop replaces the face buttons' records, up to START");

}  // namespace

const ctrl_remap_t CTRL_REMAPS_HANDHELD[CTRL_REMAPS_DEFAULT_COUNT] = {
    // The emulator: the D-pad types the ZX cursor digits, the other buttons
    // the digits 0 ... 4 and NEWLINE.
    {COMP_EMU, 1, K, SDLK_UP, K, SDLK_7, -1},
    {COMP_EMU, 1, K, SDLK_DOWN, K, SDLK_6, -1},
    {COMP_EMU, 1, K, SDLK_LEFT, K, SDLK_5, -1},
    {COMP_EMU, 1, K, SDLK_RIGHT, K, SDLK_8, -1},
    {COMP_EMU, 1, K, SDLK_LCTRL, K, SDLK_0, -1},
    {COMP_EMU, 1, K, SDLK_LALT, K, SDLK_9, -1},
    {COMP_EMU, 1, K, SDLK_SPACE, K, SDLK_RETURN, -1},
    {COMP_EMU, 1, K, SDLK_LSHIFT, K, SDLK_y, -1},
    {COMP_EMU, 1, K, SDLK_TAB, K, SDLK_1, -1},
    {COMP_EMU, 1, K, SDLK_BACKSPACE, K, SDLK_2, -1},
    {COMP_EMU, 1, K, SDLK_ESCAPE, K, SDLK_3, -1},
    {COMP_EMU, 1, K, SDLK_RETURN, K, SDLK_4, -1},
    // The load selector: L and R are SHIFT Q and SHIFT A.
    {COMP_LOAD, 1, K, SDLK_TAB, K, SDLK_q, SHIFT},
    {COMP_LOAD, 1, K, SDLK_BACKSPACE, K, SDLK_a, SHIFT},
    // The panels: the D-pad moves the selection, START presses it.
    {NAVIGATED, 1, K, SDLK_LEFT, C, CURSOR_W, -1},
    {NAVIGATED, 1, K, SDLK_RIGHT, C, CURSOR_E, -1},
    {PANELS, 1, K, SDLK_RETURN, C, CURSOR_HIT, -1},
    {COMP_VKEYB, 1, K, SDLK_LALT, C, CURSOR_HIT, -1},
    {ROWS_NAVIGATED, 1, K, SDLK_UP, C, CURSOR_N, -1},
    {ROWS_NAVIGATED, 1, K, SDLK_DOWN, C, CURSOR_S, -1},
    // The virtual keyboard: R RUBOUT, L SHIFT, Y and A cursor left and right.
    {COMP_VKEYB, 1, K, SDLK_BACKSPACE, K, SDLK_0, SHIFT},
    {COMP_VKEYB, 1, K, SDLK_TAB, K, SDLK_LSHIFT, -1},
    {COMP_VKEYB, 1, K, SDLK_RETURN, K, SDLK_RETURN, -1},
    {COMP_VKEYB, 1, K, SDLK_SPACE, K, SDLK_SPACE, -1},
    {COMP_VKEYB, 1, K, SDLK_LSHIFT, K, SDLK_5, SHIFT},
    {COMP_VKEYB, 1, K, SDLK_LCTRL, K, SDLK_8, SHIFT},
};

void ctrl_remaps_free(void) {
  for (ctrl_remap_t &entry : ctrl_remaps) entry = CTRL_REMAP_FREE;
}

void ctrl_remaps_install_defaults(int handheld) {
  ctrl_remaps_free();
  for (int n = 0; n < CTRL_REMAPS_DEFAULT_COUNT; n++) ctrl_remaps[n] = CTRL_REMAPS_HANDHELD[n];
  if (handheld) return;
  int n = DESKTOP_FIRST;
  for (const ctrl_remap_t &entry : CTRL_REMAPS_DESKTOP_BUTTONS) ctrl_remaps[n++] = entry;
}

// ---------------------------------------------------------------------------
// The button mapper's hotspots

namespace {

constexpr int DEVICE_BUTTON_FIRST = HS_RUNOPTS3_JDEV_LTRIG;
constexpr int DEVICE_BUTTON_LAST = HS_RUNOPTS3_JDEV_X;
constexpr int ZX_KEY_FIRST = HS_RUNOPTS3_ZXKEY0;
constexpr int ZX_KEY_LAST = HS_RUNOPTS3_ZXKEY0 + HS_RUNOPTS3_ZXKEY_COUNT - 1;

// Device buttons in hotspot order L, R, LEFT, RIGHT, UP, DOWN, SELECT,
// START, A, B, Y, X, and their records in the table.
constexpr int DEVICE_BUTTON_RECORD[] = {8, 9, 2, 3, 0, 1, 10, 11, 4, 5, 7, 6};

// The drawn ZX keyboard, row by row.
constexpr int ZX_KEY_ID[] = {
    SDLK_1, SDLK_2, SDLK_3, SDLK_4, SDLK_5, SDLK_6, SDLK_7, SDLK_8, SDLK_9, SDLK_0,
    SDLK_q, SDLK_w, SDLK_e, SDLK_r, SDLK_t, SDLK_y, SDLK_u, SDLK_i, SDLK_o, SDLK_p,
    SDLK_a, SDLK_s, SDLK_d, SDLK_f, SDLK_g, SDLK_h, SDLK_j, SDLK_k, SDLK_l, SDLK_RETURN,
    SDLK_LSHIFT, SDLK_z, SDLK_x, SDLK_c, SDLK_v, SDLK_b, SDLK_n, SDLK_m, SDLK_PERIOD, SDLK_SPACE,
};
static_assert(sizeof ZX_KEY_ID / sizeof ZX_KEY_ID[0] == ZX_KEY_LAST - ZX_KEY_FIRST + 1, "one id per drawn key");

bool is_device_button(int hotspot) { return hotspot >= DEVICE_BUTTON_FIRST && hotspot <= DEVICE_BUTTON_LAST; }
bool is_zx_key(int hotspot) { return hotspot >= ZX_KEY_FIRST && hotspot <= ZX_KEY_LAST; }

}  // namespace

int key_map_device_button(int hotspot) { return is_device_button(hotspot) ? hotspot - DEVICE_BUTTON_FIRST : -1; }

int key_to_keymap(int hotspot) {
  return is_device_button(hotspot) ? DEVICE_BUTTON_RECORD[hotspot - DEVICE_BUTTON_FIRST] : 0;
}

int ZX_key_to_id(int hotspot) { return is_zx_key(hotspot) ? ZX_KEY_ID[hotspot - ZX_KEY_FIRST] : 0; }

void key_map_edit(int hotspot) {
  if (is_device_button(hotspot)) {
    dingoo_selected_key = hotspot;
    key_map_status |= 1;
  } else if (is_zx_key(hotspot)) {
    ZX_selected_key = hotspot;
    key_map_status |= 2;
  }
  if (key_map_status != 3) return;
  key_map_status = 0;
  ctrl_remaps[key_to_keymap(dingoo_selected_key)].remap_id = ZX_key_to_id(ZX_selected_key);
  rcfile.rewrite = 1;
}
