// The machine's one door. The front end builds the machine from a
// configuration, sets its key matrix from outside and runs it one frame at a
// time; machine_run_frame returns why it stopped. Everything the machine
// asks of the world goes through the host record, which the front end fills
// in: the TV speaker's edges and the AY board's writes as the frame makes
// them, the printer port, the tape at the EAR socket, and the LOAD and SAVE
// traps. No object of machine/ uses a symbol defined outside machine/ and
// the C and C++ libraries (the layer check reads them with nm).
//
// The types of the door (the settings, the configuration and the host
// record) are in machine/common.h, with the memory and the ports that use
// them. The machine's state itself (registers, memory, the picture, the
// frame counters) stays readable through machine/z80.h and
// machine/common.h, for the screen, the save states and the debugger.
#pragma once

#include "machine/common.h"    // the settings, the configuration and the host record
#include "machine/z80_loop.h"  // the loop, for the processor's tests and the debugger

// A fresh machine for config: the counters and the ports reset, the memory
// map built with the ROM and its trap patches, every register 0.
void machine_build(const machine_config_t &config);

// Why machine_run_frame stopped.
enum machine_stop_t {
  MACHINE_FRAME_ENDED,  // the emulated frame ended (every 65,000 T-states)
  MACHINE_TRAP_WAITS,   // the LOAD trap waits for the host's answer
  MACHINE_BREAK,        // the watch asked to stop
};

// Runs to the next frame end, or until a trap waits or the watch asks to
// stop. A waiting trap is asked again first; the rest of its frame follows.
machine_stop_t machine_run_frame(void);
// While the LOAD trap waits: 1.
int machine_trap_waiting(void);
// Asks the waiting LOAD trap again and completes its instruction, without
// running on (for a reset or an exit requested while it waited).
void machine_finish_trap(void);

// A check before every pass (a debugger's breakpoints and trace): while one
// is set, machine_run_frame makes every pass one by one and stops with
// MACHINE_BREAK, before the pass, when it returns nonzero. Null for none.
void machine_watch(int (*watch)(void));

// The key matrix: eight half-rows, bits 0-4 each, a clear bit a key held.
void machine_set_keys(const unsigned char half_rows[8]);

// WRX and CHR$128 act at once, on the running machine, without a rebuild.
void machine_set_display_boards(int wrx, int chr128);

// A program was put into memory from outside, as a LOAD does: the next
// picture waits for the program's own VSYNC.
void machine_program_loaded(void);
