// Event collection: the input record, the key buffer, key repeat and the
// key-name tables.
#pragma once

#include <SDL/SDL.h>

constexpr int DEVICE_KEYBOARD = 1;
constexpr int DEVICE_JOYSTICK = 2;
constexpr int DEVICE_CURSOR = 3;

// Pseudo-keys of hotspots, above SDL's key symbols.
constexpr int HSKEY_LIST_LINE0 = 330;
constexpr int HSKEY_LIST_LINE19 = 349;
constexpr int HSKEY_WHEEL_UP = 350;
constexpr int HSKEY_WHEEL_DOWN = 351;
constexpr int HSKEY_CONFIRM = 352;
constexpr int HSKEY_SB_LINE_UP = 353;
constexpr int HSKEY_SB_PAGE_UP = 354;
constexpr int HSKEY_SB_HANDLE = 355;
constexpr int HSKEY_SB_PAGE_DOWN = 356;
constexpr int HSKEY_SB_LINE_DOWN = 357;

// Cursor codes, carried only by the cursor device.
constexpr int CURSOR_REMAP = 32762;
constexpr int CURSOR_N = 32763;
constexpr int CURSOR_S = 32764;
constexpr int CURSOR_W = 32765;
constexpr int CURSOR_E = 32766;
constexpr int CURSOR_HIT = 32767;

constexpr int KEYBOARD_BUFFER_SIZE = 358;
extern int keyboard_buffer[KEYBOARD_BUFFER_SIZE];

// The current input record.
extern int device, id, state, mod_id;

struct sdl_key_repeat_t {
  int delay;
  int interval;
};
extern sdl_key_repeat_t sdl_key_repeat;

extern SDL_Joystick *joystick;
extern int joystick_dead_zone;
extern int show_input_id;
extern int current_input_id;

// Name of a key identifier ("SDLK_RETURN", "CURSOR_HIT"), or null.
const char *keycode_to_keysym(int keycode);
// "%i" integer, an SDL key name or a cursor name; -1 for anything else.
int keysym_to_keycode(const char *keysym);

void keyboard_update(void);
void sdl_keyboard_init(void);
