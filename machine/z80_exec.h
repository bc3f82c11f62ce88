// The instruction groups: main, CB, ED and the DD / FD index forms, each an
// inline function on the loop's locals (z80_core) that an instruction loop
// expands in itself. They are templates over the bus, which says how the
// processor reaches memory and the ports:
//
//   static unsigned char read(z80_core &, unsigned short address);
//   static unsigned char read_opcode(z80_core &, unsigned short address);
//     the opcode fetch of an M1 cycle (the byte after CB and ED as well)
//   static void write(z80_core &, unsigned short address, unsigned char v);
//     the store rule of single-byte stores
//   static void write_plain(z80_core &, unsigned short address, unsigned char v);
//     the bytes of two-byte stores, which honour the page only
//   static unsigned in(z80_core &, unsigned char high, unsigned char low);
//     the byte read, extra T-states in the high byte
//   static unsigned out(z80_core &, unsigned char high, unsigned char low, unsigned char v);
//     extra T-states
//   static void trap(z80_core &, unsigned char opcode);  ED FC, ED FD, ED FE
//
// A bus whose calls may change what the loop must do next (a port that
// starts VSYNC, a trap) sets the core's due to 0, so that the loop looks at
// its clock and requests before the next pass.
//
// Each group adds the whole T-state count of its instruction when it
// starts, as the port handlers expect to see it, and returns how the pass
// ends.
#pragma once

#include "machine/z80_ops.h"

// How a pass ends: as every instruction does, without a maskable interrupt
// sampled for the next (EI, DI), with an index prefix in force for the next
// pass, or halted. The index group answers Z80_END_UNCHANGED for an opcode
// that the prefix leaves as it is, which the main group then runs.
enum z80_end_t : int { Z80_END, Z80_END_UNSAMPLED, Z80_END_DD, Z80_END_FD, Z80_END_HALT, Z80_END_UNCHANGED };

// ---- memory through the bus -------------------------------------------------

template <class Bus>
Z80_INLINE unsigned z80_fetch(z80_core &c) {
  const unsigned v = Bus::read(c, (unsigned short)c.pc);
  c.pc = (c.pc + 1) & 0xFFFF;
  return v;
}

// The byte after CB or ED: an opcode fetch of its own, as the chip makes
// it, with its refresh step.
template <class Bus>
Z80_INLINE unsigned z80_fetch_second_opcode(z80_core &c) {
  const unsigned v = Bus::read_opcode(c, (unsigned short)c.pc);
  c.pc = (c.pc + 1) & 0xFFFF;
  c.r++;
  return v;
}

template <class Bus>
Z80_INLINE unsigned z80_read16(z80_core &c, unsigned address) {
  return Bus::read(c, (unsigned short)address) | (Bus::read(c, (unsigned short)(address + 1)) << 8);
}

template <class Bus>
Z80_INLINE unsigned z80_fetch16(z80_core &c) {
  const unsigned v = z80_read16<Bus>(c, c.pc);
  c.pc = (c.pc + 2) & 0xFFFF;
  return v;
}

template <class Bus>
Z80_INLINE void z80_write16(z80_core &c, unsigned address, unsigned v) {
  Bus::write_plain(c, (unsigned short)address, (unsigned char)v);
  Bus::write_plain(c, (unsigned short)(address + 1), (unsigned char)(v >> 8));
}

template <class Bus>
Z80_INLINE void z80_push(z80_core &c, unsigned v) {
  c.sp = (c.sp - 2) & 0xFFFF;
  z80_write16<Bus>(c, c.sp, v);
}

template <class Bus>
Z80_INLINE unsigned z80_pop(z80_core &c) {
  const unsigned v = z80_read16<Bus>(c, c.sp);
  c.sp = (c.sp + 2) & 0xFFFF;
  return v;
}

// ---- jumps, calls and returns ---------------------------------------------

// Jumps, calls and returns leave their target in MEMPTR; JP and CALL load
// it from their operand whether or not the condition holds.
template <class Bus>
Z80_INLINE void z80_jump_relative(z80_core &c, bool taken) {
  if (taken) {
    c.pc = c.wz = (c.pc + 1 + (signed char)Bus::read(c, (unsigned short)c.pc)) & 0xFFFF;
    c.t += 5;
  } else {
    c.pc = (c.pc + 1) & 0xFFFF;
  }
}

template <class Bus>
Z80_INLINE void z80_jump_absolute(z80_core &c, bool taken) {
  c.wz = z80_fetch16<Bus>(c);
  if (taken) c.pc = c.wz;
}

template <class Bus>
Z80_INLINE void z80_call(z80_core &c, bool taken) {
  c.wz = z80_fetch16<Bus>(c);
  if (taken) {
    z80_push<Bus>(c, c.pc);
    c.pc = c.wz;
    c.t += 7;
  }
}

template <class Bus>
Z80_INLINE void z80_return_if(z80_core &c, bool taken) {
  if (taken) {
    c.pc = c.wz = z80_pop<Bus>(c);
    c.t += 6;
  }
}

// LD (rr),A and LD (nn),A: MEMPTR is A and the low byte of the address + 1.
template <class Bus>
Z80_INLINE void z80_store_a(z80_core &c, unsigned address) {
  Bus::write(c, (unsigned short)address, (unsigned char)c.a);
  c.wz = (c.a << 8) | ((address + 1) & 0xFF);
}

// LD A,(rr) and LD A,(nn).
template <class Bus>
Z80_INLINE void z80_load_a(z80_core &c, unsigned address) {
  c.a = Bus::read(c, (unsigned short)address);
  c.wz = (address + 1) & 0xFFFF;
}

// A pair of the loop with a pair of the alternate set (EXX).
Z80_INLINE void z80_exchange_pair(unsigned &pair, unsigned char &high, unsigned char &low) {
  const unsigned other = z80_pair_of(high, low);
  high = (unsigned char)(pair >> 8);
  low = (unsigned char)pair;
  pair = other;
}

Z80_INLINE void z80_exchange(unsigned &x, unsigned &y) {
  const unsigned t = x;
  x = y;
  y = t;
}

// ---- the CB group ------------------------------------------------------------

// After the CB byte (no index prefix).
template <class Bus>
Z80_INLINE void z80_execute_cb(z80_core &c) {
  const unsigned op = z80_fetch_second_opcode<Bus>(c);
  const int reg = op & 7;
  if (reg == 6) {
    const unsigned v = z80_cb_operate(c, op, Bus::read(c, (unsigned short)c.hl), c.wz >> 8);
    if ((op >> 6) == 1) {
      c.t += 12;
    } else {
      c.t += 15;
      Bus::write(c, (unsigned short)c.hl, (unsigned char)v);
    }
  } else {
    c.t += 8;
    const unsigned v = z80_get8(c, reg);
    z80_set8(c, reg, z80_cb_operate(c, op, v, v));
  }
}

// DD CB d op: always on (IX+d), which MEMPTR takes; a rotate, shift, RES
// or SET also copies its result into the register of the low three bits
// unless they are 6, BIT copies nothing. The prefix counted 4 of the 23
// (BIT 20) T-states.
template <class Bus>
Z80_INLINE void z80_execute_index_cb(z80_core &c, unsigned xy) {
  const unsigned address = (xy + (signed char)z80_fetch<Bus>(c)) & 0xFFFF;
  c.wz = address;
  const unsigned op = z80_fetch<Bus>(c);
  const unsigned v = z80_cb_operate(c, op, Bus::read(c, (unsigned short)address), address >> 8);
  if ((op >> 6) == 1) {
    c.t += 16;
    return;
  }
  c.t += 19;
  Bus::write(c, (unsigned short)address, (unsigned char)v);
  const int reg = op & 7;
  if (reg != 6) z80_set8(c, reg, v);
}

// ---- the ED group ------------------------------------------------------------

// The step of a repeating block instruction: pc moves back onto the ED
// byte so the instruction runs again, MEMPTR takes its address + 1, and
// bits 5 and 3 of the flags come from the high byte of that address.
Z80_INLINE void z80_repeat_step(z80_core &c) {
  c.pc = (c.pc - 2) & 0xFFFF;
  c.t += 5;
  c.wz = (c.pc + 1) & 0xFFFF;
  c.f = (c.f & ~(unsigned)(FLAG_5 | FLAG_3)) | ((c.pc >> 8) & (FLAG_5 | FLAG_3));
  z80_flags_set(c);
}

// Bits 5 and 3 of LDI and CPI: bits 1 and 3 of n.
Z80_INLINE unsigned z80_block_hidden(unsigned n) { return (n & FLAG_3) | ((n << 4) & FLAG_5); }

// LDI / LDD (step +1 / -1); returns BC after the decrement. Bits 5 and 3
// come from A plus the byte transferred.
template <class Bus>
Z80_INLINE unsigned z80_block_load(z80_core &c, int step) {
  const unsigned v = Bus::read(c, (unsigned short)c.hl);
  Bus::write(c, (unsigned short)c.de, (unsigned char)v);
  c.hl = (c.hl + step) & 0xFFFF;
  c.de = (c.de + step) & 0xFFFF;
  c.bc = (c.bc - 1) & 0xFFFF;
  c.f = (c.f & (FLAG_S | FLAG_Z | FLAG_C)) | z80_block_hidden(c.a + v) | (c.bc ? FLAG_P : 0);
  z80_flags_set(c);
  return c.bc;
}

// CPI / CPD; returns true when the search goes on (BC not 0, no match).
// Bits 5 and 3 come from A minus (HL) minus the half borrow.
template <class Bus>
Z80_INLINE bool z80_block_compare(z80_core &c, int step) {
  const unsigned v = Bus::read(c, (unsigned short)c.hl);
  const unsigned res = (c.a - v) & 0xFF;
  const unsigned half = (c.a ^ v ^ res) & FLAG_H;
  c.hl = (c.hl + step) & 0xFFFF;
  c.bc = (c.bc - 1) & 0xFFFF;
  c.wz = (c.wz + step) & 0xFFFF;
  c.f = (c.f & FLAG_C) | FLAG_N | (z80_flags.sz53[res] & (FLAG_S | FLAG_Z)) | half |
        z80_block_hidden(res - (half ? 1 : 0)) | (c.bc ? FLAG_P : 0);
  z80_flags_set(c);
  return c.bc && res;
}

// The flags of INI, IND, OUTI and OUTD from the byte moved and k, the sum
// of that byte and C stepped (INI, IND) or the new L (OUTI, OUTD): S, Z, 5
// and 3 from the decremented B, N from bit 7 of the byte, H and C from the
// carry out of k, P/V the parity of k's low three bits xor B.
Z80_INLINE void z80_block_io_flags(z80_core &c, unsigned v, unsigned k) {
  const unsigned b8 = z80_high(c.bc);
  c.f = z80_flags.sz53[b8] | ((v >> 6) & FLAG_N) | (k > 0xFF ? FLAG_H | FLAG_C : 0) | z80_flags.parity[(k & 7) ^ b8];
  z80_flags_set(c);
}

// A repeating step of INIR, INDR, OTIR and OTDR: besides the step's own
// bits 5 and 3, P/V and H take what the chip's next B adjustment leaves.
Z80_INLINE void z80_repeat_io_step(z80_core &c, unsigned v) {
  z80_repeat_step(c);
  const unsigned b8 = z80_high(c.bc);
  if (c.f & FLAG_C) {
    c.f &= ~(unsigned)FLAG_H;
    if (v & 0x80) {
      c.f ^= z80_flags.parity[(b8 - 1) & 7] ^ FLAG_P;
      if ((b8 & 0x0F) == 0x00) c.f |= FLAG_H;
    } else {
      c.f ^= z80_flags.parity[(b8 + 1) & 7] ^ FLAG_P;
      if ((b8 & 0x0F) == 0x0F) c.f |= FLAG_H;
    }
  } else {
    c.f ^= z80_flags.parity[b8 & 7] ^ FLAG_P;
  }
}

// B of BC decremented.
Z80_INLINE void z80_decrement_b(z80_core &c) { c.bc = (c.bc - 0x100) & 0xFFFF; }

// INI / IND; the port's high byte is B before the decrement. Returns the
// byte read.
template <class Bus>
Z80_INLINE unsigned z80_block_in(z80_core &c, int step) {
  c.wz = (c.bc + step) & 0xFFFF;
  const unsigned v = Bus::in(c, (unsigned char)z80_high(c.bc), (unsigned char)z80_low(c.bc));
  c.t += (v >> 8) & 0xFF;
  const unsigned value = v & 0xFF;
  Bus::write(c, (unsigned short)c.hl, (unsigned char)value);
  c.hl = (c.hl + step) & 0xFFFF;
  z80_decrement_b(c);
  z80_block_io_flags(c, value, value + ((z80_low(c.bc) + step) & 0xFF));
  return value;
}

// OUTI / OUTD; B is decremented first, so the port's high byte is the new
// B. Returns the byte written.
template <class Bus>
Z80_INLINE unsigned z80_block_out(z80_core &c, int step) {
  const unsigned value = Bus::read(c, (unsigned short)c.hl);
  z80_decrement_b(c);
  c.t += Bus::out(c, (unsigned char)z80_high(c.bc), (unsigned char)z80_low(c.bc), (unsigned char)value);
  c.hl = (c.hl + step) & 0xFFFF;
  c.wz = (c.bc + step) & 0xFFFF;
  z80_block_io_flags(c, value, value + z80_low(c.hl));
  return value;
}

Z80_INLINE unsigned z80_pair(const z80_core &c, int n) {
  switch (n) {
    case 0: return c.bc;
    case 1: return c.de;
    case 2: return c.hl;
    default: return c.sp;
  }
}

Z80_INLINE void z80_set_pair(z80_core &c, int n, unsigned v) {
  switch (n) {
    case 0: c.bc = v; break;
    case 1: c.de = v; break;
    case 2: c.hl = v; break;
    default: c.sp = v; break;
  }
}

// T-states of the ED group with the ED byte; a repeating block step adds 5.
// Opcodes that are no instruction take 8.
constexpr unsigned char z80_ed_cycles_of(int op) {
  if (op >= 0x40 && op < 0x80) {
    switch (op & 7) {
      case 0: case 1: return 12;
      case 2: return 15;
      case 3: return 20;
      case 5: return 14;
      case 7: return op < 0x60 ? 9 : (op < 0x70 ? 18 : 8);
      default: return 8;
    }
  }
  if (op >= 0xA0 && op < 0xC0 && (op & 7) < 4) return 16;
  return 8;
}

struct z80_ed_cycles_t {
  unsigned char t[256];
};
constexpr z80_ed_cycles_t z80_make_ed_cycles() {
  z80_ed_cycles_t table{};
  for (int op = 0; op < 256; op++) table.t[op] = z80_ed_cycles_of(op);
  return table;
}
inline constexpr z80_ed_cycles_t z80_ed_cycles = z80_make_ed_cycles();

// The ED instructions of 0x40-0x7F, by the low three bits of op.
template <class Bus>
Z80_INLINE void z80_execute_ed_x1(z80_core &c, unsigned op) {
  const int n = (op >> 3) & 7;
  switch (op & 7) {
    case 0: {  // IN r,(C); ED 70 only sets the flags
      c.wz = (c.bc + 1) & 0xFFFF;
      const unsigned v = Bus::in(c, (unsigned char)z80_high(c.bc), (unsigned char)z80_low(c.bc));
      c.t += (v >> 8) & 0xFF;
      const unsigned value = v & 0xFF;
      c.f = (c.f & FLAG_C) | z80_flags.sz53p[value];
      z80_flags_set(c);
      if (n != 6) z80_set8(c, n, value);
      return;
    }
    case 1:  // OUT (C),r; ED 71 writes 0
      c.wz = (c.bc + 1) & 0xFFFF;
      c.t += Bus::out(c, (unsigned char)z80_high(c.bc), (unsigned char)z80_low(c.bc),
                      (unsigned char)(n == 6 ? 0 : z80_get8(c, n)));
      return;
    case 2:
      if (n & 1) c.hl = z80_adc16(c, c.hl, z80_pair(c, n >> 1));
      else c.hl = z80_sbc16(c, c.hl, z80_pair(c, n >> 1));
      return;
    case 3: {
      const unsigned address = z80_fetch16<Bus>(c);
      if (n & 1) z80_set_pair(c, n >> 1, z80_read16<Bus>(c, address));
      else z80_write16<Bus>(c, address, z80_pair(c, n >> 1));
      c.wz = (address + 1) & 0xFFFF;
      return;
    }
    case 4: {  // NEG and its mirrors
      const unsigned v = c.a;
      c.a = 0;
      c.a = z80_sub_flags(c, v, 0);
      return;
    }
    case 5:  // RETN, RETI and their mirrors all restore IFF1
      iff1 = iff2;
      c.pc = c.wz = z80_pop<Bus>(c);
      return;
    case 6:
      // 46/66 IM 0, 4E/6E the undocumented IM 0/1, 56/76 IM 1, 5E/7E IM 2
      im = (unsigned char)(n & 3);
      return;
    default:
      switch (op) {
        case 0x47: i = (unsigned char)c.a; break;
        case 0x4F: r = (unsigned char)c.a; c.r = c.a; break;
        case 0x57:
          c.a = i;
          c.f = (c.f & FLAG_C) | z80_flags.sz53[c.a] | (iff2 ? FLAG_P : 0);
          z80_flags_set(c);
          break;
        case 0x5F:
          r = (unsigned char)((r & 0x80) | (c.r & 0x7F));
          c.a = r;
          c.f = (c.f & FLAG_C) | z80_flags.sz53[c.a] | (iff2 ? FLAG_P : 0);
          z80_flags_set(c);
          break;
        case 0x67: {  // RRD
          const unsigned v = Bus::read(c, (unsigned short)c.hl);
          Bus::write(c, (unsigned short)c.hl, (unsigned char)((c.a << 4) | (v >> 4)));
          c.a = (c.a & 0xF0) | (v & 0x0F);
          c.f = (c.f & FLAG_C) | z80_flags.sz53p[c.a];
          c.wz = (c.hl + 1) & 0xFFFF;
          z80_flags_set(c);
          break;
        }
        case 0x6F: {  // RLD
          const unsigned v = Bus::read(c, (unsigned short)c.hl);
          Bus::write(c, (unsigned short)c.hl, (unsigned char)((v << 4) | (c.a & 0x0F)));
          c.a = (c.a & 0xF0) | (v >> 4);
          c.f = (c.f & FLAG_C) | z80_flags.sz53p[c.a];
          c.wz = (c.hl + 1) & 0xFFFF;
          z80_flags_set(c);
          break;
        }
        default: break;  // ED 77 and ED 7F do nothing
      }
      return;
  }
}

// After the ED byte. The index prefixes do not affect it.
template <class Bus>
Z80_INLINE void z80_execute_ed(z80_core &c) {
  const unsigned op = z80_fetch_second_opcode<Bus>(c);
  c.t += z80_ed_cycles.t[op];
  if ((op & 0xC0) == 0x40) {
    z80_execute_ed_x1<Bus>(c, op);
    return;
  }
  switch (op) {
    case 0xA0: z80_block_load<Bus>(c, 1); break;
    case 0xA8: z80_block_load<Bus>(c, -1); break;
    case 0xB0: if (z80_block_load<Bus>(c, 1)) z80_repeat_step(c); break;
    case 0xB8: if (z80_block_load<Bus>(c, -1)) z80_repeat_step(c); break;
    case 0xA1: z80_block_compare<Bus>(c, 1); break;
    case 0xA9: z80_block_compare<Bus>(c, -1); break;
    case 0xB1: if (z80_block_compare<Bus>(c, 1)) z80_repeat_step(c); break;
    case 0xB9: if (z80_block_compare<Bus>(c, -1)) z80_repeat_step(c); break;
    case 0xA2: z80_block_in<Bus>(c, 1); break;
    case 0xAA: z80_block_in<Bus>(c, -1); break;
    case 0xB2: { const unsigned v = z80_block_in<Bus>(c, 1); if (z80_high(c.bc)) z80_repeat_io_step(c, v); break; }
    case 0xBA: { const unsigned v = z80_block_in<Bus>(c, -1); if (z80_high(c.bc)) z80_repeat_io_step(c, v); break; }
    case 0xA3: z80_block_out<Bus>(c, 1); break;
    case 0xAB: z80_block_out<Bus>(c, -1); break;
    case 0xB3: { const unsigned v = z80_block_out<Bus>(c, 1); if (z80_high(c.bc)) z80_repeat_io_step(c, v); break; }
    case 0xBB: { const unsigned v = z80_block_out<Bus>(c, -1); if (z80_high(c.bc)) z80_repeat_io_step(c, v); break; }
    case 0xFC: case 0xFD: case 0xFE: Bus::trap(c, (unsigned char)op); break;
    default: break;  // not an instruction: 8 T-states and nothing else
  }
}

// ---- the main group -------------------------------------------------------------

// One instruction of the main group, its opcode fetched and counted.
template <class Bus>
Z80_INLINE z80_end_t z80_execute_main(z80_core &c, unsigned op) {
#define Z80_OPCODE(hex) case 0x##hex:
#define Z80_DONE break;
#define Z80_DONE_HALT return Z80_END_HALT;
#define Z80_DONE_DD return Z80_END_DD;
#define Z80_DONE_FD return Z80_END_FD;
#define Z80_DONE_UNSAMPLED return Z80_END_UNSAMPLED;
  switch (op) {
#include "machine/z80_main.inc"
  }
#undef Z80_OPCODE
#undef Z80_DONE
#undef Z80_DONE_HALT
#undef Z80_DONE_DD
#undef Z80_DONE_FD
#undef Z80_DONE_UNSAMPLED
  return Z80_END;
}

// Every opcode 00 to FF, for the tables of a threaded loop.
#define Z80_EVERY_OPCODE(X)                                                                             \
  X(00) X(01) X(02) X(03) X(04) X(05) X(06) X(07) X(08) X(09) X(0A) X(0B) X(0C) X(0D) X(0E) X(0F) \
  X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18) X(19) X(1A) X(1B) X(1C) X(1D) X(1E) X(1F) \
  X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(2A) X(2B) X(2C) X(2D) X(2E) X(2F) \
  X(30) X(31) X(32) X(33) X(34) X(35) X(36) X(37) X(38) X(39) X(3A) X(3B) X(3C) X(3D) X(3E) X(3F) \
  X(40) X(41) X(42) X(43) X(44) X(45) X(46) X(47) X(48) X(49) X(4A) X(4B) X(4C) X(4D) X(4E) X(4F) \
  X(50) X(51) X(52) X(53) X(54) X(55) X(56) X(57) X(58) X(59) X(5A) X(5B) X(5C) X(5D) X(5E) X(5F) \
  X(60) X(61) X(62) X(63) X(64) X(65) X(66) X(67) X(68) X(69) X(6A) X(6B) X(6C) X(6D) X(6E) X(6F) \
  X(70) X(71) X(72) X(73) X(74) X(75) X(76) X(77) X(78) X(79) X(7A) X(7B) X(7C) X(7D) X(7E) X(7F) \
  X(80) X(81) X(82) X(83) X(84) X(85) X(86) X(87) X(88) X(89) X(8A) X(8B) X(8C) X(8D) X(8E) X(8F) \
  X(90) X(91) X(92) X(93) X(94) X(95) X(96) X(97) X(98) X(99) X(9A) X(9B) X(9C) X(9D) X(9E) X(9F) \
  X(A0) X(A1) X(A2) X(A3) X(A4) X(A5) X(A6) X(A7) X(A8) X(A9) X(AA) X(AB) X(AC) X(AD) X(AE) X(AF) \
  X(B0) X(B1) X(B2) X(B3) X(B4) X(B5) X(B6) X(B7) X(B8) X(B9) X(BA) X(BB) X(BC) X(BD) X(BE) X(BF) \
  X(C0) X(C1) X(C2) X(C3) X(C4) X(C5) X(C6) X(C7) X(C8) X(C9) X(CA) X(CB) X(CC) X(CD) X(CE) X(CF) \
  X(D0) X(D1) X(D2) X(D3) X(D4) X(D5) X(D6) X(D7) X(D8) X(D9) X(DA) X(DB) X(DC) X(DD) X(DE) X(DF) \
  X(E0) X(E1) X(E2) X(E3) X(E4) X(E5) X(E6) X(E7) X(E8) X(E9) X(EA) X(EB) X(EC) X(ED) X(EE) X(EF) \
  X(F0) X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(FA) X(FB) X(FC) X(FD) X(FE) X(FF)

// ---- the index group --------------------------------------------------------------

// The index register of the prefix: IX after DD, IY after FD.
template <z80_end_t PREFIX>
Z80_INLINE unsigned &z80_index_of(z80_core &c) {
  return PREFIX == Z80_END_DD ? c.ix : c.iy;
}

// (IX+d): the address, which MEMPTR takes.
template <class Bus>
Z80_INLINE unsigned z80_displaced(z80_core &c, unsigned xy) {
  c.wz = (xy + (signed char)z80_fetch<Bus>(c)) & 0xFFFF;
  return c.wz;
}

// Register n with H and L replaced by the halves of xy.
Z80_INLINE unsigned z80_get_half(const z80_core &c, int n, unsigned xy) {
  switch (n) {
    case 4: return z80_high(xy);
    case 5: return z80_low(xy);
    default: return z80_get8(c, n);
  }
}

Z80_INLINE void z80_set_half(z80_core &c, int n, unsigned &xy, unsigned v) {
  switch (n) {
    case 4: z80_set_high(xy, v); break;
    case 5: z80_set_low(xy, v); break;
    default: z80_set8(c, n, v); break;
  }
}

// One instruction after a DD (PREFIX Z80_END_DD) or FD prefix, its opcode
// fetched and counted: HL becomes IX or IY, (HL) becomes (IX+d) or (IY+d),
// and H and L alone become the halves of the index register. The prefix
// took 4 T-states; for an opcode the prefix does not change, nothing is
// done and Z80_END_UNCHANGED returned.
template <class Bus, z80_end_t PREFIX>
Z80_INLINE z80_end_t z80_execute_index(z80_core &c, unsigned op) {
  unsigned &xy = z80_index_of<PREFIX>(c);
  if (op >= 0x40 && op < 0xC0 && op != 0x76) {
    const int src = op & 7, dst = (op >> 3) & 7;
    const bool is_load = op < 0x80;
    if (src == 6) {  // LD r,(IX+d) (the real H and L), ALU A,(IX+d)
      c.t += 15;
      const unsigned v = Bus::read(c, (unsigned short)z80_displaced<Bus>(c, xy));
      if (is_load) z80_set8(c, dst, v);
      else z80_alu(c, dst, v);
      return Z80_END;
    }
    if (is_load && dst == 6) {  // LD (IX+d),r with the real H and L
      c.t += 15;
      Bus::write(c, (unsigned short)z80_displaced<Bus>(c, xy), (unsigned char)z80_get8(c, src));
      return Z80_END;
    }
    if (src == 4 || src == 5 || (is_load && (dst == 4 || dst == 5))) {
      c.t += 4;
      if (is_load) z80_set_half(c, dst, xy, z80_get_half(c, src, xy));
      else z80_alu(c, dst, z80_get_half(c, src, xy));
      return Z80_END;
    }
    return Z80_END_UNCHANGED;
  }
  switch (op) {
    case 0x09: c.t += 11; xy = z80_add16(c, xy, c.bc); break;
    case 0x19: c.t += 11; xy = z80_add16(c, xy, c.de); break;
    case 0x29: c.t += 11; xy = z80_add16(c, xy, xy); break;
    case 0x39: c.t += 11; xy = z80_add16(c, xy, c.sp); break;
    case 0x21: c.t += 10; xy = z80_fetch16<Bus>(c); break;
    case 0x22: c.t += 16; c.wz = z80_fetch16<Bus>(c); z80_write16<Bus>(c, c.wz, xy); c.wz = (c.wz + 1) & 0xFFFF; break;
    case 0x23: c.t += 6; xy = (xy + 1) & 0xFFFF; break;
    case 0x24: c.t += 4; z80_set_high(xy, z80_inc8(c, z80_high(xy))); break;
    case 0x25: c.t += 4; z80_set_high(xy, z80_dec8(c, z80_high(xy))); break;
    case 0x26: c.t += 7; z80_set_high(xy, z80_fetch<Bus>(c)); break;
    case 0x2A: c.t += 16; c.wz = z80_fetch16<Bus>(c); xy = z80_read16<Bus>(c, c.wz); c.wz = (c.wz + 1) & 0xFFFF; break;
    case 0x2B: c.t += 6; xy = (xy - 1) & 0xFFFF; break;
    case 0x2C: c.t += 4; z80_set_low(xy, z80_inc8(c, z80_low(xy))); break;
    case 0x2D: c.t += 4; z80_set_low(xy, z80_dec8(c, z80_low(xy))); break;
    case 0x2E: c.t += 7; z80_set_low(xy, z80_fetch<Bus>(c)); break;
    case 0x34: {
      c.t += 19;
      const unsigned short at = (unsigned short)z80_displaced<Bus>(c, xy);
      Bus::write(c, at, (unsigned char)z80_inc8(c, Bus::read(c, at)));
      break;
    }
    case 0x35: {
      c.t += 19;
      const unsigned short at = (unsigned short)z80_displaced<Bus>(c, xy);
      Bus::write(c, at, (unsigned char)z80_dec8(c, Bus::read(c, at)));
      break;
    }
    case 0x36: {
      c.t += 15;
      const unsigned short at = (unsigned short)z80_displaced<Bus>(c, xy);
      Bus::write(c, at, (unsigned char)z80_fetch<Bus>(c));
      break;
    }
    case 0xCB: z80_execute_index_cb<Bus>(c, xy); break;
    case 0xE1: c.t += 10; xy = z80_pop<Bus>(c); break;
    case 0xE3:
      c.t += 19;
      c.wz = z80_read16<Bus>(c, c.sp);
      z80_write16<Bus>(c, c.sp, xy);
      xy = c.wz;
      break;
    case 0xE5: c.t += 11; z80_push<Bus>(c, xy); break;
    case 0xE9: c.t += 4; c.pc = xy; break;
    case 0xF9: c.t += 6; c.sp = xy; break;
    default: return Z80_END_UNCHANGED;
  }
  return Z80_END;
}

// One instruction at the start of a pass, its opcode fetched and counted,
// with the prefix pfx (0 none, 1 DD, 2 FD) in force.
template <class Bus>
Z80_INLINE z80_end_t z80_execute(z80_core &c, unsigned pfx, unsigned op) {
  if (pfx) {
    const z80_end_t end = pfx == 1 ? z80_execute_index<Bus, Z80_END_DD>(c, op) : z80_execute_index<Bus, Z80_END_FD>(c, op);
    if (end != Z80_END_UNCHANGED) return end;
  }
  return z80_execute_main<Bus>(c, op);
}
