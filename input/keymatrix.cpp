// The keyboard matrix of the machine, set at every frame end from the key
// feed, which turns the host's key buffer and typed text into the keys the
// ROM sees.
#include "base/front_end.h"
#include "input/key_feed.h"
#include "input/sdl_input.h"
#include "input/zxpand_joystick.h"
#include "machine/machine.h"

static_assert(SDLK_LAST <= KEYBOARD_BUFFER_SIZE, "key buffer indexed by SDL key symbols");

void key_matrix_update(void) {
  keyboard_update();
  // While the emulator is hidden or paused the matrix keeps its state, so
  // keys pressed or released meanwhile are not seen by the machine.
  if (!emulator.state || emulator.paused) return;

  unsigned char held[8];
  key_feed_frame(held);
  unsigned char half_rows[8];
  for (int row = 0; row < 8; row++) half_rows[row] = static_cast<unsigned char>((held[row] ^ 0x1F) | 0xE0);
  machine_set_keys(half_rows);
  zxpand_joystick_update();
}
