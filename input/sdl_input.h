// Event collection: the input record, the key buffer, key repeat and the
// key-name tables.
#pragma once

#include <SDL/SDL.h>

#include "ui/keys.h"  // the input record, the key buffer, the key identifiers

// The key symbol of a queued key event as a plain integer. Pushed events may
// carry any number there (the pseudo-keys of the hotspots, or a stray
// value), and only SDL's own symbols are valid values of SDL's key type.
int pushed_key_symbol(const SDL_keysym &keysym);

// Polls SDL's queue on every second call and turns each event into the input
// record; keyboard records end the call after updating keyboard_buffer.
// Returns 1 after a keyboard record, 0 when skipped or the queue ran dry.
int keyboard_update(void);
// Puts the state keyboard_update keeps between calls to its start: the next
// call handles the queue, no axis pseudo-button is held and no hotspot is
// pressed. front_end_defaults calls it.
void keyboard_update_reset(void);
// Clears the key buffer, opens joystick 0 and installs the default controls.
void sdl_keyboard_init(void);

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


// Joystick axes with a pair of pseudo-buttons each.
constexpr int JOYSTICK_AXIS_COUNT = 20;
