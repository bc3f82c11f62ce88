// The component executive: once per displayed frame it compares the
// settings and the shown state of every component with what it saw at its
// last call and carries out the consequences (the control bar and the
// keyboard's translucency rebuilt, a new machine for a new model, RAM size
// or sound device, full-screen panels hiding the virtual keyboard, hotspots
// laid out, stale key presses dropped, a full redraw).
#include "engine/executive.h"

#include <cstring>

#include "base/notification.h"
#include "files/file_list.h"
#include "files/program_files.h"
#include "files/save_states.h"
#include "input/sdl_events.h"
#include "base/front_end.h"
#include "machine/zxpand.h"
#include "sound/sdl_sound.h"
#include "sound/sound_device.h"
#include "ui/components.h"
#include "ui/hotspots.h"
#include "ui/remap.h"
#include "ui/requests.h"
#include "ui/runopts.h"
#include "video/sdl_images.h"
#include "video/sdl_video.h"

// What the executive saw at its last call. executive_defaults sets it to
// the defaults just put in place, so the first call takes every configured
// change.
namespace {
struct executive_memory_t {
  int components;
  int remapper_state;
  int autohide;
  int toggle_shift;
  int invert;
  int alpha;
  int model;
  int ramsize;
  int lowram;
  int chroma;
  int qsudg;
  int sound_device;
  int sound_stereo;
  zxpand_settings_t zxpand;
  int notification;  // a notification was shown
};
}  // namespace
static executive_memory_t executive_seen;

void executive_defaults(void) {
  executive_seen = {0, ctrl_remapper.state, vkeyb.autohide, vkeyb.toggle_shift, emulator.invert,
                    vkeyb.alpha,  emulator_model(), machine_settings.ramsize, machine_settings.lowram, machine_settings.chroma,
                    machine_settings.qsudg, sdl_sound.device, sdl_sound.stereo, zxpand_settings, notification_pending()};
}

// Screen updates in about 520 ms: the period of the selection's blink while
// the remapper is armed (13 at 20 ms a frame, every second frame drawn).
static int remapper_blink_period(void) {
  return 520 / emulator.speed / (emulator.frameskip + 1);
}

static void executive_remapper_blink(void) {
  if (ctrl_remapper.state != executive_seen.remapper_state) {
    executive_seen.remapper_state = ctrl_remapper.state;
    if (ctrl_remapper.state) ctrl_remapper.blink_reload = ctrl_remapper.blink_countdown = remapper_blink_period();
  } else if (ctrl_remapper.state) {
    if (--ctrl_remapper.blink_countdown <= 0) ctrl_remapper.blink_countdown = ctrl_remapper.blink_reload;
  }
}

// The control bar shows the autohide, shift and invert settings.
static void executive_control_bar(void) {
  if (vkeyb.autohide == executive_seen.autohide && vkeyb.toggle_shift == executive_seen.toggle_shift &&
      emulator.invert == executive_seen.invert)
    return;
  int shift_changed = vkeyb.toggle_shift != executive_seen.toggle_shift;
  executive_seen.autohide = vkeyb.autohide;
  executive_seen.toggle_shift = vkeyb.toggle_shift;
  executive_seen.invert = emulator.invert;
  if (shift_changed) hotspots_vkeyb_shift_init();
  control_bar_init();
  video.redraw = 1;
}

static void executive_alpha(void) {
  if (vkeyb.alpha == executive_seen.alpha) return;
  executive_seen.alpha = vkeyb.alpha;
  vkeyb_alpha_apply();
  video.redraw = 1;
}

// Model, RAM size and sound device: each change rebuilds the machine.
static int executive_machine(void) {
  int reset = 0;
  if (emulator_model() != executive_seen.model) {
    executive_seen.model = emulator_model();
    // The other keyboard picture; the selector's file stays chosen, since
    // choosing a file of the other model is what changed the model.
    vkeyb_init();
    load_file_dialog_dirlist_refresh();
    hotspots_resize(COMP_VKEYB | COMP_LDFILE);
    reset = 1;
  }

  // RAM at 8-16 KiB, the Chroma 81 and the QS board change the memory map
  // as the size does.
  if (machine_settings.ramsize != executive_seen.ramsize || machine_settings.lowram != executive_seen.lowram ||
      machine_settings.chroma != executive_seen.chroma || machine_settings.qsudg != executive_seen.qsudg) {
    executive_seen.ramsize = machine_settings.ramsize;
    executive_seen.lowram = machine_settings.lowram;
    executive_seen.chroma = machine_settings.chroma;
    executive_seen.qsudg = machine_settings.qsudg;
    reset = 1;
  }

  // The stereo flag matters only to the AY boards.
  int device_changed = sdl_sound.device != executive_seen.sound_device;
  int stereo_changed = sdl_sound.stereo != executive_seen.sound_stereo;
  if (device_changed || stereo_changed) {
    executive_seen.sound_device = sdl_sound.device;
    executive_seen.sound_stereo = sdl_sound.stereo;
    if (device_changed || sound_device_is_ay(sdl_sound.device)) {
      sound_globals_from_device(sdl_sound.device, sdl_sound.stereo);
      reset = 1;
    }
  }

  // The ZXpand+ brings its RAM map, its ports and its AY chip.
  if (std::memcmp(&zxpand_settings, &executive_seen.zxpand, sizeof zxpand_settings) != 0) {
    executive_seen.zxpand = zxpand_settings;
    sound_globals_from_device(sdl_sound.device, sdl_sound.stereo);
    reset = 1;
  }
  return reset;
}

static int seen_shown(int bit) { return (executive_seen.components & bit) != 0; }
static int shown(int word) { return word != 0; }

// The set of components shown now; of the runtime-options pages only the
// first shown one.
static int components_shown(void) {
  int page = runtime_options_which();
  return (shown(emulator.state) ? COMP_EMU : 0) | (shown(load_selector_state) ? COMP_LOAD : 0) |
         (shown(vkeyb.state) ? COMP_VKEYB : 0) | (page < RUNTIME_OPTIONS_PAGES ? COMP_RUNOPTS0 << page : 0) |
         (shown(load_file_dialog.state) ? COMP_LDFILE : 0) | (shown(save_state_dialog.state) ? COMP_SSTATE : 0) |
         (shown(dialog.state) ? COMP_DIALOG : 0);
}

// Stale key presses and key repeat belong to the components shown before.
static void components_clean_up(void) {
  keyboard_buffer_reset(0, 0, 0);
  key_repeat_manager(KEY_REPEAT_RESET, nullptr, 0);
  hotspots_update();
}

// Full-screen panels hide the virtual keyboard; any change of the shown set
// drops stale key presses, recomputes which hotspots are live and redraws
// the whole screen once.
static void executive_components(void) {
  int changed = 0;

  if (shown(emulator.state) != seen_shown(COMP_EMU)) {
    changed = 1;
    if (!emulator.state) load_selector_state = 0;
  }
  if (shown(load_selector_state) != seen_shown(COMP_LOAD)) {
    changed = 1;
    if (load_selector_state) vkeyb.state = 0;
  }
  if (shown(load_file_dialog.state) != seen_shown(COMP_LDFILE)) {
    changed = 1;
    if (load_file_dialog.state) {
      vkeyb.state = 0;
      hotspots_resize(COMP_LDFILE);
    }
  }
  if (shown(save_state_dialog.state) != seen_shown(COMP_SSTATE)) {
    changed = 1;
    if (save_state_dialog.state) vkeyb.state = 0;
  }

  int pages_changed = 0;
  for (int p = 0; p < RUNTIME_OPTIONS_PAGES; p++)
    if (shown(runtime_options[p].state) != seen_shown(COMP_RUNOPTS0 << p)) pages_changed = 1;
  if (pages_changed) {
    if (runtime_options_which() < RUNTIME_OPTIONS_PAGES) {
      // Moving between pages keeps the held page keys, and is no change of
      // the shown set on its own.
      vkeyb.state = 0;
      set_joy_cfg_text(JOY_CFG_TEXT_DEFAULT);
      keyboard_buffer_reset(0, SDLK_PAGEUP, SDLK_PAGEDOWN);
      hotspots_update();
    }
  }

  // The keyboard may have been hidden by the steps above.
  if (shown(vkeyb.state) != seen_shown(COMP_VKEYB)) {
    changed = 1;
  }

  if (shown(dialog.state) != seen_shown(COMP_DIALOG)) {
    if (dialog.state) hotspots_resize(COMP_DIALOG);
    components_clean_up();
  } else if (changed) {
    components_clean_up();
  }

  // Panels cover only part of the screen: whatever the components shown
  // before left outside them is cleared by one full redraw.
  int now_shown = components_shown();
  if (now_shown != executive_seen.components) video.redraw = 1;
  executive_seen.components = now_shown;
}

// A notification may stand over the border, which frames do not draw
// again: while one is shown, and on the frame after it goes, the screen is
// cleared first (its shadow would darken on every frame, and the box would
// stay).
static void executive_notification(void) {
  const int shown_now = notification_pending();
  if (shown_now || shown_now != executive_seen.notification) video.redraw = 1;
  executive_seen.notification = shown_now;
}

void component_executive(void) {
  executive_remapper_blink();
  executive_control_bar();
  executive_alpha();
  executive_notification();
  if (executive_machine()) emulator_reset();
  executive_components();
}
