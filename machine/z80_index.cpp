// The instructions that a DD or FD prefix changes: HL becomes IX or IY,
// (HL) becomes (IX+d) or (IY+d), and H and L alone become the halves of the
// index register. The prefix pass itself took 4 T-states.
#include "machine/z80_ops.h"

// T-states after the prefix; 0 marks an opcode the prefix leaves unchanged.
struct index_cycles_t {
  unsigned char t[256];
};

static constexpr bool names_h_or_l(int reg) { return reg == 4 || reg == 5; }

// Entries left at the zero from c{} mean "not changed by the prefix", so an opcode added to the
// switch in z80_execute_index also needs a nonzero time here or it is never reached.
static constexpr index_cycles_t make_index_cycles() {
  index_cycles_t c{};
  for (int op = 0x40; op < 0xC0; op++) {
    // 76 is HALT, not a load from (HL) to (HL); its entry stays 0.
    if (op == 0x76) continue;
    int src = op & 7, dst = (op >> 3) & 7;
    bool is_load = op < 0x80;
    // Memory forms are tested first because they may also name H or L: 66 has src 6 and dst 4 and
    // must take 15, not 4.
    if (src == 6 || (is_load && dst == 6))
      c.t[op] = 15;
    else if (names_h_or_l(src) || (is_load && names_h_or_l(dst)))
      c.t[op] = 4;
  }
  const unsigned char list[][2] = {
      {0x09, 11}, {0x19, 11}, {0x29, 11}, {0x39, 11}, {0x21, 10}, {0x22, 16}, {0x23, 6},
      {0x24, 4},  {0x25, 4},  {0x26, 7},  {0x2A, 16}, {0x2B, 6},  {0x2C, 4},  {0x2D, 4},
      {0x2E, 7},  {0x34, 19}, {0x35, 19}, {0x36, 15}, {0xE1, 10}, {0xE3, 19}, {0xE5, 11},
      {0xE9, 4},  {0xF9, 6},
  };
  for (const auto &entry : list) c.t[entry[0]] = entry[1];
  return c;
}
static constexpr index_cycles_t index_cycles = make_index_cycles();

// Register by the low three bits with H and L replaced by the halves of xy.
static inline unsigned char get_half(int reg, unsigned short xy) {
  // Code 6 would fall through to A, so callers deal with memory operands before coming here.
  switch (reg) {
    case 0: return b;
    case 1: return c;
    case 2: return d;
    case 3: return e;
    case 4: return (unsigned char)(xy >> 8);
    case 5: return (unsigned char)xy;
    default: return a;
  }
}

static inline void set_half(int reg, unsigned short &xy, unsigned char v) {
  switch (reg) {
    case 0: b = v; break;
    case 1: c = v; break;
    case 2: d = v; break;
    case 3: e = v; break;
    // Replaces the high byte only: xy 1234 with v AB becomes AB34.
    case 4: xy = (unsigned short)((xy & 0x00FF) | (v << 8)); break;
    case 5: xy = (unsigned short)((xy & 0xFF00) | v); break;
    default: a = v; break;
  }
}

// Real registers by the low three bits (the forms with (IX+d)).
static unsigned char *const plain_registers[8] = {&b, &c, &d, &e, &h, &l, nullptr, &a};

// (IX+d): the address, which MEMPTR takes.
static inline unsigned short displaced(unsigned short xy) {
  wz = (unsigned short)(xy + (signed char)z80_fetch());
  return wz;
}

int z80_execute_index(unsigned char opcode) {
  if (opcode == 0xCB) {
    z80_execute_index_cb();
    return 1;
  }
  unsigned cycles = index_cycles.t[opcode];
  if (!cycles) return 0;
  tstates += cycles;
  unsigned short &xy = z80_index_reg();

  if (opcode >= 0x40 && opcode < 0x80) {
    int src = opcode & 7, dst = (opcode >> 3) & 7;
    if (src == 6)
      *plain_registers[dst] = z80_read(displaced(xy));
    else if (dst == 6)
      z80_store(displaced(xy), *plain_registers[src]);
    else
      set_half(dst, xy, get_half(src, xy));
    return 1;
  }
  if (opcode >= 0x80 && opcode < 0xC0) {
    int src = opcode & 7;
    unsigned char v = src == 6 ? z80_read(displaced(xy)) : get_half(src, xy);
    z80_alu((opcode >> 3) & 7, v);
    return 1;
  }

  switch (opcode) {
    case 0x09: xy = z80_add16(xy, z80_bc()); break;
    case 0x19: xy = z80_add16(xy, z80_de()); break;
    case 0x29: xy = z80_add16(xy, xy); break;
    case 0x39: xy = z80_add16(xy, sp); break;
    case 0x21: xy = z80_fetch16(); break;
    case 0x22: wz = z80_fetch16(); z80_store16(wz, xy); wz++; break;
    case 0x23: xy++; break;
    case 0x24: set_half(4, xy, z80_inc8(get_half(4, xy))); break;
    case 0x25: set_half(4, xy, z80_dec8(get_half(4, xy))); break;
    case 0x26: set_half(4, xy, z80_fetch()); break;
    case 0x2A: wz = z80_fetch16(); xy = z80_read16(wz); wz++; break;
    case 0x2B: xy--; break;
    case 0x2C: set_half(5, xy, z80_inc8(get_half(5, xy))); break;
    case 0x2D: set_half(5, xy, z80_dec8(get_half(5, xy))); break;
    case 0x2E: set_half(5, xy, z80_fetch()); break;
    case 0x34: { unsigned short ad = displaced(xy); z80_store(ad, z80_inc8(z80_read(ad))); break; }
    case 0x35: { unsigned short ad = displaced(xy); z80_store(ad, z80_dec8(z80_read(ad))); break; }
    case 0x36: { unsigned short ad = displaced(xy); z80_store(ad, z80_fetch()); break; }
    case 0xE1: xy = z80_pop(); break;
    case 0xE3:
      wz = z80_read16(sp);
      z80_store16(sp, xy);
      xy = wz;
      break;
    case 0xE5: z80_push(xy); break;
    case 0xE9: pc = xy; break;
    case 0xF9: sp = xy; break;
  }
  return 1;
}
