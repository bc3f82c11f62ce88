// What each control of the runtime-options pages does: the model and RAM
// size, the frame skip, the sound device, key repeat, colours and the
// joystick's dead zone, paging, and choosing a device button to capture.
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
#include "ui/runopts.h"
#include "ui/zxpand_options.h"
#include "video/sdl_text.h"

namespace {

constexpr int FRAMESKIP_MAX = 9;
constexpr int REPEAT_MS_MIN = 80;
constexpr int REPEAT_MS_MAX = 520;
constexpr int REPEAT_MS_STEP = 10;
constexpr int DEAD_ZONE_MIN = 2;
constexpr int DEAD_ZONE_MAX = 98;
constexpr int DEAD_ZONE_STEP = 2;
constexpr int COLOUR_STEP = 8;

constexpr Uint32 RED = 0xff0000, GREEN = 0x00ff00, BLUE = 0x0000ff;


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

// The page's < and > buttons step through RAM_SIZES.
int ram_step_down(int kib) {
  int result = RAM_SIZES[0];
  for (int step : RAM_SIZES)
    if (step < kib) result = step;
  return kib < result ? kib : result;
}

int ram_step_up(int kib) {
  constexpr int last = RAM_SIZES[sizeof RAM_SIZES / sizeof RAM_SIZES[0] - 1];
  for (int step : RAM_SIZES)
    if (step > kib) return step;
  return kib > last ? kib : last;
}

// Holding the control repeats it; eventid tells the repeats of different
// controls apart.
void repeat_on_press(int eventid) { key_repeat_manager(KEY_REPEAT_ARM, &event, eventid); }

void step_colour(int *colour, Uint32 channel, int step) {
  *colour = (int)adjust_colour_component((Uint32)*colour, channel, step, 1);
  video.redraw = 1;
}

// The keys that repeat while held, with the factor of their eventid; the
// release of any of them stops the repeat.
struct repeat_key_t {
  int page;  // 0 ... 3, or -1 on every page
  int key;
  int factor;
};
constexpr repeat_key_t REPEAT_KEYS[] = {
    {0, SDLK_INSERT, 16},      {0, SDLK_DELETE, 16},     {0, SDLK_LEFTBRACKET, 16}, {0, SDLK_RIGHTBRACKET, 16},
    {0, SDLK_COMMA, 16},       {0, SDLK_PERIOD, 16},
    {2, SDLK_HOME, 64},        {2, SDLK_END, 64},        {2, SDLK_INSERT, 64},      {2, SDLK_DELETE, 64},
    {2, SDLK_1, 64},           {2, SDLK_2, 64},          {2, SDLK_3, 64},           {2, SDLK_4, 64},
    {2, SDLK_5, 64},           {2, SDLK_6, 64},          {2, SDLK_7, 64},           {2, SDLK_8, 64},
    {2, SDLK_9, 64},           {2, SDLK_0, 64},          {2, SDLK_LEFTBRACKET, 64}, {2, SDLK_RIGHTBRACKET, 64},
    {3, SDLK_HOME, 128},       {3, SDLK_END, 128},       {-1, SDLK_PAGEUP, 16},     {-1, SDLK_PAGEDOWN, 16},
};

const repeat_key_t *repeat_key(int page, int key) {
  for (const repeat_key_t &r : REPEAT_KEYS)
    if ((r.page == page || r.page == -1) && r.key == key) return &r;
  return nullptr;
}

void hardware_page(int key) {
  switch (key) {
    case SDLK_HOME:
      runopts_emulator_model = 1;
      break;
    case SDLK_END:
      runopts_emulator_model = 0;
      break;
    case SDLK_INSERT:
      runopts_emulator_ramsize = ram_step_down(runopts_emulator_ramsize);
      break;
    case SDLK_DELETE:
      runopts_emulator_ramsize = ram_step_up(runopts_emulator_ramsize);
      break;
    case SDLK_LEFTBRACKET:
      if (emulator.frameskip > 0) emulator.frameskip--;
      break;
    case SDLK_RIGHTBRACKET:
      if (emulator.frameskip < FRAMESKIP_MAX) emulator.frameskip++;
      break;
    case SDLK_w:
      runopts_emulator_wrx = !runopts_emulator_wrx;
      break;
    case SDLK_c:
      runopts_emulator_chr128 = !runopts_emulator_chr128;
      break;
    case SDLK_l:
      runopts_emulator_lowram = !runopts_emulator_lowram;
      break;
    case SDLK_z:
      runopts_zxpand.fitted = !runopts_zxpand.fitted;
      break;
    case SDLK_8:
      runopts_zxpand.ram_high = 0;
      break;
    case SDLK_6:
      runopts_zxpand.ram_high = 1;
      break;
    case SDLK_m:
      runopts_zxpand.menu_autoload = !runopts_zxpand.menu_autoload;
      break;
    case SDLK_COMMA:
      zxpand_options_ramtop_step(-1);
      break;
    case SDLK_PERIOD:
      zxpand_options_ramtop_step(1);
      break;
    case SDLK_d:
      zxpand_options_card_toggle();
      break;
    default:
      break;
  }
}

void sound_page(int key) {
  switch (key) {
    case SDLK_1:
      runopts_sound_device = DEVICE_NONE;
      break;
    case SDLK_2:
      // "AY Chip Based" keeps whichever AY board is chosen.
      if (runopts_sound_device != DEVICE_ZONX) runopts_sound_device = DEVICE_QUICKSILVA;
      break;
    case SDLK_3:
      runopts_sound_device = DEVICE_QUICKSILVA;
      break;
    case SDLK_4:
      runopts_sound_device = DEVICE_ZONX;
      break;
    case SDLK_5:
      if (sound_device_is_ay(runopts_sound_device)) runopts_sound_stereo = !runopts_sound_stereo;
      break;
    case SDLK_6:
      runopts_sound_device = DEVICE_VSYNC;
      break;
    default:
      break;
  }
}

void step_repeat_ms(int *ms, int direction) {
  if (direction < 0 && *ms > REPEAT_MS_MIN) *ms -= REPEAT_MS_STEP;
  if (direction > 0 && *ms < REPEAT_MS_MAX) *ms += REPEAT_MS_STEP;
}

// Page 3's colour buttons: which colour and channel each key steps, and how.
struct colour_key_t {
  int key;
  int *colour;
  Uint32 channel;
  int step;
};

void gui_page(int key) {
  const colour_key_t COLOUR_KEYS[] = {
      {SDLK_1, &colours.emu_fg, RED, -COLOUR_STEP},   {SDLK_2, &colours.emu_fg, RED, COLOUR_STEP},
      {SDLK_3, &colours.emu_fg, GREEN, -COLOUR_STEP}, {SDLK_4, &colours.emu_fg, GREEN, COLOUR_STEP},
      {SDLK_5, &colours.emu_fg, BLUE, -COLOUR_STEP},  {SDLK_6, &colours.emu_fg, BLUE, COLOUR_STEP},
      {SDLK_7, &colours.emu_bg, RED, -COLOUR_STEP},   {SDLK_8, &colours.emu_bg, RED, COLOUR_STEP},
      {SDLK_9, &colours.emu_bg, GREEN, -COLOUR_STEP}, {SDLK_0, &colours.emu_bg, GREEN, COLOUR_STEP},
      {SDLK_LEFTBRACKET, &colours.emu_bg, BLUE, -COLOUR_STEP},
      {SDLK_RIGHTBRACKET, &colours.emu_bg, BLUE, COLOUR_STEP},
  };
  switch (key) {
    case SDLK_HOME:
      step_repeat_ms(&key_repeat.delay, -1);
      return;
    case SDLK_END:
      step_repeat_ms(&key_repeat.delay, 1);
      return;
    case SDLK_INSERT:
      step_repeat_ms(&key_repeat.interval, -1);
      return;
    case SDLK_DELETE:
      step_repeat_ms(&key_repeat.interval, 1);
      return;
    default:
      break;
  }
  for (const colour_key_t &c : COLOUR_KEYS) {
    if (c.key == key) {
      step_colour(c.colour, c.channel, c.step);
      return;
    }
  }
}

void button_mapper_page(int key) {
  if (key == SDLK_HOME && joystick_dead_zone > DEAD_ZONE_MIN) joystick_dead_zone -= DEAD_ZONE_STEP;
  if (key == SDLK_END && joystick_dead_zone < DEAD_ZONE_MAX) joystick_dead_zone += DEAD_ZONE_STEP;
  if (key >= SDLK_a && key <= SDLK_l) choose_device_button(key - SDLK_a);
}

// Back and Next: the page shown moves by one, stopping at the first and the
// last page.
void move_page(int page, int by) {
  int to = page + by;
  if (to < 0 || to >= RUNTIME_OPTIONS_PAGES) return;
  runtime_options[page].state = 0;
  runtime_options[to].state = 1;
  last_runopts_comp = COMP_RUNOPTS0 << to;
}

}  // namespace

void manage_runopts_input(void) {
  if (input.device != DEVICE_KEYBOARD) return;
  int page = runtime_options_which();
  if (page >= RUNTIME_OPTIONS_PAGES) return;
  const repeat_key_t *repeats = repeat_key(page, input.id);
  if (input.state == 0) {
    if (repeats) key_repeat_manager(KEY_REPEAT_RESET, nullptr, 0);
    return;
  }
  if (input.state != 1) return;
  if (repeats) repeat_on_press(input.id * repeats->factor);

  switch (input.id) {
    case SDLK_PAGEUP:
      move_page(page, -1);
      return;
    case SDLK_PAGEDOWN:
      move_page(page, 1);
      return;
    case HSKEY_CONFIRM:
      runopts_transit(RUNOPTS_SAVE);
      return;
    default:
      break;
  }
  switch (page) {
    case RUNOPTS_HARDWARE_PAGE:
      hardware_page(input.id);
      break;
    case RUNOPTS_SOUND_PAGE:
      sound_page(input.id);
      break;
    case RUNOPTS_GUI_PAGE:
      gui_page(input.id);
      break;
    default:
      button_mapper_page(input.id);
      break;
  }
}

