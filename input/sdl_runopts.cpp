// The runtime options: the working copies behind the four pages, what each
// control does, and what Save commits. Model, RAM size and sound device are
// edited on copies because changing them rebuilds the machine; the other
// settings act at once and are put back when the options are left unsaved.
#include "input/sdl_runopts.h"

#include <cstdio>
#include <cstring>

#include "engine/sdl_engine.h"
#include "hotspots/sdl_hotspots.h"
#include "input/sdl_cursor.h"
#include "input/sdl_input.h"
#include "input/sdl_remap.h"
#include "machine/common.h"
#include "resources/sdl_notification.h"
#include "resources/sdl_rcfile.h"
#include "sound/sdl_sound.h"
#include "video/sdl_panels.h"
#include "video/sdl_text.h"
#include "video/sdl_video.h"

// Turns keyboard records into option changes and carries them through open, save and leave.
// manage_runopts_input finds the shown page, handles key repeat, page moves and the confirm key
// itself, and passes other keys to that page's handler, which edits either a working copy or a
// live setting. runopts_transit must open first, since that fills the working copies and the
// snapshot in saved that leaving relies on. Joystick captures collect in runopts_joy_cfg_id, and
// Save turns them into remap records while joy_cfg.state is 1. The page-4 messages come from
// set_joy_cfg_text, which uses the same device-button table as the captures.
runtime_options_t runtime_options[RUNTIME_OPTIONS_PAGES] = {
    {0, 0, 0, runtime_options_text0},
    {0, 0, 0, runtime_options_text1},
    {0, 0, 0, runtime_options_text2},
    {0, 0, 0, runtime_options_text3},
};
int runopts_emulator_model;
int runopts_emulator_ramsize;
int runopts_emulator_speed;
int runopts_sound_device;
int runopts_sound_stereo;
// Only -1 means "no capture". 0 counts as a joystick button, so clearing this array means filling
// it with -1, not zeroing it.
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
  // Written after each transit has run, so leave_options still finds the argument of the call
  // before it.
  int last_state;
};
runopts_saved_t saved;

constexpr int CHANGES_SAVED_MS = 1250;

constexpr int FRAMESKIP_MAX = 9;
constexpr int REPEAT_MS_MIN = 80;
constexpr int REPEAT_MS_MAX = 520;
constexpr int REPEAT_MS_STEP = 10;
constexpr int DEAD_ZONE_MIN = 2;
constexpr int DEAD_ZONE_MAX = 98;
constexpr int DEAD_ZONE_STEP = 2;
constexpr int COLOUR_STEP = 8;

constexpr int BUTTON_MAPPER_PAGE = 3;

// Masks of one channel in a 0xRRGGBB colour; step_colour passes them on to pick the channel to
// change.
constexpr Uint32 RED = 0xff0000, GREEN = 0x00ff00, BLUE = 0x0000ff;

// What a joystick button takes over when it is captured for a device button
// of page 4: the device button's own functions in each component.
struct joy_mapping_t {
  int components;
  int remap_device;
  int remap_id;
  // NO_MOD when the remapped key needs no modifier. Rubout, for example, is SDLK_0 with SHIFT.
  int remap_mod_id;
  int protected_;
};
constexpr int MAX_JOY_MAPPINGS = 4;
struct device_button_t {
  const char *label;  // its default function, shown on page 4
  // Number of leading entries of mappings in use. The rest are zero-filled and must not be
  // installed, so count has to change along with the list.
  int count;
  joy_mapping_t mappings[MAX_JOY_MAPPINGS];
};

constexpr int ALL_BUT_EMU = COMP_ALL & ~COMP_EMU;
constexpr int K = DEVICE_KEYBOARD;
constexpr int C = DEVICE_CURSOR;
constexpr int NO_MOD = -1;
constexpr int SHIFT = SDLK_LSHIFT;

// One index j serves the hotspots, runopts_joy_cfg_id and DEVICE_BUTTONS, so the sizes must agree.
static_assert(JOY_CFG_BUTTONS == HS_RUNOPTS3_JDEV_COUNT, "one capture per device-button hotspot");

// Entries follow the order of the page's device-button hotspots; reordering them would give a
// button another one's functions. Capturing joystick button 5 for entry 2, "O/Selector Left",
// makes two records: in the emulator button 5 types o, and in all other components it moves the
// cursor west. protected_ is 0 just for the mappings that apply to COMP_EMU alone.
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
  // The device-button hotspots are numbered consecutively, so the distance from the first one is
  // the table index. Any other hotspot falls outside 0 ... 11 and gives -1.
  int j = hotspot - HS_RUNOPTS3_JDEV_LTRIG;
  return j >= 0 && j < HS_RUNOPTS3_JDEV_COUNT ? j : -1;
}

// Keys a ... l choose device button 0 ... 11 for a joystick capture: it
// becomes the selection and the record arms the remapper through cursor
// navigation, as a hit of the button would.
void choose_device_button(int j) {
  // Without a joystick there is nothing to capture, so the selection stays as it was.
  if (joystick == nullptr) return;
  int selected = get_selected_hotspot(COMP_RUNOPTS3);
  // The old selection is cleared before the new one is set, so that the page keeps a single
  // selected hotspot.
  if (selected != HS_NONE_SELECTED) hotspots[selected].flags &= ~HS_SELECTED;
  hotspots[HS_RUNOPTS3_JDEV_LTRIG + j].flags |= HS_SELECTED;
  // Overwrites the current input record, so the key press goes on as a cursor remap. The caller
  // must not use device or id as the original key afterwards; manage_runopts_input is finished
  // with them by then.
  device = DEVICE_CURSOR;
  id = CURSOR_REMAP;
  manage_cursor_input();
}

// ---------------------------------------------------------------------------
// Save: the joystick captures of page 4

// Moves the used records down into the free ones below them, keeping their
// order, so that the used records form one block from record 0.
void compact_remaps(void) {
  // to is the next slot to fill and never passes from, so no unread record is overwritten. Used
  // records 0, 2 and 5 end up as 0, 1 and 2.
  int to = 0;
  for (int from = 0; from < MAX_CTRL_REMAPS; from++) {
    if (ctrl_remaps[from].device == -1) continue;
    if (from != to) {
      ctrl_remaps[to] = ctrl_remaps[from];
      // The source has to be freed after the copy, or the same control would be in the table
      // twice.
      ctrl_remaps[from].device = -1;
    }
    to++;
  }
}

// Compares what a joystick record does and where it applies, leaving out the button that triggers
// it and protected_.
bool same_function(const ctrl_remap_t &r, const joy_mapping_t &m) {
  return r.device == DEVICE_JOYSTICK && r.components == m.components && r.remap_device == m.remap_device &&
         r.remap_id == m.remap_id && r.remap_mod_id == m.remap_mod_id;
}

// The function moves to joystick button `button` from whichever button had
// it; otherwise it takes the first free record, if there is one.
void add_joystick_mapping(const joy_mapping_t &m, int button) {
  for (ctrl_remap_t &r : ctrl_remaps) {
    if (same_function(r, m)) {
      // Only the button changes. If button 3 had this function and 7 was captured, 7 takes it over
      // and 3 keeps its other functions.
      r.id = button;
      return;
    }
  }
  for (ctrl_remap_t &r : ctrl_remaps) {
    if (r.device != -1) continue;
    // The values follow the field order of ctrl_remap_t, where protected_ comes second; in
    // joy_mapping_t it is last.
    r = {m.components, m.protected_, DEVICE_JOYSTICK, button, m.remap_device, m.remap_id, m.remap_mod_id};
    return;
  }
}

// Handles the captures in table order. If one joystick button was captured for two device buttons,
// the later entry frees the records the earlier one made.
void commit_joystick_captures(void) {
  for (int j = 0; j < JOY_CFG_BUTTONS; j++) {
    int button = runopts_joy_cfg_id[j];
    if (button == -1) continue;
    // All old functions of the button go before its new ones are added. Done afterwards, this
    // would delete the new records too; done first, it also makes room for them.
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
  runopts_emulator_model = *sdl_emulator.model;
  runopts_emulator_ramsize = sdl_emulator.ramsize;
  runopts_emulator_speed = sdl_emulator.speed;
  runopts_sound_device = sdl_sound.device;
  runopts_sound_stereo = sdl_sound.stereo;
  saved.frameskip = sdl_emulator.frameskip;
  saved.delay = sdl_key_repeat.delay;
  saved.interval = sdl_key_repeat.interval;
  saved.emu_fg = colours.emu_fg;
  saved.emu_bg = colours.emu_bg;
  saved.dead_zone = joystick_dead_zone;
  // Captures from an earlier visit are dropped, so Save commits those made since this opening.
  for (int &button : runopts_joy_cfg_id) button = -1;
}

void save_options(void) {
  notification_show("Options", "Changes saved", CHANGES_SAVED_MS);
  rcfile.rewrite = 1;
  // Model, RAM size, sound device and stereo reach the running settings here and nowhere else in
  // these handlers. Code that asks runopts_is_a_reset_scheduled must do so before this point,
  // because afterwards the copies match.
  if (*sdl_emulator.model != runopts_emulator_model) *sdl_emulator.model = runopts_emulator_model;
  if (sdl_emulator.ramsize != runopts_emulator_ramsize) sdl_emulator.ramsize = runopts_emulator_ramsize;
  if (sdl_sound.device != runopts_sound_device) sdl_sound.device = runopts_sound_device;
  if (sdl_sound.stereo != runopts_sound_stereo) sdl_sound.stereo = runopts_sound_stereo;
  if (joy_cfg.state == 1) {
    // Cleared so that another Save without a new capture leaves the remap table alone. The
    // captured buttons stay in runopts_joy_cfg_id, so a later capture commits them again with it.
    joy_cfg.state = 0;
    commit_joystick_captures();
  }
}

void leave_options(void) {
  // After a Save the live settings stay as they are. The working copies need no undoing, since the
  // next opening refills them.
  if (saved.last_state != RUNOPTS_SAVE) {
    sdl_emulator.frameskip = saved.frameskip;
    sdl_key_repeat.delay = saved.delay;
    sdl_key_repeat.interval = saved.interval;
    colours.emu_fg = saved.emu_fg;
    colours.emu_bg = saved.emu_bg;
    joystick_dead_zone = saved.dead_zone;
    // The picture is drawn in the colours put back.
    video.redraw = 1;
  }
  // Drops captures that were not saved; the remap table has not been touched by them.
  joy_cfg.state = 0;
}

// ---------------------------------------------------------------------------
// The controls

bool is_ay_device(int device) { return device == DEVICE_QUICKSILVA || device == DEVICE_ZONX; }

// The page's < and > buttons step through RAM_SIZES.
int ram_step_down(int kib) {
  // Keeps the last entry below kib, which relies on RAM_SIZES being in ascending order. With
  // entries 16, 32 and 48, a size of 40 would step down to 32, and 16 would stay at 16.
  int result = RAM_SIZES[0];
  for (int step : RAM_SIZES)
    if (step < kib) result = step;
  // A size already below the smallest entry is kept, so stepping down never raises it.
  return kib < result ? kib : result;
}

int ram_step_up(int kib) {
  constexpr int last = RAM_SIZES[sizeof RAM_SIZES / sizeof RAM_SIZES[0] - 1];
  for (int step : RAM_SIZES)
    if (step > kib) return step;
  // Reached when no entry is larger. A size beyond the last entry is kept, so stepping up never
  // lowers it.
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
  // The eventid is the key times this factor, so Insert on page 0 (16) and on page 2 (64) count as
  // different repeats.
  int factor;
};
constexpr repeat_key_t REPEAT_KEYS[] = {
    {0, SDLK_INSERT, 16},      {0, SDLK_DELETE, 16},     {0, SDLK_LEFTBRACKET, 16}, {0, SDLK_RIGHTBRACKET, 16},
    {2, SDLK_HOME, 64},        {2, SDLK_END, 64},        {2, SDLK_INSERT, 64},      {2, SDLK_DELETE, 64},
    {2, SDLK_1, 64},           {2, SDLK_2, 64},          {2, SDLK_3, 64},           {2, SDLK_4, 64},
    {2, SDLK_5, 64},           {2, SDLK_6, 64},          {2, SDLK_7, 64},           {2, SDLK_8, 64},
    {2, SDLK_9, 64},           {2, SDLK_0, 64},          {2, SDLK_LEFTBRACKET, 64}, {2, SDLK_RIGHTBRACKET, 64},
    {3, SDLK_HOME, 128},       {3, SDLK_END, 128},       {-1, SDLK_PAGEUP, 16},     {-1, SDLK_PAGEDOWN, 16},
};

// Returns null for a key that does not repeat on this page, such as Home on page 0, which sets a
// fixed value.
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
      // Frame skip changes the running emulator at once, within 0 ... 9, unlike the model and RAM
      // size above.
      if (sdl_emulator.frameskip > 0) sdl_emulator.frameskip--;
      break;
    case SDLK_RIGHTBRACKET:
      if (sdl_emulator.frameskip < FRAMESKIP_MAX) sdl_emulator.frameskip++;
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
      // Tests the working device, so stereo can be switched as soon as an AY board is chosen,
      // before Save.
      if (is_ay_device(runopts_sound_device)) runopts_sound_stereo = !runopts_sound_stereo;
      break;
    case SDLK_6:
      runopts_sound_device = DEVICE_VSYNC;
      break;
    default:
      break;
  }
}

// The limit is tested before the step, so a value that is a multiple of 10 stays within 80 ...
// 520: 90 goes down to 80 and then stops.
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
      step_repeat_ms(&sdl_key_repeat.delay, -1);
      return;
    case SDLK_END:
      step_repeat_ms(&sdl_key_repeat.delay, 1);
      return;
    case SDLK_INSERT:
      step_repeat_ms(&sdl_key_repeat.interval, -1);
      return;
    case SDLK_DELETE:
      step_repeat_ms(&sdl_key_repeat.interval, 1);
      return;
    default:
      break;
  }
  // Reached only by keys the switch did not take; a key in neither place is ignored.
  for (const colour_key_t &c : COLOUR_KEYS) {
    if (c.key == key) {
      step_colour(c.colour, c.channel, c.step);
      return;
    }
  }
}

void button_mapper_page(int key) {
  // As with the repeat times, even values stay within 2 ... 98.
  if (key == SDLK_HOME && joystick_dead_zone > DEAD_ZONE_MIN) joystick_dead_zone -= DEAD_ZONE_STEP;
  if (key == SDLK_END && joystick_dead_zone < DEAD_ZONE_MAX) joystick_dead_zone += DEAD_ZONE_STEP;
  // Relies on the key codes of a ... l being consecutive: c gives 2, the third device button.
  if (key >= SDLK_a && key <= SDLK_l) choose_device_button(key - SDLK_a);
}

// Back and Next: the page shown moves by one, stopping at the first and the
// last page.
void move_page(int page, int by) {
  int to = page + by;
  // Tested before either page changes, so Next on page 3 (to = 4) leaves that page shown.
  if (to < 0 || to >= RUNTIME_OPTIONS_PAGES) return;
  runtime_options[page].state = 0;
  runtime_options[to].state = 1;
  // The pages' component bits are consecutive, so page 2 is COMP_RUNOPTS0 << 2. last_runopts_page
  // turns the bit back into a page when the options are reopened.
  last_runopts_comp = COMP_RUNOPTS0 << to;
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
  // Must follow the switch. Set earlier, it would hide a preceding Save from leave_options, which
  // would then put the old settings back.
  saved.last_state = how;
}

int runopts_is_a_reset_scheduled(void) {
  if (runopts_emulator_model != *sdl_emulator.model) return 1;
  if (runopts_emulator_ramsize != sdl_emulator.ramsize) return 1;
  if (runopts_sound_device != sdl_sound.device) return 1;
  // The devices are equal by now, so testing the running one is enough. Without an AY board a
  // changed stereo flag needs no rebuild.
  return runopts_sound_stereo != sdl_sound.stereo && is_ay_device(sdl_sound.device);
}

void manage_runopts_input(void) {
  if (device != DEVICE_KEYBOARD) return;
  int page = runtime_options_which();
  // runtime_options_which gives RUNTIME_OPTIONS_PAGES when no page is shown, which is no valid
  // index.
  if (page >= RUNTIME_OPTIONS_PAGES) return;
  // Looked up before the key is acted on, because the handlers below can change both the shown
  // page and id.
  const repeat_key_t *repeats = repeat_key(page, id);
  if (state == 0) {
    // Releasing a key that does not repeat leaves a repeat in progress running.
    if (repeats) key_repeat_manager(KEY_REPEAT_RESET, nullptr, 0);
    return;
  }
  if (state != 1) return;
  // Armed before the switch, whose page moves return early; otherwise held Page Up and Page Down
  // would not repeat.
  if (repeats) repeat_on_press(id * repeats->factor);

  switch (id) {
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
    case 0:
      hardware_page(id);
      break;
    case 1:
      sound_page(id);
      break;
    case 2:
      gui_page(id);
      break;
    default:
      button_mapper_page(id);
      break;
  }
}

void set_joy_cfg_text(int request) {
  if (runtime_options_which() != BUTTON_MAPPER_PAGE) return;
  int j = selected_device_button();
  // Both lines are emptied whatever the request, so no message stays behind for a button that is
  // no longer selected.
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
      // An unknown request leaves the present lines in place.
      return;
  }
  // Text longer than 32 characters is cut, and the line always ends in a NUL.
  std::snprintf(joy_cfg.text[0], JOY_CFG_TEXT_SIZE, "%s", first);
  std::snprintf(joy_cfg.text[1], JOY_CFG_TEXT_SIZE, "%s", second);
}

// Leaves the page offsets alone. Clearing saved sets last_state to 0, the same value as
// RUNOPTS_LEAVE.
void runopts_init_defaults(void) {
  for (int page = 0; page < RUNTIME_OPTIONS_PAGES; page++) runtime_options[page].state = 0;
  runtime_options[0].text = runtime_options_text0;
  runtime_options[1].text = runtime_options_text1;
  runtime_options[2].text = runtime_options_text2;
  runtime_options[3].text = runtime_options_text3;
  runopts_emulator_model = runopts_emulator_ramsize = runopts_emulator_speed = 0;
  runopts_sound_device = runopts_sound_stereo = 0;
  for (int &button : runopts_joy_cfg_id) button = -1;
  joy_cfg = joy_cfg_t{};
  saved = runopts_saved_t{};
  last_runopts_comp = COMP_RUNOPTS0;
}
