// The input handlers of the virtual keyboard with its control bar and of the
// dialog box, and the controls that work in every component: function keys,
// pause, volume, screenshot, full screen and the handheld's SELECT
// combinations.
#include "input/sdl_controls.h"

#include <cstdio>

#include "base/notification.h"
#include "files/save_states.h"
#include "input/sdl_cursor.h"
#include "input/paste.h"
#include "input/sdl_events.h"
#include "input/volume.h"
#include "base/front_end.h"
#include "sound/sdl_sound.h"
#include "ui/components.h"
#include "ui/config.h"
#include "ui/dialog.h"
#include "ui/hotspots.h"
#include "ui/requests.h"
#include "ui/vkeyb.h"
#include "video/sdl_screenshot.h"
#include "video/sdl_video.h"

namespace {

bool keyboard_press(void) { return input.device == DEVICE_KEYBOARD && input.state == 1; }

// ---------------------------------------------------------------------------
// Virtual keyboard translucency: 16 steps between opaque and clear, with
// 255 (fully opaque) next to 240.

constexpr int ALPHA_OPAQUE = 255;
constexpr int ALPHA_STEP = 16;
constexpr int ALPHA_TOP_STEP = 240;

int alpha_down(int alpha) {
  if (alpha == ALPHA_OPAQUE) return ALPHA_TOP_STEP;
  return alpha >= ALPHA_STEP ? alpha - ALPHA_STEP : alpha;
}

int alpha_up(int alpha) {
  if (alpha == ALPHA_TOP_STEP) return ALPHA_OPAQUE;
  return alpha < ALPHA_TOP_STEP ? alpha + ALPHA_STEP : alpha;
}

constexpr int VKEYB_REPEAT_FACTOR = 8;
constexpr int VOLUME_REPEAT_FACTOR = 64;
// SDL 1.2 queues at most 128 events.
constexpr int QUEUED_EVENTS_MAX = 128;

}  // namespace

void manage_vkeyb_input(void) {
  if (input.device != DEVICE_KEYBOARD) return;
  bool repeats = input.id == SDLK_HOME || input.id == SDLK_END;
  if (repeats && input.state == 0) {
    key_repeat_manager(KEY_REPEAT_RESET, nullptr, input.id * VKEYB_REPEAT_FACTOR);
    return;
  }
  if (input.state != 1) return;
  switch (input.id) {
    case SDLK_F6:
      vkeyb.autohide = !vkeyb.autohide;
      break;
    case SDLK_F7:
      // The executive gives the SHIFT hotspot its new latching at the next frame.
      vkeyb.toggle_shift = !vkeyb.toggle_shift;
      break;
    case SDLK_HOME:
    case SDLK_END:
      key_repeat_manager(KEY_REPEAT_ARM, &event, input.id * VKEYB_REPEAT_FACTOR);
      vkeyb.alpha = input.id == SDLK_HOME ? alpha_down(vkeyb.alpha) : alpha_up(vkeyb.alpha);
      break;
    default:
      return;
  }
  rcfile.rewrite = 1;
}

void manage_dialog_input(void) {
  if (input.device != DEVICE_KEYBOARD) return;
  // Escape (the handheld's SELECT) is the Cancel button of a dialog that has one.
  const int id = input.id == SDLK_ESCAPE && input.state == 1 ? DIALOG_CANCEL_KEY : input.id;
  for (int button = HS_DIALOG_BUTTON0; button <= HS_DIALOG_BUTTON2; button++) {
    int key = hotspots[button].key_id;
    if (key == -1 || key != id) continue;
    // The press or the release of a button's key answers the dialog.
    dialog.state = 0;
    dialog.retval = id;
    return;
  }
}

// ---------------------------------------------------------------------------
// The controls that work everywhere

namespace {

// SELECT held with another handheld button: the first of these held decides.
// SDL's key-state array is already up to date with every queued event. A
// key whose press is still waiting in the queue is not held yet as far as
// the record being handled goes: when SELECT and the other button arrive in
// one pass, only the later of the two presses makes the combination, so it
// acts once instead of opening and closing again.
bool press_queued(SDLKey key) {
  SDL_Event waiting[QUEUED_EVENTS_MAX];
  int count = SDL_PeepEvents(waiting, QUEUED_EVENTS_MAX, SDL_PEEKEVENT, SDL_KEYDOWNMASK);
  for (int n = 0; n < count; n++)
    if (pushed_key_symbol(waiting[n].key.keysym) == key) return true;
  return false;
}

void open_sstate_for_save(void) { toggle_sstate_state(0); }
void open_sstate_for_load(void) { toggle_sstate_state(1); }

// The handheld's SELECT held with another button, in order of precedence.
constexpr struct {
  SDLKey key;
  void (*action)(void);
} SELECT_COMBINATIONS[] = {
    {SDLK_SPACE, emulator_exit},          {SDLK_RETURN, toggle_ldfile_state},
    {SDLK_TAB, toggle_runopts_state},     {SDLK_BACKSPACE, toggle_vkeyb_state},
    {SDLK_LCTRL, open_sstate_for_save},   {SDLK_LALT, open_sstate_for_load},
};

// The combination that would open the panel SELECT's own press has just
// closed: SELECT with R on the shown virtual keyboard hides it, and does
// not show it again at once.
void (*closed_by_select)(void) = nullptr;

void select_combinations(void) {
  const Uint8 *held = SDL_GetKeyState(nullptr);
  if (held == nullptr || !held[SDLK_ESCAPE] || press_queued(SDLK_ESCAPE)) return;
  for (const auto &combination : SELECT_COMBINATIONS) {
    if (!held[combination.key]) continue;
    if (press_queued(combination.key)) return;
    if (combination.action == closed_by_select) closed_by_select = nullptr;
    else combination.action();
    return;
  }
}

// SDLK_ESCAPE closes whatever panel has the input. Returns the combination
// action that opens the panel closed, or nullptr.
void (*close_active_component(void))(void) {
  int active = get_active_component();
  if (active & COMP_RUNOPTS_ALL) {
    toggle_runopts_state();
    return toggle_runopts_state;
  }
  if (active == COMP_SSTATE) {
    void (*reopen)(void) = save_state_dialog.mode ? open_sstate_for_load : open_sstate_for_save;
    toggle_sstate_state(0);
    return reopen;
  }
  if (active == COMP_LDFILE) {
    toggle_ldfile_state();
    return toggle_ldfile_state;
  }
  if (active & (COMP_VKEYB | COMP_CTB)) {
    toggle_vkeyb_state();
    return toggle_vkeyb_state;
  }
  if (active == COMP_EMU && emulator.paused) toggle_emulator_paused(0);
  return nullptr;
}

void change_volume(int direction) {
  key_repeat_manager(KEY_REPEAT_ARM, &event, input.id * VOLUME_REPEAT_FACTOR);
  sound_volume_step(direction);
}

}  // namespace

void manage_all_input(void) {
  if (input.device != DEVICE_KEYBOARD) return;
  int active = get_active_component();
  bool dialog_active = active == COMP_DIALOG;
  bool volume_key = input.id == VOLUME_DOWN_KEY || input.id == VOLUME_UP_KEY;
  if (input.state == 0 && volume_key && !dialog_active) {
    key_repeat_manager(KEY_REPEAT_RESET, nullptr, input.id * VOLUME_REPEAT_FACTOR);
    return;
  }
  if (!keyboard_press()) return;
  // Each press of SELECT itself (in the emulator it types a ZX key) starts
  // with nothing closed by it.
  if (event.type == SDL_KEYDOWN && pushed_key_symbol(event.key.keysym) == SDLK_ESCAPE) closed_by_select = nullptr;
  select_combinations();
  // A combination may have opened or closed a component.
  active = get_active_component();
  dialog_active = active == COMP_DIALOG;
  switch (input.id) {
    case SDLK_PAUSE:
      if (!dialog_active) toggle_emulator_paused(0);
      break;
    case SDLK_ESCAPE:
      closed_by_select = close_active_component();
      break;
    case VOLUME_DOWN_KEY:
      if (!dialog_active) change_volume(-1);
      break;
    case VOLUME_UP_KEY:
      if (!dialog_active) change_volume(1);
      break;
    case SDLK_F1:
      toggle_vkeyb_state();
      break;
    case SDLK_F2:
      toggle_runopts_state();
      break;
    case SDLK_F3:
      toggle_ldfile_state();
      break;
    case SDLK_F4:
      toggle_sstate_state(0);
      break;
    case SDLK_F5:
      toggle_sstate_state(1);
      break;
    case SDLK_F8:
      emulator.invert = !emulator.invert;
      refresh_screen = 1;
      rcfile.rewrite = 1;
      break;
    case SDLK_F9:
      // Arms the remapper through cursor navigation, like page 4's buttons.
      if (active & (COMP_RUNOPTS3 | COMP_VKEYB | COMP_CTB)) {
        input.device = DEVICE_CURSOR;
        input.id = CURSOR_REMAP;
        manage_cursor_input();
      }
      break;
    case SDLK_F10:
      if (!dialog_active) emulator_exit();
      break;
    case SDLK_F11:
      video.flags ^= SDL_FULLSCREEN;
      sdl_video_setmode();
      break;
    case SDLK_F12:
      if (active & (COMP_VKEYB | COMP_CTB | COMP_EMU)) emulator_reset();
      break;
    case SDLK_PRINT:
      save_screenshot();
      break;
    case PASTE_KEY:
      if (active & (COMP_VKEYB | COMP_CTB | COMP_EMU)) paste_into_machine();
      break;
    default:
      break;
  }
}
