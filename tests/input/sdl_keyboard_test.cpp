#include "input/input_fixture.h"

using KeyboardInit = InputFixture;

TEST_F(KeyboardInit, StartsWithNothingHeldAndEveryRemapFree) {
  for (int &entry : keyboard_buffer) entry = 1;
  for (ctrl_remap_t &remap : ctrl_remaps) remap = {COMP_EMU, 0, DEVICE_KEYBOARD, SDLK_a, DEVICE_KEYBOARD, SDLK_b, -1};
  sdl_keyboard_init();
  EXPECT_EQ(held_count(), 0);
  for (const ctrl_remap_t &remap : ctrl_remaps) {
    EXPECT_EQ(remap.device, -1);
    EXPECT_EQ(remap.remap_mod_id, -1);
  }
  if (SDL_NumJoysticks() == 0) {
    EXPECT_EQ(joystick, nullptr);
  }
  // The table is empty, so a key goes through unchanged.
  push_key(SDLK_a, true);
  pass();
  EXPECT_EQ(keyboard_buffer[SDLK_a], 1);
  EXPECT_EQ(keyboard_buffer[SDLK_b], 0);
}
