// A CP/M program's world for the processor, as the instruction exercisers
// need it: a flat 64 KiB of RAM with the program at 0x0100, the two console
// calls of BDOS (C=2 print E, C=9 print the '$'-terminated string at DE)
// at 0x0005, and the end when the program jumps to 0x0000 (a warm boot, or
// a RET from its top level). For cpm-run and the benchmarks.
#pragma once

#include <cstdio>
#include <cstring>

#include "machine/common.h"
#include "machine/z80.h"

namespace cpm {

constexpr unsigned short LOAD_ADDRESS = 0x0100;
constexpr unsigned short BDOS_ENTRY = 0x0005;
// BDOS itself: a trap and a RET. Its address, in the word at 0x0006, is
// the top of the program area, where the exercisers put their stack.
constexpr unsigned short BDOS_ADDRESS = 0xFE00;
// The largest program: up to BDOS.
constexpr int PROGRAM_MAX = BDOS_ADDRESS - LOAD_ADDRESS;

// The trap instructions the processor stops at: ED FD ends the run, ED FC
// is a BDOS call.
constexpr unsigned char TRAP_BDOS = 0xFC, TRAP_END = 0xFD;

// Clears the memory, lays out the system and places the program; the
// processor starts at LOAD_ADDRESS with a return address of 0x0000.
inline void start(const unsigned char *program, std::size_t size) {
  std::memset(mem, 0, MEM_SIZE);
  mem_map_flat();
  if (size > (std::size_t)PROGRAM_MAX) size = PROGRAM_MAX;
  std::memcpy(mem + LOAD_ADDRESS, program, size);
  const unsigned char end[] = {0xED, TRAP_END};
  const unsigned char entry[] = {0xC3, BDOS_ADDRESS & 0xFF, BDOS_ADDRESS >> 8};  // JP BDOS
  const unsigned char bdos[] = {0xED, TRAP_BDOS, 0xC9};                         // the call; RET
  std::memcpy(mem, end, sizeof end);
  std::memcpy(mem + BDOS_ENTRY, entry, sizeof entry);
  std::memcpy(mem + BDOS_ADDRESS, bdos, sizeof bdos);
  z80_clear_registers();
  sp = 0xFFFE;  // holding 0x0000
  pc = LOAD_ADDRESS;
}

// One BDOS call, its output through put.
inline void bdos_call(void (*put)(int, void *), void *context) {
  if (c == 2) {
    put(e, context);
  } else if (c == 9) {
    unsigned short p = (unsigned short)((d << 8) | e);
    // A string without its '$' ends after one trip round memory.
    for (int n = 0; n < MEM_SIZE && mem[p] != '$'; n++, p++) put(mem[p], context);
  }
}

struct result_t {
  unsigned long long tstates;
  bool ended;  // the program jumped to 0x0000
};

// Runs the program until it ends or max_tstates have passed, serving its
// BDOS calls; stop, when given, may end it after any of them.
inline result_t run(unsigned long long max_tstates, void (*put)(int, void *), void *context,
                    bool (*stop)(void *) = nullptr) {
  result_t result = {0, false};
  while (result.tstates < max_tstates) {
    int trapped = 0;
    result.tstates += z80_run_flat(max_tstates - result.tstates, &trapped);
    // pc is past the trap that stopped the run; elsewhere than the system's
    // own, the two bytes are what they are to the chip, no instruction.
    if (trapped == TRAP_END && pc == 2) {
      result.ended = true;
      break;
    }
    if (trapped == TRAP_BDOS && pc == BDOS_ADDRESS + 2) {
      bdos_call(put, context);
      if (stop && stop(context)) break;
    }
  }
  return result;
}

}  // namespace cpm
