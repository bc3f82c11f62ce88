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

// Start-up values, which sdl_init_defaults puts back.
constexpr sdl_key_repeat_t SDL_KEY_REPEAT_DEFAULT = {320, 120};  // ms
constexpr int JOYSTICK_DEAD_ZONE_DEFAULT = 75;                    // percent

// Name of a key identifier ("SDLK_RETURN", "CURSOR_HIT"); an empty string
// when the identifier has no name. Never null.
const char *keycode_to_keysym(int keycode);
// "%i" integer, an SDL key name or a cursor name; -1 for anything else.
int keysym_to_keycode(const char *keysym);

// Polls SDL's queue on every second call and turns each event into the input
// record; keyboard records end the call after updating keyboard_buffer.
// Returns 1 after a keyboard record, 0 when skipped or the queue ran dry.
int keyboard_update(void);
// Puts the state keyboard_update keeps between calls to its start: the next
// call handles the queue, no axis pseudo-button is held and no hotspot is
// pressed. Part of sdl_init_defaults.
void keyboard_update_reset(void);
// Clears the key buffer, opens joystick 0 and installs the default controls.
void sdl_keyboard_init(void);

// True when a key identifier may index keyboard_buffer.
inline bool keyboard_buffer_index_ok(int keycode) {
  return keycode >= 0 && keycode < KEYBOARD_BUFFER_SIZE;
}
// Clears every entry except nonzero exclude_a / exclude_b; shift_reset clears
// SDLK_LSHIFT even when it is excluded.
void keyboard_buffer_reset(int shift_reset, int exclude_a, int exclude_b);

// The SDL event being handled, and the scratch record for pushed events.
extern SDL_Event event;
extern SDL_Event virtualevent;

// A key press (pressed nonzero) or release of any key identifier, SDL's own
// symbols or the HSKEY_* pseudo-keys: the symbol is stored as a plain
// integer, since only SDL's symbols are values of SDL's key type.
SDL_Event key_event(int keycode, int pressed);
// Hands key_event(keycode, pressed) to SDL's queue through virtualevent.
void push_key_event(int keycode, int pressed);

// Key repeat, counted in processing passes of keyboard_update.
constexpr int KEY_REPEAT_RESET = 0;
constexpr int KEY_REPEAT_ARM = 1;
constexpr int KEY_REPEAT_TICK = 2;
void key_repeat_manager(int func, SDL_Event *repeat_source, int eventid);

// The key-name tables: every SDL 1.2 key symbol except the WORLD keys, in
// ascending order, then the six cursor codes.
constexpr int KEYNAME_SDL_COUNT = 138;
constexpr int KEYNAME_COUNT = 144;
extern const int keycodes[KEYNAME_COUNT];
extern const char *const keysyms[KEYNAME_COUNT];

// Joystick axes with a pair of pseudo-buttons each.
constexpr int JOYSTICK_AXIS_COUNT = 20;
