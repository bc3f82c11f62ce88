// What each control of the runtime-options pages does: an option's control
// acts as the options table says (sets, toggles or steps the option's
// working copy or setting), Back and Next page, Save saves, and page 4's
// keys a ... l choose a device button to capture.
#include "input/runopts_controls.h"

#include <SDL/SDL.h>

#include "input/sdl_cursor.h"
#include "input/sdl_events.h"
#include "machine/common.h"
#include "base/front_end.h"
#include "sound/sdl_sound.h"
#include "ui/components.h"
#include "ui/display.h"
#include "ui/hotspots.h"
#include "ui/options.h"
#include "ui/runopts.h"
#include "ui/toggles.h"
#include "ui/zxpand_options.h"
#include "video/sdl_text.h"

namespace {

// Keys a ... l choose device button 0 ... 11 for a joystick capture: it
// becomes the selection and the record arms the remapper through cursor
// navigation, as a hit of the button would.
void choose_device_button(int j) {
  if (joystick == nullptr) return;
  int selected = get_selected_hotspot(COMP_RUNOPTS3);
  if (selected != HS_NONE_SELECTED) hotspots[selected].flags &= ~HS_SELECTED;
  hotspots[HS_RUNOPTS3_JDEV_LTRIG + j].flags |= HS_SELECTED;
  input.device = DEVICE_CURSOR;
  input.id = CURSOR_REMAP;
  manage_cursor_input();
}

// A number with a list of values steps through the list: down to the
// largest value below, up to the smallest above; a value beyond the list's
// ends stays.
int list_step_down(const option_t &o, int value) {
  int result = o.list[0];
  for (int n = 0; n < o.list_size; n++)
    if (o.list[n] < value) result = o.list[n];
  return value < result ? value : result;
}

int list_step_up(const option_t &o, int value) {
  const int last = o.list[o.list_size - 1];
  for (int n = 0; n < o.list_size; n++)
    if (o.list[n] > value) return o.list[n];
  return value > last ? value : last;
}

// Holding the control repeats it; eventid tells the repeats of different
// controls apart.
void repeat_on_press(int eventid) { key_repeat_manager(KEY_REPEAT_ARM, &event, eventid); }

// The option control of the page that answers key, or null; its option in
// *id.
const option_control_t *page_control(int page, int key, int *id) {
  for (int o = 0; o < OPTION_COUNT; o++) {
    if (OPTIONS[o].page != page) continue;
    for (int c = 0; c < OPTIONS[o].control_count; c++) {
      const option_control_t &control = OPTIONS[o].controls[c];
      if (control.key != key || control.act == OPTION_ACT_GLOBAL) continue;
      *id = o;
      return &control;
    }
  }
  return nullptr;
}

bool steps(const option_control_t &control) {
  return control.act == OPTION_ACT_DOWN || control.act == OPTION_ACT_UP;
}

// The keys that repeat while held: the steps of the page's options, with
// the factor of their eventid (the page's own), and paging; the release of
// any of them stops the repeat.
int repeat_factor(int page, int key) {
  if (key == SDLK_PAGEUP || key == SDLK_PAGEDOWN) return 16;
  int id;
  const option_control_t *control = page_control(page, key, &id);
  return control && steps(*control) ? 16 << page : 0;
}

// A step of a number: through the list of its values, or by its step,
// down while above step_low and up while below step_high. A colour's
// channel steps by the option's step.
int stepped(const option_t &o, const option_control_t &control, int value) {
  const int direction = control.act == OPTION_ACT_DOWN ? -1 : 1;
  if (o.kind == OPTION_COLOUR)
    return (int)adjust_colour_component((Uint32)value, (Uint32)control.value, direction * o.step, 1);
  if (o.list) return direction < 0 ? list_step_down(o, value) : list_step_up(o, value);
  if (direction < 0 && value > o.step_low) return value - o.step;
  if (direction > 0 && value < o.step_high) return value + o.step;
  return value;
}

void act(int id, const option_control_t &control) {
  const option_t &o = OPTIONS[id];
  const int value = option_page_value(id);
  switch (control.act) {
    case OPTION_ACT_SET:
      option_set_page_value(id, control.value);
      break;
    case OPTION_ACT_SET_AY_BOARD:
      // "AY Chip Based" keeps whichever AY board is chosen.
      if (!sound_device_is_ay(value)) option_set_page_value(id, control.value);
      break;
    case OPTION_ACT_TOGGLE:
      option_set_page_value(id, !value);
      break;
    case OPTION_ACT_TOGGLE_WITH_AY:
      if (sound_device_is_ay(option_page_value(OPTION_SOUND_DEVICE))) option_set_page_value(id, !value);
      break;
    case OPTION_ACT_DOWN:
    case OPTION_ACT_UP:
      option_set_page_value(id, stepped(o, control, value));
      if (o.needs & OPTION_REDRAWS) video.redraw = 1;
      break;
    case OPTION_ACT_CALL:
      o.text->control_acts();
      break;
    case OPTION_ACT_GLOBAL:
      break;
  }
}

// Back and Next: the page shown moves by one, stopping at the first and the
// last page.
void move_page(int page, int by) {
  int to = page + by;
  if (to < 0 || to >= RUNTIME_OPTIONS_PAGES) return;
  runopts_show_page(to);
}

}  // namespace

void manage_runopts_input(void) {
  if (input.device != DEVICE_KEYBOARD) return;
  int page = runtime_options_which();
  if (page >= RUNTIME_OPTIONS_PAGES) return;
  const int factor = repeat_factor(page, input.id);
  if (input.state == 0) {
    if (factor) key_repeat_manager(KEY_REPEAT_RESET, nullptr, 0);
    return;
  }
  if (input.state != 1) return;
  if (factor) repeat_on_press(input.id * factor);

  switch (input.id) {
    case SDLK_PAGEUP:
      move_page(page, -1);
      return;
    case SDLK_PAGEDOWN:
      move_page(page, 1);
      return;
    case HSKEY_CONFIRM:
      // Save keeps the changes and leaves the pages.
      runopts_transit(RUNOPTS_SAVE);
      toggle_runopts_state();
      return;
    default:
      break;
  }
  int id;
  if (const option_control_t *control = page_control(page, input.id, &id)) act(id, *control);
  if (page == RUNOPTS_BUTTON_MAPPER_PAGE && input.id >= SDLK_a && input.id <= SDLK_l)
    choose_device_button(input.id - SDLK_a);
}
