// Event collection: SDL's events into the input record and the key buffer,
// handed to the handlers of the components (the event record and key
// repeat are input/sdl_events.h).
#pragma once

#include <SDL/SDL.h>

#include "ui/keys.h"  // the input record, the key buffer, the key identifiers

// Polls SDL's queue on every second call and turns each event into the input
// record; keyboard records end the call after updating keyboard_buffer.
// Returns 1 after a keyboard record, 0 when skipped or the queue ran dry.
int keyboard_update(void);
// Puts the state keyboard_update keeps between calls to its start: the next
// call handles the queue, no axis pseudo-button is held and no hotspot is
// pressed. front_end_defaults calls it.
void keyboard_update_reset(void);

// Joystick axes with a pair of pseudo-buttons each.
constexpr int JOYSTICK_AXIS_COUNT = 20;
