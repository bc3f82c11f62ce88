#include "input/zxpand_joystick.h"

#include <SDL/SDL.h>

#include "machine/zxpand.h"
#include "ui/components.h"
#include "ui/keys.h"
#include "ui/remap.h"

namespace {

struct joystick_control_t {
  int control;  // the key event of the button or key the player holds
  unsigned char bit;
};
constexpr joystick_control_t JOYSTICK_CONTROLS[] = {
    {SDLK_UP, ZXPAND_JOY_UP},       {SDLK_DOWN, ZXPAND_JOY_DOWN},   {SDLK_LEFT, ZXPAND_JOY_LEFT},
    {SDLK_RIGHT, ZXPAND_JOY_RIGHT}, {SDLK_LCTRL, ZXPAND_JOY_FIRE},
};

// The key a control types in the emulator: the first remapping of it there,
// as the event handling takes it, or the control's own key.
int key_typed_by(int control) {
  for (const ctrl_remap_t &remap : ctrl_remaps) {
    if (remap.device != DEVICE_KEYBOARD || remap.id != control || !(remap.components & COMP_EMU)) continue;
    return remap.remap_device == DEVICE_KEYBOARD ? remap.remap_id : -1;
  }
  return control;
}

}  // namespace

void zxpand_joystick_update(void) {
  if (!zxpand_on()) return;
  unsigned char bits = ZXPAND_JOY_NONE;
  for (const joystick_control_t &c : JOYSTICK_CONTROLS) {
    const int key = key_typed_by(c.control);
    if (keyboard_buffer_index_ok(key) && keyboard_buffer[key]) bits &= static_cast<unsigned char>(~c.bit);
  }
  zxpand_joystick = bits;
}
