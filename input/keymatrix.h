// The machine's key matrix, built from the host's key buffer (input/keymatrix.cpp).
#pragma once

// Collects the host's input (keyboard_update) and, while the emulator is
// shown and not paused, sets the machine's key matrix from the key buffer.
// Called once per frame by the run loop.
void key_matrix_update(void);
