// The machine's instruction loop (machine/z80_loop.cpp), which
// machine_run_frame runs: its start, the loop to a stop request, the loop
// with a debugger's watch, and one pass alone.
#pragma once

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
// 1 when the pass about to be made is a NOP the program did not fetch: a
// display fetch, or a halted processor's NOP.
int z80_next_pass_is_forced_nop(void);
