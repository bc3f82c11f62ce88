// Building blocks of the instruction groups: the registers an instruction
// loop keeps in locals, the flag tables and the arithmetic and logic
// operations on them. Private to the processor's own files (z80*.cpp,
// z80_exec.h).
#pragma once

#include "machine/common.h"
#include "machine/z80.h"

#define Z80_INLINE static inline __attribute__((always_inline))

// Flag tables built at compile time: S, Z, bits 5 and 3 of a byte, the same
// with its parity, and the parity alone.
struct z80_flag_tables_t {
  unsigned char sz53[256];
  unsigned char sz53p[256];
  unsigned char parity[256];
};

constexpr z80_flag_tables_t z80_make_flag_tables() {
  z80_flag_tables_t t{};
  for (int v = 0; v < 256; v++) {
    int bits = 0;
    for (int k = 0; k < 8; k++) bits += (v >> k) & 1;
    t.parity[v] = (bits & 1) ? 0 : FLAG_P;
    t.sz53[v] = (unsigned char)((v & (FLAG_S | FLAG_5 | FLAG_3)) | (v == 0 ? FLAG_Z : 0));
    t.sz53p[v] = (unsigned char)(t.sz53[v] | t.parity[v]);
  }
  return t;
}

inline constexpr z80_flag_tables_t z80_flags = z80_make_flag_tables();

// What an instruction loop works on, copied from the globals when it
// starts and back when it calls out or ends: held in a local of the loop,
// it stays in the host's registers (a store to memory cannot alias it, as
// it can the globals). Every field is a full unsigned int holding an 8- or
// 16-bit value, so that a register the host has to spill is spilled and
// reloaded at one width; BC, DE and HL are kept as pairs, as most of their
// uses are. The alternate set, I, the flip-flops and the interrupt mode are
// used rarely and stay in the globals.
struct z80_core {
  unsigned a, f;
  unsigned bc, de, hl;
  unsigned ix, iy, sp, pc, wz;
  unsigned r;  // the refresh counter, radjust, in its low 8 bits
  unsigned t;  // tstates
  // Where the last instruction that set the flags ended: its pc
  // (FLAGS_SET_NONE when none) and refresh count (see flags_set_at).
  unsigned q_pc, q_r;
  // The pass's own state: intsample, new_ixoriy (the prefix for the next
  // pass), ixoriy (the last pass's), op, intpend and halted.
  unsigned sampled, int_pend, halted;
  unsigned pfx, ixoriy, op;
  // The T-state count at which the loop must look at its clock and the
  // front end's requests again; 0 makes it look after this pass.
  unsigned due;
};

Z80_INLINE unsigned z80_pair_of(unsigned char high, unsigned char low) { return (unsigned)(high << 8 | low); }

Z80_INLINE void z80_core_load(z80_core &c) {
  c.a = a; c.f = f;
  c.bc = z80_pair_of(b, ::c); c.de = z80_pair_of(d, e); c.hl = z80_pair_of(h, l);
  c.ix = ix; c.iy = iy; c.sp = sp; c.pc = pc; c.wz = wz;
  c.r = radjust;
  c.t = tstates;
  c.q_pc = flags_set_at == FLAGS_SET_NONE ? FLAGS_SET_NONE : (flags_set_at & 0xFFFF);
  c.q_r = (flags_set_at >> 16) & 0xFF;
  c.sampled = intsample != 0;
  c.int_pend = intpend != 0;
  c.halted = halted != 0;
  c.pfx = new_ixoriy;
  c.ixoriy = ixoriy;
  c.op = op;
  c.due = 0;
}

Z80_INLINE void z80_core_store(const z80_core &c) {
  a = (unsigned char)c.a; f = (unsigned char)c.f;
  b = (unsigned char)(c.bc >> 8); ::c = (unsigned char)c.bc;
  d = (unsigned char)(c.de >> 8); e = (unsigned char)c.de;
  h = (unsigned char)(c.hl >> 8); l = (unsigned char)c.hl;
  ix = (unsigned short)c.ix; iy = (unsigned short)c.iy; sp = (unsigned short)c.sp;
  pc = (unsigned short)c.pc; wz = (unsigned short)c.wz;
  radjust = (unsigned char)c.r;
  tstates = c.t;
  flags_set_at = c.q_pc == FLAGS_SET_NONE ? FLAGS_SET_NONE : z80_flags_mark((unsigned char)c.q_r, (unsigned short)c.q_pc);
  intsample = c.sampled != 0;
  intpend = c.int_pend != 0;
  halted = c.halted != 0;
  new_ixoriy = (unsigned char)c.pfx;
  ixoriy = (unsigned char)c.ixoriy;
  op = (unsigned char)c.op;
}

// ---- register halves -----------------------------------------------------

Z80_INLINE unsigned z80_high(unsigned pair) { return pair >> 8; }
Z80_INLINE unsigned z80_low(unsigned pair) { return pair & 0xFF; }
Z80_INLINE void z80_set_high(unsigned &pair, unsigned v) { pair = (pair & 0x00FF) | (v << 8); }
Z80_INLINE void z80_set_low(unsigned &pair, unsigned v) { pair = (pair & 0xFF00) | v; }

// The registers named by the low three bits of an opcode (6, memory, is
// never asked for); v is a byte.
Z80_INLINE unsigned z80_get8(const z80_core &c, int n) {
  switch (n) {
    case 0: return z80_high(c.bc);
    case 1: return z80_low(c.bc);
    case 2: return z80_high(c.de);
    case 3: return z80_low(c.de);
    case 4: return z80_high(c.hl);
    case 5: return z80_low(c.hl);
    default: return c.a;
  }
}

Z80_INLINE void z80_set8(z80_core &c, int n, unsigned v) {
  switch (n) {
    case 0: z80_set_high(c.bc, v); break;
    case 1: z80_set_low(c.bc, v); break;
    case 2: z80_set_high(c.de, v); break;
    case 3: z80_set_low(c.de, v); break;
    case 4: z80_set_high(c.hl, v); break;
    case 5: z80_set_low(c.hl, v); break;
    default: c.a = v; break;
  }
}

// ---- Q -------------------------------------------------------------------

// Every instruction that sets the flags marks it, once pc is where it ends.
Z80_INLINE void z80_flags_set(z80_core &c) {
  c.q_pc = c.pc;
  c.q_r = c.r;
}

// Q for the instruction whose opcode was fetched last: F when the one
// before it set the flags and ended where this one's fetch began.
Z80_INLINE unsigned z80_q_before(const z80_core &c) {
  return (c.q_pc == ((c.pc - 1) & 0xFFFF) && ((c.q_r ^ (c.r - 1)) & 0xFF) == 0) ? c.f : 0;
}

// ---- 8-bit arithmetic and logic (on A) ----------------------------------

Z80_INLINE void z80_add(z80_core &c, unsigned v, unsigned carry) {
  const unsigned res = c.a + v + carry;
  const unsigned r8 = res & 0xFF;
  c.f = z80_flags.sz53[r8] | ((c.a ^ v ^ r8) & FLAG_H) | (((c.a ^ ~v) & (c.a ^ r8) & 0x80) >> 5) | (res >> 8);
  c.a = r8;
  z80_flags_set(c);
}

// A minus v (and the carry); the flags of SUB, SBC, CP and NEG.
Z80_INLINE unsigned z80_sub_flags(z80_core &c, unsigned v, unsigned carry) {
  const unsigned res = c.a - v - carry;
  const unsigned r8 = res & 0xFF;
  c.f = z80_flags.sz53[r8] | ((c.a ^ v ^ r8) & FLAG_H) | (((c.a ^ v) & (c.a ^ r8) & 0x80) >> 5) |
        ((res >> 8) & 1) | FLAG_N;
  z80_flags_set(c);
  return r8;
}

// CP: the flags of A minus v, with bits 5 and 3 from v itself.
Z80_INLINE void z80_cp(z80_core &c, unsigned v) {
  z80_sub_flags(c, v, 0);
  c.f = (c.f & ~(unsigned)(FLAG_5 | FLAG_3)) | (v & (FLAG_5 | FLAG_3));
}

Z80_INLINE void z80_and(z80_core &c, unsigned v) {
  c.a &= v;
  c.f = z80_flags.sz53p[c.a] | FLAG_H;
  z80_flags_set(c);
}
Z80_INLINE void z80_xor(z80_core &c, unsigned v) {
  c.a ^= v;
  c.f = z80_flags.sz53p[c.a];
  z80_flags_set(c);
}
Z80_INLINE void z80_or(z80_core &c, unsigned v) {
  c.a |= v;
  c.f = z80_flags.sz53p[c.a];
  z80_flags_set(c);
}

// The eight operations of the 0x80-0xBF block and the immediate forms,
// selected by bits 3-5 of the opcode.
Z80_INLINE void z80_alu(z80_core &c, int kind, unsigned v) {
  switch (kind) {
    case 0: z80_add(c, v, 0); break;
    case 1: z80_add(c, v, c.f & FLAG_C); break;
    case 2: c.a = z80_sub_flags(c, v, 0); break;
    case 3: c.a = z80_sub_flags(c, v, c.f & FLAG_C); break;
    case 4: z80_and(c, v); break;
    case 5: z80_xor(c, v); break;
    case 6: z80_or(c, v); break;
    default: z80_cp(c, v); break;
  }
}

Z80_INLINE unsigned z80_inc8(z80_core &c, unsigned v) {
  const unsigned r8 = (v + 1) & 0xFF;
  c.f = (c.f & FLAG_C) | z80_flags.sz53[r8] | ((r8 & 0x0F) == 0 ? FLAG_H : 0) | (r8 == 0x80 ? FLAG_P : 0);
  z80_flags_set(c);
  return r8;
}

Z80_INLINE unsigned z80_dec8(z80_core &c, unsigned v) {
  const unsigned r8 = (v - 1) & 0xFF;
  c.f = (c.f & FLAG_C) | FLAG_N | z80_flags.sz53[r8] | ((r8 & 0x0F) == 0x0F ? FLAG_H : 0) |
        (r8 == 0x7F ? FLAG_P : 0);
  z80_flags_set(c);
  return r8;
}

// ---- the accumulator's own instructions -------------------------------------

// RLCA, RRCA, RLA, RRA: the new A, S, Z and P/V kept, bits 5 and 3 from A.
Z80_INLINE void z80_rotate_a(z80_core &c, unsigned result, unsigned carry) {
  c.a = result & 0xFF;
  c.f = (c.f & (FLAG_S | FLAG_Z | FLAG_P)) | (c.a & (FLAG_5 | FLAG_3)) | carry;
  z80_flags_set(c);
}

// DAA: 0x06 corrects the low digit after a half carry or when it is above
// 9, 0x60 the high one after a carry or when A is above 0x99; it is added
// after an addition and subtracted after a subtraction. C is set when 0x60
// was used; H is the carry out of the low digit.
Z80_INLINE void z80_daa(z80_core &c) {
  const unsigned low = c.a & 0x0F;
  unsigned k = ((c.f & FLAG_H) || low > 9) ? 0x06 : 0;
  unsigned carry = 0;
  if ((c.f & FLAG_C) || c.a > 0x99) {
    k |= 0x60;
    carry = FLAG_C;
  }
  unsigned half, result;
  if (c.f & FLAG_N) {
    result = (c.a - k) & 0xFF;
    half = ((c.f & FLAG_H) && low < 6) ? FLAG_H : 0;
  } else {
    result = (c.a + k) & 0xFF;
    half = low > 9 ? FLAG_H : 0;
  }
  c.f = z80_flags.sz53p[result] | half | (c.f & FLAG_N) | carry;
  c.a = result;
  z80_flags_set(c);
}

// SCF and CCF: bits 5 and 3 are those of A, or-ed with those of F unless
// the instruction before set the flags (Q = F), when they are A's alone.
Z80_INLINE unsigned z80_scf_ccf_hidden(const z80_core &c) {
  return ((z80_q_before(c) ^ c.f) | c.a) & (FLAG_5 | FLAG_3);
}

// ---- 16-bit arithmetic ---------------------------------------------------

// ADD, ADC and SBC of 16 bits leave the first operand + 1 in MEMPTR.
Z80_INLINE unsigned z80_add16(z80_core &c, unsigned x, unsigned y) {
  const unsigned res = x + y;
  c.f = (c.f & (FLAG_S | FLAG_Z | FLAG_P)) | ((res >> 8) & (FLAG_5 | FLAG_3)) | (((x ^ y ^ res) >> 8) & FLAG_H) |
        (res >> 16);
  c.wz = (x + 1) & 0xFFFF;
  z80_flags_set(c);
  return res & 0xFFFF;
}

Z80_INLINE unsigned z80_adc16(z80_core &c, unsigned x, unsigned y) {
  const unsigned res = x + y + (c.f & FLAG_C);
  c.f = ((res >> 8) & (FLAG_S | FLAG_5 | FLAG_3)) | ((res & 0xFFFF) ? 0 : FLAG_Z) | (((x ^ y ^ res) >> 8) & FLAG_H) |
        (((x ^ ~y) & (x ^ res) & 0x8000) >> 13) | ((res >> 16) & 1);
  c.wz = (x + 1) & 0xFFFF;
  z80_flags_set(c);
  return res & 0xFFFF;
}

Z80_INLINE unsigned z80_sbc16(z80_core &c, unsigned x, unsigned y) {
  const unsigned res = x - y - (c.f & FLAG_C);
  c.f = ((res >> 8) & (FLAG_S | FLAG_5 | FLAG_3)) | ((res & 0xFFFF) ? 0 : FLAG_Z) | (((x ^ y ^ res) >> 8) & FLAG_H) |
        (((x ^ y) & (x ^ res) & 0x8000) >> 13) | ((res >> 16) & 1) | FLAG_N;
  c.wz = (x + 1) & 0xFFFF;
  z80_flags_set(c);
  return res & 0xFFFF;
}

// ---- rotates, shifts and bit tests of the CB group -----------------------

// kind: bits 3-5 of a CB opcode below 0x40 (RLC RRC RL RR SLA SRA SLL SRL).
Z80_INLINE unsigned z80_shift(z80_core &c, int kind, unsigned v) {
  unsigned r8, carry;
  switch (kind) {
    case 0: r8 = (v << 1) | (v >> 7); carry = v >> 7; break;
    case 1: r8 = (v >> 1) | (v << 7); carry = v & 1; break;
    case 2: r8 = (v << 1) | (c.f & FLAG_C); carry = v >> 7; break;
    case 3: r8 = (v >> 1) | ((c.f & FLAG_C) << 7); carry = v & 1; break;
    case 4: r8 = v << 1; carry = v >> 7; break;
    case 5: r8 = (v >> 1) | (v & 0x80); carry = v & 1; break;
    case 6: r8 = (v << 1) | 1; carry = v >> 7; break;
    default: r8 = v >> 1; carry = v & 1; break;
  }
  r8 &= 0xFF;
  c.f = z80_flags.sz53p[r8] | carry;
  z80_flags_set(c);
  return r8;
}

// BIT n of v: Z and P/V when the bit is 0, S when it is bit 7 and set,
// H = 1, N = 0, C kept; bits 5 and 3 from hidden: v itself for a register,
// MEMPTR's high byte for (HL), the address's high byte for (IX+d).
Z80_INLINE void z80_bit(z80_core &c, int n, unsigned v, unsigned hidden) {
  const unsigned bit = v & (1u << n);
  c.f = (c.f & FLAG_C) | FLAG_H | (hidden & (FLAG_5 | FLAG_3)) | (bit & FLAG_S) | (bit ? 0 : (FLAG_Z | FLAG_P));
  z80_flags_set(c);
}

// The result of the CB operation op on v (for BIT, v unchanged and the
// flags set, bits 5 and 3 from hidden).
Z80_INLINE unsigned z80_cb_operate(z80_core &c, unsigned op, unsigned v, unsigned hidden) {
  const int n = (op >> 3) & 7;
  switch (op >> 6) {
    case 0: return z80_shift(c, n, v);
    case 1: z80_bit(c, n, v, hidden); return v;
    case 2: return v & ~(1u << n);
    default: return v | (1u << n);
  }
}

// The Quicksilva board listens to stores at 0x7FFE (data) and 0x7FFF
// (register select).
void z80_quicksilva_store(unsigned short address, unsigned char value);
