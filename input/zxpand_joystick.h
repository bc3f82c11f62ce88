// The ZXpand's joystick as its 0xA0 command reads it, from the controls
// the player holds.
#pragma once

// Sets zxpand_joystick from the key buffer while the interface is on: the
// keys that the emulator's UP, DOWN, LEFT, RIGHT and A controls type (the
// handheld's D-pad and A button, the desktop's arrow keys and Left Ctrl,
// and any joystick control the remapper gives one of those keys). Called
// at every frame end with the keyboard matrix.
void zxpand_joystick_update(void);
