// The SDL event being handled, the key repeat that copies one back into
// SDL's queue while its control is held, and the key events the handlers
// push themselves.
#include "input/sdl_events.h"

#include <cstring>

#include "base/front_end.h"
#include "ui/keys.h"

SDL_Event event;
SDL_Event virtualevent;

// ---------------------------------------------------------------------------
// Key repeat

// A duration in milliseconds as a number of processing passes, which happen
// every second frame; never fewer than two.
static int repeat_passes(int milliseconds) {
  int frame_ms = emulator.speed > 0 ? emulator.speed : 20;
  int passes = milliseconds / frame_ms / 2;
  return passes < 2 ? 2 : passes;
}

// Whether a key, joystick button or mouse button release waits in the queue.
static bool release_queued(void) {
  SDL_Event waiting;
  SDL_PumpEvents();
  return SDL_PeepEvents(&waiting, 1, SDL_PEEKEVENT,
                        SDL_KEYUPMASK | SDL_JOYBUTTONUPMASK | SDL_MOUSEBUTTONUPMASK) > 0;
}

// The event being repeated (type 0: none), the id it repeats for, and the
// passes left to its next copy; KEY_REPEAT_RESET starts them afresh, as
// front_end_defaults does.
static SDL_Event repeatevent;
static int last_eventid;
static int interval;

void key_repeat_manager(int func, SDL_Event *repeat_source, int eventid) {
  auto reset = [](int new_eventid) {
    last_eventid = new_eventid;
    repeatevent.type = 0;
    interval = repeat_passes(key_repeat.delay);
  };

  switch (func) {
    case KEY_REPEAT_RESET:
      reset(eventid);
      break;
    case KEY_REPEAT_ARM:
      if (eventid != last_eventid) reset(eventid);
      if (repeat_source != nullptr) repeatevent = *repeat_source;
      break;
    case KEY_REPEAT_TICK:
      if (repeatevent.type != 0 && --interval <= 0) {
        // A copy queued behind a release would arm the repeat again once the
        // release had stopped it; the release goes first, the copy waits.
        if (release_queued()) break;
        interval = repeat_passes(key_repeat.interval);
        SDL_Event copy = repeatevent;
        SDL_PushEvent(&copy);
      }
      break;
    default:
      break;
  }
}

SDL_Event key_event(int keycode, int pressed) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  Uint32 raw = static_cast<Uint32>(keycode);
  std::memcpy(&e.key.keysym.sym, &raw, sizeof raw);
  return e;
}

void push_key_event(int keycode, int pressed) {
  virtualevent = key_event(keycode, pressed);
  SDL_PushEvent(&virtualevent);
}

int pushed_key_symbol(const SDL_keysym &keysym) {
  static_assert(sizeof keysym.sym == sizeof(Uint32), "SDL key symbols are 32 bits");
  Uint32 raw;
  std::memcpy(&raw, &keysym.sym, sizeof raw);
  return static_cast<int>(raw);
}
