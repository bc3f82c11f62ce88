/*
 * Fills the key buffer and every remap record with leftovers, then checks that sdl_keyboard_init()
 * clears them and puts the default controls in place.
 */
#include "input/input_fixture.h"
#include "input/sdl_keyboard.h"
#include "ui/keys.h"

using KeyboardInit = InputFixture;

TEST_F(KeyboardInit, StartsWithNothingHeldAndTheDefaultControls) {
  for (int &entry : keyboard_buffer) entry = 1;
  for (ctrl_remap_t &remap : ctrl_remaps) remap = {COMP_EMU, 0, DEVICE_KEYBOARD, SDLK_a, DEVICE_KEYBOARD, SDLK_b, -1};
  sdl_keyboard_init();
  EXPECT_EQ(held_count(), 0);
  for (int n = 0; n < MAX_CTRL_REMAPS; n++) {
    // A device of -1 marks a free record; the defaults fill the table from its start without gaps.
    EXPECT_EQ(ctrl_remaps[n].device == -1, n >= CTRL_REMAPS_DEFAULT_COUNT) << n;
  }
  if (SDL_NumJoysticks() == 0) {
    EXPECT_EQ(joystick, nullptr);
  }
  // A key without a record goes through unchanged.
  push_key(SDLK_a, true);
  pass();
  EXPECT_EQ(keyboard_buffer[SDLK_a], 1);
  EXPECT_EQ(keyboard_buffer[SDLK_b], 0);
}
