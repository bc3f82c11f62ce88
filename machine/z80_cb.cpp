// The CB group: rotates, shifts, BIT, RES and SET on a register or (HL),
// and their DD CB / FD CB forms on (IX+d) / (IY+d).
#include "machine/z80_ops.h"

// Registers named by the low three bits of an opcode; 6 is memory.
static unsigned char *const cb_registers[8] = {&b, &c, &d, &e, &h, &l, nullptr, &a};

// The result of operation opcode on v (for BIT, v unchanged, flags set,
// bits 5 and 3 from hidden).
static inline unsigned char cb_operate(unsigned char opcode, unsigned char v, unsigned char hidden) {
  int n = (opcode >> 3) & 7;
  switch (opcode >> 6) {
    case 0: return z80_shift(n, v);
    case 1: z80_bit(n, v, hidden); return v;
    case 2: return (unsigned char)(v & ~(1 << n));
    default: return (unsigned char)(v | (1 << n));
  }
}

static inline bool cb_is_bit(unsigned char opcode) {
  return (opcode >> 6) == 1;
}

void z80_execute_cb(void) {
  unsigned char opcode = z80_fetch();
  int reg = opcode & 7;
  if (reg == 6) {
    unsigned short hl = z80_hl();
    unsigned char v = cb_operate(opcode, z80_read(hl), (unsigned char)(wz >> 8));
    if (cb_is_bit(opcode)) {
      tstates += 12;
    } else {
      z80_store(hl, v);
      tstates += 15;
    }
  } else {
    unsigned char *target = cb_registers[reg];
    *target = cb_operate(opcode, *target, *target);
    tstates += 8;
  }
}

// DD CB d op: always on (IX+d), which MEMPTR takes; a rotate, shift, RES
// or SET also copies its result into the register of the low three bits
// unless they are 6, BIT copies nothing. The prefix pass counted 4 of the
// 23 (BIT 20) T-states.
void z80_execute_index_cb(void) {
  unsigned short address = (unsigned short)(z80_index_reg() + (signed char)z80_fetch());
  wz = address;
  unsigned char opcode = z80_fetch();
  unsigned char v = cb_operate(opcode, z80_read(address), (unsigned char)(address >> 8));
  if (cb_is_bit(opcode)) {
    tstates += 16;
    return;
  }
  z80_store(address, v);
  tstates += 19;
  int reg = opcode & 7;
  if (reg != 6) *cb_registers[reg] = v;
}
