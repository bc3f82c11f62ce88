// The runtime options' transits: opening, Save and leaving, over the options
// table (input/runopts_controls.cpp is what each control does). The options
// taken on Save (those a new machine takes, and the boards) are edited on
// working copies; the others act at once and those the table marks are put
// back when the options are left unsaved. The button mapper's joystick
// captures are taken by Save too.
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
#include "ui/options.h"

int runopts_joy_cfg_id[JOY_CFG_BUTTONS];
joy_cfg_t joy_cfg;

namespace {

// The settings of the options put back, as they were when the options
// opened, and the argument of the previous transit.
int saved[OPTION_COUNT];
int last_transit;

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
  for (int id = 0; id < OPTION_COUNT; id++) {
    const option_t &o = OPTIONS[id];
    if (o.kind == OPTION_TEXT)
      std::snprintf(o.text->working(), o.text->size, "%s", o.text->setting());
    else if (o.needs & OPTION_TAKEN_ON_SAVE)
      option_working[id] = option_value(id);
    if (o.needs & OPTION_PUT_BACK) saved[id] = option_value(id);
  }
  for (int &button : runopts_joy_cfg_id) button = -1;
}

void save_options(void) {
  notification_show("Options", "Changes saved", CHANGES_SAVED_MS);
  rcfile.rewrite = 1;
  for (int id = 0; id < OPTION_COUNT; id++) {
    const option_t &o = OPTIONS[id];
    if (o.kind == OPTION_TEXT)
      std::snprintf(o.text->setting(), o.text->size, "%s", o.text->working());
    else if (o.needs & OPTION_TAKEN_ON_SAVE)
      *o.field() = option_working[id];
  }
  if (joy_cfg.state == 1) {
    joy_cfg.state = 0;
    commit_joystick_captures();
  }
}

// Only the live edits since the opening are put back: after a Save, and
// when the pages were left already, nothing is.
void leave_options(void) {
  if (last_transit == RUNOPTS_OPEN) {
    for (int id = 0; id < OPTION_COUNT; id++)
      if (OPTIONS[id].needs & OPTION_PUT_BACK) *OPTIONS[id].field() = saved[id];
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
  last_transit = how;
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
  for (int &value : option_working) value = 0;
  for (int &button : runopts_joy_cfg_id) button = -1;
  joy_cfg = joy_cfg_t{};
  for (int &value : saved) value = 0;
  last_transit = RUNOPTS_LEAVE;
}

void runopts_show_page(int page) {
  if (page < 0 || page >= RUNTIME_OPTIONS_PAGES) return;
  for (int n = 0; n < RUNTIME_OPTIONS_PAGES; n++) runtime_options[n].state = n == page;
}
