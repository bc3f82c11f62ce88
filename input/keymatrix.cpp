// The keyboard matrix of the machine, built from the host's key buffer at
// every frame end: which SDL key sits on which half-row bit.
#include "input/keymatrix.h"

#include "base/front_end.h"
#include "input/sdl_input.h"
#include "input/zxpand_joystick.h"
#include "machine/machine.h"

namespace {

struct matrix_key_t {
  unsigned char row;
  unsigned char bit;
  short sdl_key;
};
constexpr matrix_key_t KEY_MATRIX[] = {
    {0, 0, SDLK_LSHIFT}, {0, 0, SDLK_RSHIFT}, {0, 0, SDLK_LCTRL}, {0, 0, SDLK_RCTRL},
    {0, 1, SDLK_z},      {0, 2, SDLK_x},      {0, 3, SDLK_c},     {0, 4, SDLK_v},
    {1, 0, SDLK_a},      {1, 1, SDLK_s},      {1, 2, SDLK_d},     {1, 3, SDLK_f},      {1, 4, SDLK_g},
    {2, 0, SDLK_q},      {2, 1, SDLK_w},      {2, 2, SDLK_e},     {2, 3, SDLK_r},      {2, 4, SDLK_t},
    {3, 0, SDLK_1},      {3, 1, SDLK_2},      {3, 2, SDLK_3},     {3, 3, SDLK_4},      {3, 4, SDLK_5},
    {4, 0, SDLK_0},      {4, 1, SDLK_9},      {4, 2, SDLK_8},     {4, 3, SDLK_7},      {4, 4, SDLK_6},
    {5, 0, SDLK_p},      {5, 1, SDLK_o},      {5, 2, SDLK_i},     {5, 3, SDLK_u},      {5, 4, SDLK_y},
    {6, 0, SDLK_RETURN}, {6, 1, SDLK_l},      {6, 2, SDLK_k},     {6, 3, SDLK_j},      {6, 4, SDLK_h},
    {7, 0, SDLK_SPACE},  {7, 1, SDLK_PERIOD}, {7, 2, SDLK_m},     {7, 3, SDLK_n},      {7, 4, SDLK_b},
};

}  // namespace

static_assert(SDLK_LAST <= KEYBOARD_BUFFER_SIZE, "key buffer indexed by SDL key symbols");

void key_matrix_update(void) {
  keyboard_update();
  // While the emulator is hidden or paused the matrix keeps its state, so
  // keys pressed or released meanwhile are not seen by the machine.
  if (!emulator.state || emulator.paused) return;

  unsigned char held[8] = {0};
  for (const matrix_key_t &key : KEY_MATRIX) {
    if (keyboard_buffer[key.sdl_key]) held[key.row] |= 1 << key.bit;
  }
  unsigned char half_rows[8];
  for (int row = 0; row < 8; row++) half_rows[row] = static_cast<unsigned char>((held[row] ^ 0x1F) | 0xE0);
  machine_set_keys(half_rows);
  zxpand_joystick_update();
}

