// The Z80 processor state, the picture generator's counters and bitmaps,
// the single step of one instruction and the flat run (the machine's loop,
// behind the door machine/machine.h, is machine/z80_loop.cpp).
#pragma once

#include <cstdint>

#include "machine/common.h"  // liney, vsy, vsync_toggle

// Hidden like the globals of machine/common.h: the loop reaches them
// directly in the libretro core too.
#pragma GCC visibility push(hidden)

// Main and alternate register sets; f holds the flags in the chip's bit order.
extern unsigned char a, f, b, c, d, e, h, l;
extern unsigned char a1, f1, b1, c1, d1, e1, h1, l1;
extern unsigned short ix, iy, sp, pc;
extern unsigned char i, r, radjust;
extern unsigned char iff1, iff2, im;
extern unsigned char ixoriy, new_ixoriy, op, intsample;
// MEMPTR, the chip's internal address register (WZ): the high byte shows in
// bits 5 and 3 of the flags after BIT n,(HL).
extern unsigned short wz;
// 1 from a HALT until an interrupt: pc is past the HALT, and the processor
// runs NOPs (4 T-states and a refresh step each) without moving on.
extern unsigned char halted;
// Q, the flags the last instruction produced (0 when it produced none),
// which SCF and CCF mix into bits 5 and 3. It is kept as the point where
// the last instruction that set the flags ended: its pc and refresh count
// (z80_flags_mark). Q is F while the processor still stands there, since
// any other instruction moves the refresh count on; an interrupt's
// acknowledge, which does not, clears the mark.
extern unsigned int flags_set_at;
constexpr unsigned int FLAGS_SET_NONE = 0x1000000;  // above every mark
constexpr unsigned int z80_flags_mark(unsigned char refresh, unsigned short at) {
  return (unsigned)refresh << 16 | at;
}
// Q as the chip holds it after the last instruction, and Q restored.
unsigned char z80_q(void);
void z80_set_q(unsigned char q);

// Flag bits of f.
constexpr unsigned char FLAG_S = 0x80, FLAG_Z = 0x40, FLAG_5 = 0x20, FLAG_H = 0x10,
                        FLAG_3 = 0x08, FLAG_P = 0x04, FLAG_N = 0x02, FLAG_C = 0x01;

extern unsigned char partable[256];

// The picture clock. A horizontal counter (HC) runs free through every
// line of LINE_TSTATES, in FAST and SLOW mode, with interrupts off and
// during VSYNC; HSYNC is its first HSYNC_TSTATES. linestart is the T-state
// at which the counter was last 0, so HC = tstates - linestart, and
// nextlinetime is linestart + LINE_TSTATES, the next HSYNC.
constexpr int LINE_TSTATES = 207;
constexpr int HSYNC_TSTATES = 15;
// A display fetch at HC draws byte (HC - PICTURE_FIRST_HC) / 4 of its line:
// its pixels go out about 4 T-states after the fetch, and this puts the
// ROM's text, whose first fetch is at HC 53, at byte 6.
constexpr int PICTURE_FIRST_HC = 29;
constexpr int PICTURE_LINE_TSTATES = 4 * 48;  // the 48 bytes of a bitmap line
// A processor halted when the NMI pulse comes is held in WAIT until HSYNC
// ends; it finishes its NOP and takes the NMI, so the handler's first fetch
// is at this HC whatever the HALT's phase was.
constexpr int NMI_WAKE_HC = 28;
constexpr int NMI_ACK_TSTATES = 11;  // an NMI taken while running
// The maskable interrupt's acknowledge re-phases the counter: HC takes this
// value as the acknowledge starts. With the ZX81's, the ROM's text line and
// a hi-res driver entered from the NMI (both 232 T-states after the
// handler's first fetch) fetch their first byte at HC 53.
constexpr int INT_ACK_HC_ZX81 = 189;
constexpr int INT_ACK_HC_ZX80 = 197;
constexpr int IM1_ACK_TSTATES = 13;
constexpr int IM2_ACK_TSTATES = 19;
// A VSYNC pulse of fewer passes than this is no frame sync.
constexpr int VSYNC_PASSES_MIN = 10;
extern unsigned int tstates;
extern int frames;
extern int tsmax;
extern unsigned int linestart, nextlinetime, lastvsyncpend;
extern int ulacharline, vsynclen, vsync_lasttoggle;
extern int framewait;
extern int nmipend, intpend;

// Frame bitmaps: 302 lines of 48 bytes, msb leftmost, set bit = ink.
constexpr int SCRNBMP_LINES = 302;
constexpr int SCRNBMP_LINE_BYTES = 48;
constexpr int SCRNBMP_SIZE = SCRNBMP_LINES * SCRNBMP_LINE_BYTES;
// The part of a picture that is shown: lines 51-250, bytes 1-40 (320 x 200).
constexpr int PICTURE_WINDOW_FIRST_LINE = 51;
constexpr int PICTURE_WINDOW_LINES = 200;
constexpr int PICTURE_WINDOW_FIRST_BYTE = 1;
constexpr int PICTURE_WINDOW_BYTES = 40;
extern unsigned char scrnbmp_new[SCRNBMP_SIZE];
extern unsigned char scrnbmp[SCRNBMP_SIZE];
extern unsigned char scrnbmp_old[SCRNBMP_SIZE];

// The loop's stop request: nonzero ends mainloop_run after the pass that
// set it. A save state keeps the word; machine_run_frame clears it.
extern int loop_stop;
constexpr int Z80_STOP_FRAME = 1;  // the frame ended
constexpr int Z80_STOP_TRAP = 2;   // the LOAD trap waits for the host's answer

// The processor's counters and the picture generator's at their start:
// the T-states, the frames, the scan line and the VSYNC pulses, and the AY
// board's register; a reset ends a HALT.
void z80_reset(void);

// Executes one instruction at pc, its prefixes included (a halted
// processor's NOP while halted), with no display fetch and no interrupt
// acceptance (for the processor tests and the ROM calls of the file
// functions). Returns the T-states it took; tstates advances by the same
// amount.
int z80_step(void);

// Runs the processor on mem as a flat 64 KiB of RAM (the page tables are
// not used; no display fetches, no interrupts; the ports are z80_port_in
// and z80_port_out) from pc, whole instructions until at least max_tstates
// have passed or it runs one of the trap instructions ED FC and ED FD,
// which ends the run with pc past it. Returns the T-states run; *trapped
// is the trap's second byte, or 0 when the count ran out. tstates is left
// as it was. The instructions are those of the machine's own loop.
unsigned long long z80_run_flat(unsigned long long max_tstates, int *trapped);

// Every register 0, the processor running (not halted, no prefix pending).
void z80_clear_registers(void);

// The LOAD trap that waits for the host's answer (machine/machine.h): 1
// while it waits; the resume puts back what the pass it undid left behind,
// so that the pass is made again as it was; forget drops it (a new machine).
int z80_trap_waiting(void);
void z80_trap_resume(void);
void z80_trap_forget(void);

// The port functions the processor calls: the machine's in and out. The
// processor's tests point them at ports of their own.
extern int (*z80_port_in)(int high, int low);
extern int (*z80_port_out)(int high, int low, int value);

// The byte-store rule: the Quicksilva board's addresses, then the page's
// write permission.
void storefunc(unsigned short address, unsigned char value);

#pragma GCC visibility pop
