// The globals of a freshly started program, for the fixtures of every area.
//
// All tests share one process when the binary runs as a whole (shuffled or
// not), so a fixture must not rely on what earlier tests left behind: each
// area's SetUp calls start_state() first and then sets only what it tests.
#pragma once

#include "engine/headless.h"
#include "engine/run_loop.h"
#include "engine/sdl_start_up.h"
#include "machine/chroma.h"
#include "machine/common.h"
#include "machine/z80.h"
#include "machine/machine.h"
#include "machine/zxpand.h"
#include "sound/sound_device.h"
#include "ui/hotspots.h"
#include "ui/remap.h"
#include "ui/runopts.h"
#include "base/front_end.h"
#include "ui/requests.h"

namespace vemix_test {

constexpr ctrl_remap_t FREE_REMAP = {-1, -1, -1, -1, -1, -1, -1};

// The machine: a ZX81 with its counters, ports and video signals reset and
// no sound board chosen. Memory and the ROM records are left alone; the
// fixtures that use them build their own.
inline void machine_start_state(void) {
  zx80 = 0;
  z80_reset();
  common_reset();
  sound = sound_ay = sound_ay_type = sound_vsync = sound_stereo = sound_stereo_acb = sound_quicksilva = 0;
  zxpand_settings = ZXPAND_SETTINGS_DEFAULT;
  zxpand_ports = 0;
  ay_board = MACHINE_AY_NONE;
  loop_stop = 0;
}

// The front end: every record at its start-up default (front_end_defaults,
// which also clears the state the pacing and event functions keep between
// calls and disarms the key repeat), headless mode off with no callbacks, no
// component but the emulator shown, no request pending, nothing held in the
// key buffer and every remap free.
inline void front_end_start_state(void) {
  headless_enable();  // puts every headless field to its neutral value
  headless_disable();
  front_end_defaults();
  for (runtime_options_t &page : runtime_options) page.state = 0;
  emulator_request = 0;
  keyboard_buffer_reset(1, 0, 0);
  for (ctrl_remap_t &remap : ctrl_remaps) remap = FREE_REMAP;
  input.device = input.id = input.state = input.mod_id = -1;
  // The table as start-up builds it for these settings.
  hotspots_init();
}

// The model of the machine built next, and of the one running now (for a
// test that builds its memory itself).
inline void set_model(int is_zx80) {
  emulator_set_model(is_zx80);
  zx80 = is_zx80;
}

// The memory map of the settings, as the run loop's next machine has it,
// without the rest of a new machine (for the tests of the map itself).
inline void initmem_for_settings(void) {
  machine_config = run_loop_machine_config();
  zx80 = machine_settings.model;
  ay_board = machine_config.ay_board;
  initmem();
  zxpand_build();
  chroma_build();
}

inline void start_state(void) {
  machine_start_state();
  front_end_start_state();
}

}  // namespace vemix_test
