#include "engine/sdl_timeshift.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstring>

#include "engine/sdl_pacing.h"
#include "files/rewind.h"
#include "ui/components.h"
#include "ui/hotspots.h"
#include "ui/keys.h"
#include "ui/remap.h"
#include "base/front_end.h"
#include "base/notification.h"
#include "sound/sound.h"

timeshift_t timeshift = TIMESHIFT_DEFAULT;
int (*timeshift_held)(timeshift_control control) = timeshift_keys_held;

namespace {

// Long enough to last from one shown frame to the next, short enough to go
// soon after the release.
constexpr int NOTIFY_MS = 300;
constexpr int HANDHELD_SELECT = SDLK_ESCAPE;

// The handheld has no keys to spare: its controls are SELECT with Y (turbo)
// and with LEFT (rewind).
constexpr SDLKey CONTROL_KEYS[2] = {CTRL_REMAPS_FOR_HANDHELD ? SDLK_LSHIFT : SDLK_TAB,
                                    CTRL_REMAPS_FOR_HANDHELD ? SDLK_LEFT : SDLK_BACKQUOTE};

// A control held lets go of every key: nothing typed meanwhile stays down.
// A SHIFT latched on the virtual keyboard is the user's setting, not a key
// held, and stays latched as its picture shows it.
void release_keys(void) {
  std::memset(keyboard_buffer, 0, sizeof keyboard_buffer);
  const hotspot_t &shift = hotspots[HS_VKEYB_SHIFT];
  if ((shift.flags & HS_PRESSED) && shift.key_id >= 0 && shift.key_id < KEYBOARD_BUFFER_SIZE)
    keyboard_buffer[shift.key_id] = 1;
}

void turbo_changed(void) {
  sound_muted = timeshift.turbo;
  if (!timeshift.turbo) {
    // Real time from now on: the frames run fast do not count against the
    // next deadline.
    pacing_restart();
    release_keys();
  }
}

// One frame of a rewind held: every REWIND_STEP_FRAMES frames, from the
// frame it began, the machine goes one snapshot back, and the notice says
// how far it has gone.
void rewind_step(void) {
  if (timeshift.rewind_frame % REWIND_STEP_FRAMES == 0 && rewind_pop() == 0) timeshift.rewind_steps++;
  char text[16];
  std::snprintf(text, sizeof text, "-%d s", timeshift.rewind_steps);
  notification_show("Rewind", text, NOTIFY_MS);
}

}  // namespace

int timeshift_keys_held(timeshift_control control) {
  const Uint8 *keys = SDL_GetKeyState(nullptr);
  if (!keys) return 0;
  const bool select = !CTRL_REMAPS_FOR_HANDHELD || keys[HANDHELD_SELECT];
  return select && keys[CONTROL_KEYS[control]];
}

void timeshift_rewind_end(void) {
  if (!timeshift.rewinding) return;
  timeshift.rewinding = 0;
  timeshift.frames = 0;
  release_keys();
}

void timeshift_frame(int machine_stands) {
  if (!timeshift.enabled) return;
  if (timeshift.rewinding) {
    // Let go of, the machine runs on from the snapshot shown.
    if (!timeshift_held(TIMESHIFT_REWIND)) {
      timeshift_rewind_end();
      return;
    }
    timeshift.rewind_frame++;
    rewind_step();
    return;
  }
  const int turbo = timeshift_held(TIMESHIFT_TURBO) ? 1 : 0;
  if (turbo != timeshift.turbo) {
    timeshift.turbo = turbo;
    turbo_changed();
  }
  if (timeshift.turbo) notification_show("Turbo", "on", NOTIFY_MS);
  if (get_active_component() == COMP_EMU && timeshift_held(TIMESHIFT_REWIND)) {
    timeshift.rewinding = 1;
    timeshift.rewind_frame = 0;
    timeshift.rewind_steps = 0;
    rewind_step();
    return;
  }
  // A machine that stands (paused, a dialog shown) takes no snapshots: they
  // would be copies of one moment, pushing the seconds before it out of the
  // ring.
  if (machine_stands) return;
  if (++timeshift.frames >= REWIND_FRAMES_PER_SNAPSHOT) {
    timeshift.frames = 0;
    rewind_push();
  }
}
