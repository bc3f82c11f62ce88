// The key vocabulary every component speaks: the input record, the key
// buffer the keyboard matrix reads, the key identifiers above SDL's key
// symbols (hotspot pseudo-keys, cursor codes) and the names of all of them.
#pragma once

#include <SDL/SDL.h>

constexpr int DEVICE_KEYBOARD = 1;
constexpr int DEVICE_JOYSTICK = 2;
constexpr int DEVICE_CURSOR = 3;

// The volume keys, the keypad's - and +: the main keyboard's - and = type
// their ZX characters.
constexpr int VOLUME_DOWN_KEY = SDLK_KP_MINUS;
constexpr int VOLUME_UP_KEY = SDLK_KP_PLUS;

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
// Set beside a key of keyboard_buffer that a typed character holds with the
// ZX SHIFT (a host's "+" is the ZX81's SHIFT K), apart from the host's own
// Shift keys, which hold SHIFT for every key.
extern unsigned char keyboard_typed_shift[KEYBOARD_BUFFER_SIZE];

// The current input record, rewritten for every event polled: the device
// (DEVICE_*, -1 once a handler has consumed it), the key, button or cursor
// code, 1 pressed / 0 released (2 a drag's repeat), and a modifier key
// pressed and released with it, or -1.
struct input_record_t {
  int device;
  int id;
  int state;
  int mod_id;
};
extern input_record_t input;

// The id of every input record is shown on the screen while show_input_id
// is set; current_input_id is the last one (-1 before any).
extern int show_input_id;
extern int current_input_id;

// True when a key identifier may index keyboard_buffer.
inline bool keyboard_buffer_index_ok(int keycode) {
  return keycode >= 0 && keycode < KEYBOARD_BUFFER_SIZE;
}
// Clears every entry except nonzero exclude_a / exclude_b; shift_reset clears
// SDLK_LSHIFT even when it is excluded.
void keyboard_buffer_reset(int shift_reset, int exclude_a, int exclude_b);

// Name of a key identifier ("SDLK_RETURN", "CURSOR_HIT"); an empty string
// when the identifier has no name. Never null.
const char *keycode_to_keysym(int keycode);
// "%i" integer, an SDL key name or a cursor name; -1 for anything else.
int keysym_to_keycode(const char *keysym);

// The key-name tables: every SDL 1.2 key symbol except the WORLD keys, in
// ascending order, then the six cursor codes.
constexpr int KEYNAME_COUNT = 144;
extern const int keycodes[KEYNAME_COUNT];
extern const char *const keysyms[KEYNAME_COUNT];

// The input settings: key repeat, and the joystick opened at start-up with
// the dead zone of its axes.
struct key_repeat_t {
  int delay;
  int interval;
};
extern key_repeat_t key_repeat;

extern SDL_Joystick *joystick;
extern int joystick_dead_zone;

// Start-up values, which front_end_defaults puts back.
constexpr key_repeat_t KEY_REPEAT_DEFAULT = {320, 120};  // ms
constexpr int JOYSTICK_DEAD_ZONE_DEFAULT = 75;                    // percent
