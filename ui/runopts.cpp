// The runtime options: the working copies behind the four pages, and what
// Save commits (input/runopts_controls.cpp is what each control does). Model, RAM size and sound device are
// edited on copies because changing them rebuilds the machine; the other
// settings act at once and are put back when the options are left unsaved.
#include "ui/runopts.h"

#include <cstdio>
#include <cstring>

#include "base/notification.h"
#include "base/front_end.h"
#include "sound/sdl_sound.h"
#include "ui/components.h"
#include "ui/config.h"
#include "ui/display.h"
#include "ui/hotspots.h"
#include "ui/keys.h"
#include "ui/remap.h"
#include "ui/runopts_page.h"
#include "ui/zxpand_options.h"

runtime_options_t runtime_options[RUNTIME_OPTIONS_PAGES] = {
    {0, 0, 0, runtime_options_text0},
    {0, 0, 0, runtime_options_text1},
    {0, 0, 0, runtime_options_text2},
    {0, 0, 0, runtime_options_text3},
};
int runopts_emulator_model;
int runopts_emulator_ramsize;
int runopts_emulator_wrx;
int runopts_emulator_chr128;
int runopts_emulator_lowram;
int runopts_sound_device;
int runopts_sound_stereo;
int runopts_joy_cfg_id[JOY_CFG_BUTTONS];
joy_cfg_t joy_cfg;
int last_runopts_comp = COMP_RUNOPTS0;

namespace {

// The live settings as they were when the options opened, and the argument
// of the previous transit.
struct runopts_saved_t {
  int frameskip;
  int delay;
  int interval;
  int emu_fg;
  int emu_bg;
  int dead_zone;
  int last_state;
};
runopts_saved_t saved;

constexpr int CHANGES_SAVED_MS = 1250;

// What a joystick button takes over when it is captured for a device button
// of page 4: the device button's own functions in each component.
struct joy_mapping_t {
  int components;
  int remap_device;
  int remap_id;
  int remap_mod_id;
  int protected_;
};
constexpr int MAX_JOY_MAPPINGS = 4;
struct device_button_t {
  const char *label;  // its default function, shown on page 4
  int count;
  joy_mapping_t mappings[MAX_JOY_MAPPINGS];
};

constexpr int ALL_BUT_EMU = COMP_ALL & ~COMP_EMU;
constexpr int K = DEVICE_KEYBOARD;
constexpr int C = DEVICE_CURSOR;
constexpr int NO_MOD = -1;
constexpr int SHIFT = SDLK_LSHIFT;

static_assert(JOY_CFG_BUTTONS == HS_RUNOPTS3_JDEV_COUNT, "one capture per device-button hotspot");

const device_button_t DEVICE_BUTTONS[JOY_CFG_BUTTONS] = {
    {"Shift/Page Up", 4,
     {{COMP_EMU, K, SDLK_LSHIFT, NO_MOD, 0},
      {COMP_LOAD, K, SDLK_q, SHIFT, 1},
      {COMP_VKEYB, K, SDLK_LSHIFT, NO_MOD, 1},
      {COMP_RUNOPTS_ALL | COMP_LDFILE, K, SDLK_PAGEUP, NO_MOD, 1}}},
    {"Page Down", 2,
     {{COMP_LOAD, K, SDLK_a, SHIFT, 1}, {COMP_RUNOPTS_ALL | COMP_LDFILE, K, SDLK_PAGEDOWN, NO_MOD, 1}}},
    {"O/Selector Left", 2, {{COMP_EMU, K, SDLK_o, NO_MOD, 0}, {ALL_BUT_EMU, C, CURSOR_W, NO_MOD, 1}}},
    {"P/Selector Right", 2, {{COMP_EMU, K, SDLK_p, NO_MOD, 0}, {ALL_BUT_EMU, C, CURSOR_E, NO_MOD, 1}}},
    {"Q/Selector Up", 4,
     {{COMP_EMU, K, SDLK_q, NO_MOD, 0},
      {COMP_LOAD, K, SDLK_q, NO_MOD, 1},
      {COMP_LDFILE, K, SDLK_UP, NO_MOD, 1},
      {COMP_VKEYB | COMP_RUNOPTS_ALL | COMP_SSTATE, C, CURSOR_N, NO_MOD, 1}}},
    {"A/Selector Down", 4,
     {{COMP_EMU, K, SDLK_a, NO_MOD, 0},
      {COMP_LOAD, K, SDLK_a, NO_MOD, 1},
      {COMP_LDFILE, K, SDLK_DOWN, NO_MOD, 1},
      {COMP_VKEYB | COMP_RUNOPTS_ALL | COMP_SSTATE, C, CURSOR_S, NO_MOD, 1}}},
    {"Options/Control Remapper", 2,
     {{COMP_EMU | COMP_LDFILE, K, SDLK_F3, NO_MOD, 1}, {COMP_VKEYB | COMP_RUNOPTS_ALL, C, CURSOR_REMAP, NO_MOD, 1}}},
    {"Toggle Virtual Keyboard", 1, {{COMP_ALL, K, SDLK_F1, NO_MOD, 1}}},
    {"Newline/Selector Hit", 2, {{COMP_EMU, K, SDLK_RETURN, NO_MOD, 0}, {ALL_BUT_EMU, C, CURSOR_HIT, NO_MOD, 1}}},
    {"Newline", 2, {{COMP_EMU, K, SDLK_RETURN, NO_MOD, 0}, {COMP_LOAD | COMP_VKEYB, K, SDLK_RETURN, NO_MOD, 1}}},
    {"Rubout", 2, {{COMP_EMU, K, SDLK_0, SHIFT, 0}, {COMP_VKEYB, K, SDLK_0, SHIFT, 1}}},
    {"Space", 2, {{COMP_EMU, K, SDLK_SPACE, NO_MOD, 0}, {COMP_LOAD | COMP_VKEYB, K, SDLK_SPACE, NO_MOD, 1}}},
};

// The device button (0 ... 11) selected on page 4, or -1.
int selected_device_button(void) {
  int hotspot = get_selected_hotspot(COMP_RUNOPTS3);
  int j = hotspot - HS_RUNOPTS3_JDEV_LTRIG;
  return j >= 0 && j < HS_RUNOPTS3_JDEV_COUNT ? j : -1;
}

// ---------------------------------------------------------------------------
// Save: the joystick captures of page 4

// Moves the used records down into the free ones below them, keeping their
// order, so that the used records form one block from record 0.
void compact_remaps(void) {
  int to = 0;
  for (int from = 0; from < MAX_CTRL_REMAPS; from++) {
    if (ctrl_remaps[from].device == -1) continue;
    if (from != to) {
      ctrl_remaps[to] = ctrl_remaps[from];
      ctrl_remaps[from].device = -1;
    }
    to++;
  }
}

bool same_function(const ctrl_remap_t &r, const joy_mapping_t &m) {
  return r.device == DEVICE_JOYSTICK && r.components == m.components && r.remap_device == m.remap_device &&
         r.remap_id == m.remap_id && r.remap_mod_id == m.remap_mod_id;
}

// The function moves to joystick button `button` from whichever button had
// it; otherwise it takes the first free record, if there is one.
void add_joystick_mapping(const joy_mapping_t &m, int button) {
  for (ctrl_remap_t &r : ctrl_remaps) {
    if (same_function(r, m)) {
      r.id = button;
      return;
    }
  }
  for (ctrl_remap_t &r : ctrl_remaps) {
    if (r.device != -1) continue;
    r = {m.components, m.protected_, DEVICE_JOYSTICK, button, m.remap_device, m.remap_id, m.remap_mod_id};
    return;
  }
}

void commit_joystick_captures(void) {
  for (int j = 0; j < JOY_CFG_BUTTONS; j++) {
    int button = runopts_joy_cfg_id[j];
    if (button == -1) continue;
    for (ctrl_remap_t &r : ctrl_remaps)
      if (r.device == DEVICE_JOYSTICK && r.id == button) r.device = -1;
    compact_remaps();
    const device_button_t &b = DEVICE_BUTTONS[j];
    for (int m = 0; m < b.count; m++) add_joystick_mapping(b.mappings[m], button);
  }
}

// ---------------------------------------------------------------------------
// Transit

void open_options(void) {
  runopts_emulator_model = emulator_model();
  runopts_emulator_ramsize = machine_settings.ramsize;
  runopts_emulator_wrx = machine_settings.wrx;
  runopts_emulator_chr128 = machine_settings.chr128;
  runopts_emulator_lowram = machine_settings.lowram;
  zxpand_options_open();
  runopts_sound_device = sdl_sound.device;
  runopts_sound_stereo = sdl_sound.stereo;
  saved.frameskip = emulator.frameskip;
  saved.delay = key_repeat.delay;
  saved.interval = key_repeat.interval;
  saved.emu_fg = colours.emu_fg;
  saved.emu_bg = colours.emu_bg;
  saved.dead_zone = joystick_dead_zone;
  for (int &button : runopts_joy_cfg_id) button = -1;
}

void save_options(void) {
  notification_show("Options", "Changes saved", CHANGES_SAVED_MS);
  rcfile.rewrite = 1;
  if (emulator_model() != runopts_emulator_model) emulator_set_model(runopts_emulator_model);
  if (machine_settings.ramsize != runopts_emulator_ramsize) machine_settings.ramsize = runopts_emulator_ramsize;
  machine_settings.wrx = runopts_emulator_wrx;
  machine_settings.chr128 = runopts_emulator_chr128;
  machine_settings.lowram = runopts_emulator_lowram;
  zxpand_options_save();
  if (sdl_sound.device != runopts_sound_device) sdl_sound.device = runopts_sound_device;
  if (sdl_sound.stereo != runopts_sound_stereo) sdl_sound.stereo = runopts_sound_stereo;
  if (joy_cfg.state == 1) {
    joy_cfg.state = 0;
    commit_joystick_captures();
  }
}

void leave_options(void) {
  if (saved.last_state != RUNOPTS_SAVE) {
    emulator.frameskip = saved.frameskip;
    key_repeat.delay = saved.delay;
    key_repeat.interval = saved.interval;
    colours.emu_fg = saved.emu_fg;
    colours.emu_bg = saved.emu_bg;
    joystick_dead_zone = saved.dead_zone;
    // The picture is drawn in the colours put back.
    video.redraw = 1;
  }
  joy_cfg.state = 0;
}

}  // namespace

void runopts_transit(int how) {
  switch (how) {
    case RUNOPTS_OPEN:
      open_options();
      break;
    case RUNOPTS_SAVE:
      save_options();
      break;
    case RUNOPTS_LEAVE:
      leave_options();
      break;
    default:
      break;
  }
  saved.last_state = how;
}

// The RAM sizes that RAM at 8-16 KiB is added to; 56 KiB has it anyway.
static bool takes_low_ram(int kib) { return kib == 16 || kib == 32; }

const char *runopts_chr128_note(void) {
  const int kib = runopts_emulator_ramsize;
  const bool low_ram = kib == 56 || (runopts_emulator_lowram && takes_low_ram(kib));
  return runopts_emulator_chr128 && !low_ram ? "CHR$128 needs RAM at 8-16K" : nullptr;
}

const char *runopts_lowram_note(void) {
  if (!runopts_emulator_lowram || takes_low_ram(runopts_emulator_ramsize)) return nullptr;
  return runopts_emulator_ramsize == 56 ? "56K has RAM at 8-16K already" : "RAM at 8-16K needs 16K or 32K";
}

int runopts_is_a_reset_scheduled(void) {
  if (runopts_emulator_model != emulator_model()) return 1;
  if (runopts_emulator_ramsize != machine_settings.ramsize) return 1;
  if (runopts_emulator_lowram != machine_settings.lowram) return 1;
  if (zxpand_options_reset_scheduled()) return 1;
  if (runopts_sound_device != sdl_sound.device) return 1;
  return runopts_sound_stereo != sdl_sound.stereo && sound_device_is_ay(sdl_sound.device);
}

void set_joy_cfg_text(int request) {
  if (runtime_options_which() != RUNOPTS_BUTTON_MAPPER_PAGE) return;
  int j = selected_device_button();
  if (joystick == nullptr || j < 0) {
    joy_cfg.text[0][0] = joy_cfg.text[1][0] = '\0';
    return;
  }
  const char *first = nullptr, *second = nullptr;
  switch (request) {
    case JOY_CFG_TEXT_DEFAULT:
      first = "This control defaults to";
      second = DEVICE_BUTTONS[j].label;
      break;
    case JOY_CFG_TEXT_PRESS:
      first = "Press a similar control for";
      second = DEVICE_BUTTONS[j].label;
      break;
    case JOY_CFG_TEXT_ACCEPTED:
      first = "Accepted. Commit changes with";
      second = "Save when you have finished.";
      break;
    case JOY_CFG_TEXT_CANCELLED:
      first = "Cancelled. A joystick control";
      second = "was expected but not found.";
      break;
    default:
      return;
  }
  std::snprintf(joy_cfg.text[0], JOY_CFG_TEXT_SIZE, "%s", first);
  std::snprintf(joy_cfg.text[1], JOY_CFG_TEXT_SIZE, "%s", second);
}

void runopts_init_defaults(void) {
  for (int page = 0; page < RUNTIME_OPTIONS_PAGES; page++) runtime_options[page].state = 0;
  runtime_options[0].text = runtime_options_text0;
  runtime_options[1].text = runtime_options_text1;
  runtime_options[2].text = runtime_options_text2;
  runtime_options[3].text = runtime_options_text3;
  runopts_emulator_model = runopts_emulator_ramsize = 0;
  runopts_emulator_wrx = runopts_emulator_chr128 = runopts_emulator_lowram = 0;
  runopts_sound_device = runopts_sound_stereo = 0;
  for (int &button : runopts_joy_cfg_id) button = -1;
  joy_cfg = joy_cfg_t{};
  saved = runopts_saved_t{};
  last_runopts_comp = COMP_RUNOPTS0;
}
