// The input side's start-up (input/sdl_keyboard.cpp).
#pragma once

// Clears the key buffer, opens joystick 0 and installs the default controls.
void sdl_keyboard_init(void);
