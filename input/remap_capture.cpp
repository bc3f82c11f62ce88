// The armed remapper's capture of the next control: a joystick control for
// the virtual keyboard's selected key, or for a device button of the
// button mapper.
#include "input/remap_capture.h"

#include <SDL/SDL.h>

#include "base/notification.h"
#include "ui/components.h"
#include "ui/config.h"
#include "ui/hotspots.h"
#include "ui/keys.h"
#include "ui/remap.h"
#include "ui/runopts.h"
#include "ui/vkeyb.h"

namespace {

constexpr int REMAP_NOTIFY_MS = 750;

bool button_mapper_shown(void) { return runtime_options_which() == RUNOPTS_BUTTON_MAPPER_PAGE; }

int button_mapper_selected(void) { return get_selected_hotspot(COMP_RUNOPTS3); }

// The virtual keyboard's selected key, or the control bar's selected icon.
int vkeyb_target(void) {
  int target = get_selected_hotspot(COMP_VKEYB);
  if (target == HS_NONE_SELECTED) target = get_selected_hotspot(COMP_CTB);
  return target;
}

// The record that a captured joystick control is to use: -1 cancels.
int capture_record(int captured_device, int captured_id) {
  for (int n = 0; n < MAX_CTRL_REMAPS; n++) {
    const ctrl_remap_t &entry = ctrl_remaps[n];
    bool same = entry.device == captured_device && entry.id == captured_id;
    // The control that arms the remapper cannot be remapped here.
    if ((entry.components & COMP_VKEYB) && same && entry.remap_device == DEVICE_CURSOR &&
        entry.remap_id == CURSOR_REMAP)
      return -1;
    if ((entry.components & COMP_EMU) && same) return entry.protected_ ? -1 : n;
    if (entry.device == -1) {
      ctrl_remaps[n] = {COMP_ALL, 0, captured_device, captured_id, -1, -1, -1};
      return n;
    }
  }
  return -1;
}

void capture_for_vkeyb(void) {
  int target = vkeyb_target();
  int n = (input.device == DEVICE_JOYSTICK && target != HS_NONE_SELECTED) ? capture_record(input.device, input.id) : -1;
  if (n < 0) {
    notification_show("Remap", "Cancelled", REMAP_NOTIFY_MS);
    return;
  }
  ctrl_remaps[n].remap_device = DEVICE_KEYBOARD;
  ctrl_remaps[n].remap_id = hotspots[target].key_id;
  ctrl_remaps[n].remap_mod_id = keyboard_buffer[SDLK_LSHIFT] == 1 ? SDLK_LSHIFT : -1;
  rcfile.rewrite = 1;
  notification_show("Remap", "Accepted", REMAP_NOTIFY_MS);
}

// Page 4 only collects the joystick control; saving the page commits it.
void capture_for_button_mapper(void) {
  int j = key_map_device_button(button_mapper_selected());
  if (j < 0) return;
  if (input.device == DEVICE_JOYSTICK) {
    runopts_joy_cfg_id[j] = input.id;
    set_joy_cfg_text(JOY_CFG_TEXT_ACCEPTED);
  } else {
    runopts_joy_cfg_id[j] = -1;
    set_joy_cfg_text(JOY_CFG_TEXT_CANCELLED);
  }
}

}  // namespace

void ctrl_remapper_arm(void) {
  if (joystick == nullptr) return;
  if (vkeyb.state) {
    ctrl_remapper.state = 1;
  } else if (button_mapper_shown() && key_map_device_button(button_mapper_selected()) >= 0) {
    ctrl_remapper.state = 1;
    joy_cfg.state = 1;
    set_joy_cfg_text(JOY_CFG_TEXT_PRESS);
  }
}

void ctrl_remapper_capture(void) {
  if (input.device == -1 || input.state != 1) return;
  ctrl_remapper.state = 0;
  if (vkeyb.state) {
    capture_for_vkeyb();
  } else if (button_mapper_shown()) {
    capture_for_button_mapper();
  }
}
