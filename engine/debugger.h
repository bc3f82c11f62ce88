// The debugger of headless runs: breakpoints, an instruction trace, pokes
// before the first frame, and the memory dump, disassembly and register
// report of a run's end. It watches the machine through
// mainloop_run_watched, so a run without these options makes no check.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

constexpr long DEBUG_TRACE_LIMIT_DEFAULT = 100000;

struct debug_poke_t {
  int address;
  int value;
};

struct debug_options_t {
  std::vector<int> breaks;    // addresses
  std::string trace_path;     // empty for no trace
  long trace_limit = DEBUG_TRACE_LIMIT_DEFAULT;
  std::vector<debug_poke_t> pokes;
};

// A number as the options take it: hexadecimal after "0x" or "$", else
// decimal; it must lie within [low, high]. Returns 0, or 1 when it is not
// such a number.
int debug_parse_number(const char *text, long low, long high, long *value);
// "ADDR:LEN" (the range within the address space, LEN at least 1) and
// "ADDR=VALUE" (a byte). Return 0, or 1 when the text is no such form.
int debug_parse_range(const char *text, int *address, int *length);
int debug_parse_poke(const char *text, debug_poke_t *poke);

// Arms the debugger for the next headless run: sets headless.watch when
// anything is to be watched, and creates the trace file. Returns 0, or 1
// when the trace file cannot be created (reported on standard error).
int debugger_start(const debug_options_t &options);
// Ends the run's watch: writes the trace's last line and puts the trace
// file in place. Returns 0, or 1 when it cannot be written (the run has
// then stopped at the trace's first failed write).
int debugger_finish(void);
// 1 when the run stopped at a breakpoint.
int debugger_break_hit(void);

// The processor's registers, the frame and the T-state within it.
void debug_print_registers(std::FILE *out);
// 16 bytes a line: "4009: 00 01 ... 0f  text", the text in the model's
// character set ('.' for a code that is no character).
void debug_print_dump(std::FILE *out, int address, int length);
// One instruction a line: address, bytes, text, from address while the
// instructions start within the range.
void debug_print_disassembly(std::FILE *out, int address, int length);
