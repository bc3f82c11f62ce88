// The SDL event being handled, key repeat, and the key events the handlers
// push back into SDL's queue.
#pragma once

#include <SDL/SDL.h>

// The key symbol of a queued key event as a plain integer. Pushed events may
// carry any number there (the pseudo-keys of the hotspots, or a stray
// value), and only SDL's own symbols are valid values of SDL's key type.
int pushed_key_symbol(const SDL_keysym &keysym);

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
