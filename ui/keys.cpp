// The key buffer and the input record every component reads.
#include "ui/keys.h"

#include <SDL/SDL.h>

// Holds the input state that components share as plain globals, and clears held keys together with
// their typed-shift marks.
int keyboard_buffer[KEYBOARD_BUFFER_SIZE];
unsigned char keyboard_typed_shift[KEYBOARD_BUFFER_SIZE];
input_record_t input = {-1, -1, -1, -1};
int show_input_id = 0;
int current_input_id = -1;

void keyboard_buffer_reset(int shift_reset, int exclude_a, int exclude_b) {
  // An exclude value of 0 means no exclusion, so entry 0 is cleared on every call.
  for (int k = 0; k < KEYBOARD_BUFFER_SIZE; k++)
    if ((exclude_a == 0 || k != exclude_a) && (exclude_b == 0 || k != exclude_b)) keyboard_buffer[k] = keyboard_typed_shift[k] = 0;
  if (shift_reset) keyboard_buffer[SDLK_LSHIFT] = 0;
}

key_repeat_t key_repeat = KEY_REPEAT_DEFAULT;
SDL_Joystick *joystick = nullptr;
int joystick_dead_zone = JOYSTICK_DEAD_ZONE_DEFAULT;
