// Building blocks of the instruction groups: memory access, the stack, the
// flag tables and the arithmetic and logic operations. Private to the
// processor's own files (z80*.cpp).
#pragma once

#include "machine/common.h"
#include "machine/frontend.h"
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

// ---- memory -------------------------------------------------------------

Z80_INLINE unsigned char z80_read(unsigned short address) {
  return memptr[address >> 10][address & 0x3FF];
}

// The opcode fetch of a pass and the HALT tests of interrupt acceptance,
// which look at the same byte.
Z80_INLINE unsigned char z80_read_opcode(unsigned short address) {
  return memptr_fetch[address >> 10][address & 0x3FF];
}

Z80_INLINE unsigned short z80_read16(unsigned short address) {
  return (unsigned short)(z80_read(address) | (z80_read((unsigned short)(address + 1)) << 8));
}

// The Quicksilva board listens to stores at 0x7FFE (data) and 0x7FFF
// (register select).
void z80_quicksilva_store(unsigned short address, unsigned char value);

// The byte-store rule, inlined in every single-byte store.
Z80_INLINE void z80_store(unsigned short address, unsigned char value) {
  if (sound_quicksilva && (address & 0xFFFE) == 0x7FFE)
    z80_quicksilva_store(address, value);
  if (memattr[address >> 10]) memptr[address >> 10][address & 0x3FF] = value;
}

// Two-byte stores honour each byte's page permission only.
Z80_INLINE void z80_store_plain(unsigned short address, unsigned char value) {
  if (memattr[address >> 10]) memptr[address >> 10][address & 0x3FF] = value;
}

Z80_INLINE void z80_store16(unsigned short address, unsigned short value) {
  z80_store_plain(address, (unsigned char)value);
  z80_store_plain((unsigned short)(address + 1), (unsigned char)(value >> 8));
}

Z80_INLINE unsigned char z80_fetch() {
  return z80_read(pc++);
}

Z80_INLINE unsigned short z80_fetch16() {
  unsigned short v = z80_read16(pc);
  pc = (unsigned short)(pc + 2);
  return v;
}

Z80_INLINE void z80_push(unsigned short value) {
  sp = (unsigned short)(sp - 2);
  z80_store16(sp, value);
}

Z80_INLINE unsigned short z80_pop() {
  unsigned short v = z80_read16(sp);
  sp = (unsigned short)(sp + 2);
  return v;
}

// ---- register pairs -----------------------------------------------------

Z80_INLINE unsigned short z80_bc() { return (unsigned short)((b << 8) | c); }
Z80_INLINE unsigned short z80_de() { return (unsigned short)((d << 8) | e); }
Z80_INLINE unsigned short z80_hl() { return (unsigned short)((h << 8) | l); }
Z80_INLINE void z80_set_bc(unsigned v) { b = (unsigned char)(v >> 8); c = (unsigned char)v; }
Z80_INLINE void z80_set_de(unsigned v) { d = (unsigned char)(v >> 8); e = (unsigned char)v; }
Z80_INLINE void z80_set_hl(unsigned v) { h = (unsigned char)(v >> 8); l = (unsigned char)v; }

// The index register selected by ixoriy (1 IX, 2 IY).
Z80_INLINE unsigned short &z80_index_reg() { return ixoriy == 1 ? ix : iy; }

// ---- Q -------------------------------------------------------------------

// Every instruction that sets the flags marks it, once pc is where it ends.
Z80_INLINE void z80_flags_set() { flags_set_at = z80_flags_mark(radjust, pc); }

// ---- 8-bit arithmetic and logic (on A) ----------------------------------

Z80_INLINE void z80_add(unsigned char v, unsigned carry) {
  unsigned res = a + v + carry;
  unsigned char r8 = (unsigned char)res;
  f = (unsigned char)(z80_flags.sz53[r8] | ((a ^ v ^ r8) & FLAG_H) |
                      (((a ^ ~v) & (a ^ r8) & 0x80) >> 5) | (res >> 8));
  a = r8;
  z80_flags_set();
}

// A minus v (and the carry); the flags of SUB, SBC, CP and NEG.
Z80_INLINE unsigned char z80_sub_flags(unsigned char v, unsigned carry) {
  unsigned res = (unsigned)a - v - carry;
  unsigned char r8 = (unsigned char)res;
  f = (unsigned char)(z80_flags.sz53[r8] | ((a ^ v ^ r8) & FLAG_H) |
                      (((a ^ v) & (a ^ r8) & 0x80) >> 5) | ((res >> 8) & 1) | FLAG_N);
  z80_flags_set();
  return r8;
}

// CP: the flags of A minus v, with bits 5 and 3 from v itself.
Z80_INLINE void z80_cp(unsigned char v) {
  z80_sub_flags(v, 0);
  f = (unsigned char)((f & ~(FLAG_5 | FLAG_3)) | (v & (FLAG_5 | FLAG_3)));
}

Z80_INLINE void z80_and(unsigned char v) { a &= v; f = (unsigned char)(z80_flags.sz53p[a] | FLAG_H); z80_flags_set(); }
Z80_INLINE void z80_xor(unsigned char v) { a ^= v; f = z80_flags.sz53p[a]; z80_flags_set(); }
Z80_INLINE void z80_or(unsigned char v) { a |= v; f = z80_flags.sz53p[a]; z80_flags_set(); }

// The eight operations of the 0x80-0xBF block and the immediate forms,
// selected by bits 3-5 of the opcode.
Z80_INLINE void z80_alu(int kind, unsigned char v) {
  switch (kind) {
    case 0: z80_add(v, 0); break;
    case 1: z80_add(v, f & FLAG_C); break;
    case 2: a = z80_sub_flags(v, 0); break;
    case 3: a = z80_sub_flags(v, f & FLAG_C); break;
    case 4: z80_and(v); break;
    case 5: z80_xor(v); break;
    case 6: z80_or(v); break;
    default: z80_cp(v); break;
  }
}

Z80_INLINE unsigned char z80_inc8(unsigned char v) {
  unsigned char r8 = (unsigned char)(v + 1);
  f = (unsigned char)((f & FLAG_C) | z80_flags.sz53[r8] | ((r8 & 0x0F) == 0 ? FLAG_H : 0) |
                      (r8 == 0x80 ? FLAG_P : 0));
  z80_flags_set();
  return r8;
}

Z80_INLINE unsigned char z80_dec8(unsigned char v) {
  unsigned char r8 = (unsigned char)(v - 1);
  f = (unsigned char)((f & FLAG_C) | FLAG_N | z80_flags.sz53[r8] |
                      ((r8 & 0x0F) == 0x0F ? FLAG_H : 0) | (r8 == 0x7F ? FLAG_P : 0));
  z80_flags_set();
  return r8;
}

// ---- 16-bit arithmetic ---------------------------------------------------

Z80_INLINE unsigned short z80_add16(unsigned short x, unsigned short y) {
  unsigned res = (unsigned)x + y;
  f = (unsigned char)((f & (FLAG_S | FLAG_Z | FLAG_P)) | ((res >> 8) & (FLAG_5 | FLAG_3)) |
                      (((x ^ y ^ res) >> 8) & FLAG_H) | (res >> 16));
  wz = (unsigned short)(x + 1);
  z80_flags_set();
  return (unsigned short)res;
}

Z80_INLINE unsigned short z80_adc16(unsigned short x, unsigned short y) {
  unsigned res = (unsigned)x + y + (f & FLAG_C);
  f = (unsigned char)(((res >> 8) & (FLAG_S | FLAG_5 | FLAG_3)) | ((res & 0xFFFF) ? 0 : FLAG_Z) |
                      (((x ^ y ^ res) >> 8) & FLAG_H) |
                      (((x ^ ~(unsigned)y) & (x ^ res) & 0x8000) >> 13) | ((res >> 16) & 1));
  wz = (unsigned short)(x + 1);
  z80_flags_set();
  return (unsigned short)res;
}

Z80_INLINE unsigned short z80_sbc16(unsigned short x, unsigned short y) {
  unsigned res = (unsigned)x - y - (f & FLAG_C);
  f = (unsigned char)(((res >> 8) & (FLAG_S | FLAG_5 | FLAG_3)) | ((res & 0xFFFF) ? 0 : FLAG_Z) |
                      (((x ^ y ^ res) >> 8) & FLAG_H) | (((x ^ y) & (x ^ res) & 0x8000) >> 13) |
                      ((res >> 16) & 1) | FLAG_N);
  wz = (unsigned short)(x + 1);
  z80_flags_set();
  return (unsigned short)res;
}

// ---- rotates, shifts and bit tests of the CB group -----------------------

// kind: bits 3-5 of a CB opcode below 0x40 (RLC RRC RL RR SLA SRA SLL SRL).
Z80_INLINE unsigned char z80_shift(int kind, unsigned char v) {
  unsigned char r8, carry;
  switch (kind) {
    case 0: r8 = (unsigned char)((v << 1) | (v >> 7)); carry = v >> 7; break;
    case 1: r8 = (unsigned char)((v >> 1) | (v << 7)); carry = v & 1; break;
    case 2: r8 = (unsigned char)((v << 1) | (f & FLAG_C)); carry = v >> 7; break;
    case 3: r8 = (unsigned char)((v >> 1) | ((f & FLAG_C) << 7)); carry = v & 1; break;
    case 4: r8 = (unsigned char)(v << 1); carry = v >> 7; break;
    case 5: r8 = (unsigned char)((v >> 1) | (v & 0x80)); carry = v & 1; break;
    case 6: r8 = (unsigned char)((v << 1) | 1); carry = v >> 7; break;
    default: r8 = (unsigned char)(v >> 1); carry = v & 1; break;
  }
  f = (unsigned char)(z80_flags.sz53p[r8] | carry);
  z80_flags_set();
  return r8;
}

// BIT n of v: Z and P/V when the bit is 0, S when it is bit 7 and set,
// H = 1, N = 0, C kept; bits 5 and 3 from hidden: v itself for a register,
// MEMPTR's high byte for (HL), the address's high byte for (IX+d).
Z80_INLINE void z80_bit(int n, unsigned char v, unsigned char hidden) {
  const unsigned char bit = (unsigned char)(v & (1 << n));
  f = (unsigned char)((f & FLAG_C) | FLAG_H | (hidden & (FLAG_5 | FLAG_3)) | (bit & FLAG_S) |
                      (bit ? 0 : (FLAG_Z | FLAG_P)));
  z80_flags_set();
}

// ---- the line and frame clock ---------------------------------------------

// Brings the loop's note of the next line or frame end up to date; called
// after every call out of the machine (the frame end, the front end's frame
// work, the LOAD and SAVE traps), which may set the clock.
void z80_clock_sync(void);

// ---- the other groups, dispatched from the main loop ----------------------

// CB group, after the CB byte (no index prefix).
void z80_execute_cb(void);
// DD CB d op and FD CB d op, after the CB byte.
void z80_execute_index_cb(void);
// ED group, after the ED byte.
void z80_execute_ed(void);
// The instructions that an index prefix changes, after the opcode byte;
// returns 0 if the opcode is not one of them (it then runs unchanged).
int z80_execute_index(unsigned char opcode);
