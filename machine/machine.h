// The machine's one door. The front end builds the machine from a
// configuration, sets its key matrix from outside and runs it one frame at a
// time; machine_run_frame returns why it stopped. Everything the machine
// asks of the world goes through the host record, which the front end fills
// in: the TV speaker's edges and the AY board's writes as the frame makes
// them, the printer port, the tape at the EAR socket, and the LOAD and SAVE
// traps. No object of machine/ uses a symbol defined outside machine/ and
// the C and C++ libraries (the layer check reads them with nm).
//
// The machine's state itself (registers, memory, the picture, the frame
// counters) stays readable through machine/z80.h and machine/common.h, for
// the screen, the save states and the debugger.
#pragma once

// The models; the running one is in zx80 (machine/common.h).
constexpr int MACHINE_ZX81 = 0;
constexpr int MACHINE_ZX80 = 1;

// What the user chooses of the machine.
struct machine_settings_t {
  int model;    // MACHINE_ZX81 or MACHINE_ZX80
  int ramsize;  // KiB, one of RAM_SIZES (a size in between acts as the next smaller)
  int wrx;      // RAM answers the refresh address: true hi-res when I >= 0x40
  int chr128;   // a 128-character set in RAM at 8-16 KiB when bit 0 of I is set
  int lowram;   // RAM at 8-16 KiB with 16 or 32 KiB (56 KiB always has it)
};

// The AY board that listens to the machine's stores or ports.
constexpr int MACHINE_AY_NONE = 0;
constexpr int MACHINE_AY_QUICKSILVA = 1;  // stores at 0x7FFE (data) and 0x7FFF (register)
constexpr int MACHINE_AY_ZONX = 2;        // ports 0x0F/0x1F (data) and 0xCF/0xDF (register)

struct machine_config_t {
  machine_settings_t settings;
  int ay_board;  // MACHINE_AY_*
  // The model's ROM image (4 KiB for the ZX80, 8 KiB for the ZX81), copied
  // into memory (null: zeros), and whether it was read: only a ROM read is
  // patched with the LOAD and SAVE traps, which the zeros of an image never
  // read would run into.
  const unsigned char *rom;
  int rom_read;
};

// The methods the traps hand to the host's load and save: parameter is the
// emulated address of the name, or HL for an unnamed LOAD.
constexpr int LOAD_VIA_ROM_NAMED = 4;    // ZX81 LOAD "name"
constexpr int LOAD_VIA_ROM_UNNAMED = 5;  // LOAD without a usable name (every ZX80 LOAD)
constexpr int SAVE_VIA_ROM_NAMED = 1;    // ZX81 SAVE "name"
constexpr int SAVE_VIA_ROM_ZX80 = 2;     // ZX80 SAVE: the name is found in the program
// The load's answer while the host has none yet (a LOAD waiting for the
// user's choice): the machine stops with MACHINE_TRAP_WAITS, its program
// counter at the trap, and asks again when it runs next.
constexpr int MACHINE_LOAD_WAITS = 2;

// Everything the machine asks of the world. A null member means nothing is
// there: no sound, no printer (its port reads 0xFF), silence at EAR, and
// every load and save fails.
struct machine_host_t {
  void (*beeper)(int on);                  // VSYNC's edge at the T-state now: the speaker up (1) or down (0)
  void (*ay_write)(int reg, int value);    // a write to the AY board's register at the T-state now
  int (*printer)(int is_out, int value);   // the printer port: a read returns the status byte
  int (*ear)(void);                        // the tape at EAR: 1 during a pulse's high half
  int (*load)(int parameter, int method);  // 0 loaded, 1 not, or MACHINE_LOAD_WAITS
  int (*save)(int parameter, int method);  // 0 saved, 1 not
};
extern machine_host_t machine_host;

// The configuration the running machine was built from.
extern machine_config_t machine_config;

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

// ---- the loop itself, for the processor's tests, the debugger and the
// benchmarks -------------------------------------------------------------

// The start of a run (every register 0, the line clock at its start), and
// the loop until a stop is requested (loop_stop, machine/z80.h).
void mainloop_start(void);
void mainloop_run(void);
// mainloop_run for a debugger: watch is called before every pass and the
// loop returns, without making the pass, when it returns nonzero. The
// normal loop carries no such check.
void mainloop_run_watched(int (*watch)(void));
// One pass of the loop exactly as mainloop_run makes it (interrupt
// sampling, a display fetch or one instruction, the bookkeeping, interrupt
// acceptance) without acting on loop_stop afterwards.
void z80_pass(void);
// 1 when the pass about to be made at pc is a display fetch, not an
// instruction.
int z80_next_pass_is_display_fetch(void);
