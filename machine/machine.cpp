// The machine's door (machine/machine.h): building the machine, running it
// to the next frame end, the LOAD trap that waits for the host's answer,
// and the key matrix set from outside.
#include "machine/machine.h"

#include "machine/chroma.h"

#include <cstring>

#include "machine/common.h"
#include "machine/z80.h"
#include "machine/zxpand.h"

namespace {

int (*watch_pass)(void);

}  // namespace

void machine_build(const machine_config_t &config) {
  machine_config = config;
  zx80 = config.settings.model == MACHINE_ZX80;
  ay_board = config.ay_board;
  z80_trap_forget();
  z80_reset();
  common_reset();
  initmem();
  zxpand_build();
  chroma_build();
  mainloop_start();
}

int machine_trap_waiting(void) { return z80_trap_waiting(); }

void machine_finish_trap(void) {
  if (!z80_trap_waiting()) return;
  z80_trap_resume();
  loop_stop = 0;
  z80_pass();
  loop_stop = 0;
}

void machine_watch(int (*watch)(void)) { watch_pass = watch; }

machine_stop_t machine_run_frame(void) {
  z80_trap_resume();
  loop_stop = 0;
  if (watch_pass) mainloop_run_watched(watch_pass);
  else mainloop_run();
  const int stop = loop_stop;
  loop_stop = 0;
  if (stop == Z80_STOP_TRAP) return MACHINE_TRAP_WAITS;
  return stop == Z80_STOP_FRAME ? MACHINE_FRAME_ENDED : MACHINE_BREAK;
}

void machine_set_keys(const unsigned char half_rows[8]) { std::memcpy(keyports, half_rows, sizeof keyports); }

void machine_set_display_boards(int wrx, int chr128) {
  machine_config.settings.wrx = wrx;
  machine_config.settings.chr128 = chr128;
}

void machine_program_loaded(void) { framewait = 1; }
