// The ED group: 16-bit arithmetic and loads, port I/O through (C), the
// interrupt controls, the refresh and vector registers, RLD/RRD, the block
// instructions, and the traps (LOAD, SAVE and the ZXpand overlay's entry
// points). The index prefixes do not affect it.
#include "machine/z80_ops.h"
#include "machine/zxpand.h"

// T-states of the ED group with the ED byte; a repeating block step adds 5.
// Opcodes that are no instruction take 8.
static constexpr unsigned char ed_cycles_row(int opcode) {
  if (opcode >= 0x40 && opcode < 0x80) {
    switch (opcode & 7) {
      case 0: case 1: return 12;
      case 2: return 15;
      case 3: return 20;
      case 5: return 14;
      case 7: return opcode < 0x60 ? 9 : (opcode < 0x70 ? 18 : 8);
      default: return 8;
    }
  }
  if (opcode >= 0xA0 && opcode < 0xC0 && (opcode & 7) < 4) return 16;
  return 8;
}

struct ed_cycles_t {
  unsigned char t[256];
};
static constexpr ed_cycles_t make_ed_cycles() {
  ed_cycles_t c{};
  for (int k = 0; k < 256; k++) c.t[k] = ed_cycles_row(k);
  return c;
}
static constexpr ed_cycles_t ed_cycles = make_ed_cycles();

// Registers of IN r,(C) and OUT (C),r by bits 3-5; 6 is the flags-only
// read and the write of 0.
static unsigned char *const ed_registers[8] = {&b, &c, &d, &e, &h, &l, nullptr, &a};

static inline unsigned short pair_get(int n) {
  switch (n) {
    case 0: return z80_bc();
    case 1: return z80_de();
    case 2: return z80_hl();
    default: return sp;
  }
}

static inline void pair_set(int n, unsigned short v) {
  switch (n) {
    case 0: z80_set_bc(v); break;
    case 1: z80_set_de(v); break;
    case 2: z80_set_hl(v); break;
    default: sp = v; break;
  }
}

// The step of a repeating block instruction: pc moves back onto the ED
// byte so the instruction runs again, MEMPTR takes its address + 1, and
// bits 5 and 3 of the flags come from the high byte of that address.
static inline void repeat_step() {
  pc = (unsigned short)(pc - 2);
  tstates += 5;
  wz = (unsigned short)(pc + 1);
  f = (unsigned char)((f & ~(FLAG_5 | FLAG_3)) | ((pc >> 8) & (FLAG_5 | FLAG_3)));
  z80_flags_set();
}

// Bits 5 and 3 of LDI and CPI: bits 1 and 3 of n.
static inline unsigned char block_hidden(unsigned char n) {
  return (unsigned char)((n & FLAG_3) | ((n << 4) & FLAG_5));
}

// LDI / LDD (step +1 / -1); returns BC after the decrement. Bits 5 and 3
// come from A plus the byte transferred.
static inline unsigned block_load(int step) {
  unsigned short hl = z80_hl(), de = z80_de();
  unsigned char v = z80_read(hl);
  z80_store(de, v);
  z80_set_hl(hl + step);
  z80_set_de(de + step);
  unsigned bc = (z80_bc() - 1) & 0xFFFF;
  z80_set_bc(bc);
  f = (unsigned char)((f & (FLAG_S | FLAG_Z | FLAG_C)) | block_hidden((unsigned char)(a + v)) | (bc ? FLAG_P : 0));
  z80_flags_set();
  return bc;
}

// CPI / CPD; returns true when the search goes on (BC not 0, no match).
// Bits 5 and 3 come from A minus (HL) minus the half borrow.
static inline bool block_compare(int step) {
  unsigned short hl = z80_hl();
  unsigned char v = z80_read(hl);
  unsigned char res = (unsigned char)(a - v);
  unsigned char half = (unsigned char)((a ^ v ^ res) & FLAG_H);
  z80_set_hl(hl + step);
  unsigned bc = (z80_bc() - 1) & 0xFFFF;
  z80_set_bc(bc);
  wz = (unsigned short)(wz + step);
  f = (unsigned char)((f & FLAG_C) | FLAG_N | (z80_flags.sz53[res] & (FLAG_S | FLAG_Z)) | half |
                      block_hidden((unsigned char)(res - (half ? 1 : 0))) | (bc ? FLAG_P : 0));
  z80_flags_set();
  return bc && res;
}

// The flags of INI, IND, OUTI and OUTD from the byte moved and k, the sum
// of that byte and C stepped (INI, IND) or the new L (OUTI, OUTD): S, Z, 5
// and 3 from the decremented B, N from bit 7 of the byte, H and C from the
// carry out of k, P/V the parity of k's low three bits xor B.
static inline void block_io_flags(unsigned char v, unsigned k) {
  f = (unsigned char)(z80_flags.sz53[b] | ((v >> 6) & FLAG_N) | (k > 0xFF ? FLAG_H | FLAG_C : 0) |
                      z80_flags.parity[(k & 7) ^ b]);
  z80_flags_set();
}

// A repeating step of INIR, INDR, OTIR and OTDR: besides the step's own
// bits 5 and 3, P/V and H take what the chip's next B adjustment leaves.
static inline void repeat_io_step(unsigned char v) {
  repeat_step();
  if (f & FLAG_C) {
    f &= (unsigned char)~FLAG_H;
    if (v & 0x80) {
      f ^= (unsigned char)(z80_flags.parity[(b - 1) & 7] ^ FLAG_P);
      if ((b & 0x0F) == 0x00) f |= FLAG_H;
    } else {
      f ^= (unsigned char)(z80_flags.parity[(b + 1) & 7] ^ FLAG_P);
      if ((b & 0x0F) == 0x0F) f |= FLAG_H;
    }
  } else {
    f ^= (unsigned char)(z80_flags.parity[b & 7] ^ FLAG_P);
  }
  z80_flags_set();
}

// INI / IND; the port's high byte is B before the decrement. Returns the
// byte read.
static inline unsigned char block_in(int step) {
  wz = (unsigned short)(z80_bc() + step);
  unsigned v = (unsigned)z80_port_in(b, c);
  tstates += (v >> 8) & 0xFF;
  unsigned char value = (unsigned char)v;
  unsigned short hl = z80_hl();
  z80_store(hl, value);
  z80_set_hl(hl + step);
  b--;
  block_io_flags(value, value + ((c + step) & 0xFF));
  return value;
}

// OUTI / OUTD; B is decremented first, so the port's high byte is the new
// B. Returns the byte written.
static inline unsigned char block_out(int step) {
  unsigned short hl = z80_hl();
  unsigned char value = z80_read(hl);
  b--;
  tstates += (unsigned)z80_port_out(b, c, value);
  z80_set_hl(hl + step);
  wz = (unsigned short)(z80_bc() + step);
  block_io_flags(value, value + l);
  return value;
}

static void trap_load() {
  unsigned short hl = z80_hl();
  int method = (zx80 || hl >= 0x8000) ? LOAD_VIA_ROM_UNNAMED : LOAD_VIA_ROM_NAMED;
  if (!zxpand_rom_load(hl)) z80_load_trap(hl, method);
  z80_clock_sync();
  framewait = 1;
}

static void trap_save() {
  if (!zxpand_rom_save(z80_hl())) z80_save_trap(z80_hl(), zx80 ? SAVE_VIA_ROM_ZX80 : SAVE_VIA_ROM_NAMED);
  z80_clock_sync();
  framewait = 1;
}

void z80_execute_ed(void) {
  // The byte after ED is an opcode fetch of its own, as the chip makes it.
  unsigned char opcode = z80_read_opcode(pc++);
  tstates += ed_cycles.t[opcode];
  if (opcode >= 0x40 && opcode < 0x80) {
    int n = (opcode >> 3) & 7;
    switch (opcode & 7) {
      case 0: {
        wz = (unsigned short)(z80_bc() + 1);
        unsigned v = (unsigned)z80_port_in(b, c);
        tstates += (v >> 8) & 0xFF;
        unsigned char value = (unsigned char)v;
        f = (unsigned char)((f & FLAG_C) | z80_flags.sz53p[value]);
        z80_flags_set();
        if (n != 6) *ed_registers[n] = value;
        return;
      }
      case 1:
        wz = (unsigned short)(z80_bc() + 1);
        tstates += (unsigned)z80_port_out(b, c, n == 6 ? 0 : *ed_registers[n]);
        return;
      case 2:
        if (n & 1)
          z80_set_hl(z80_adc16(z80_hl(), pair_get(n >> 1)));
        else
          z80_set_hl(z80_sbc16(z80_hl(), pair_get(n >> 1)));
        return;
      case 3: {
        unsigned short address = z80_fetch16();
        if (n & 1)
          pair_set(n >> 1, z80_read16(address));
        else
          z80_store16(address, pair_get(n >> 1));
        wz = (unsigned short)(address + 1);
        return;
      }
      case 4: {
        unsigned char v = a;
        a = 0;
        a = z80_sub_flags(v, 0);
        return;
      }
      case 5:  // RETN, RETI and their mirrors all restore IFF1
        iff1 = iff2;
        pc = wz = z80_pop();
        return;
      case 6:
        // 46/66 IM 0, 4E/6E the undocumented IM 0/1, 56/76 IM 1, 5E/7E IM 2
        im = (unsigned char)(n & 3);
        return;
      default:
        switch (opcode) {
          case 0x47: i = a; break;
          case 0x4F: r = radjust = a; break;
          case 0x57:
            a = i;
            f = (unsigned char)((f & FLAG_C) | z80_flags.sz53[a] | (iff2 ? FLAG_P : 0));
            z80_flags_set();
            break;
          case 0x5F:
            a = r = (unsigned char)((r & 0x80) | (radjust & 0x7F));
            f = (unsigned char)((f & FLAG_C) | z80_flags.sz53[a] | (iff2 ? FLAG_P : 0));
            z80_flags_set();
            break;
          case 0x67: {
            unsigned short hl = z80_hl();
            unsigned char v = z80_read(hl);
            z80_store(hl, (unsigned char)((a << 4) | (v >> 4)));
            a = (unsigned char)((a & 0xF0) | (v & 0x0F));
            f = (unsigned char)((f & FLAG_C) | z80_flags.sz53p[a]);
            wz = (unsigned short)(hl + 1);
            z80_flags_set();
            break;
          }
          case 0x6F: {
            unsigned short hl = z80_hl();
            unsigned char v = z80_read(hl);
            z80_store(hl, (unsigned char)((v << 4) | (a & 0x0F)));
            a = (unsigned char)((a & 0xF0) | (v >> 4));
            f = (unsigned char)((f & FLAG_C) | z80_flags.sz53p[a]);
            wz = (unsigned short)(hl + 1);
            z80_flags_set();
            break;
          }
          default: break;  // ED 77 and ED 7F do nothing
        }
        return;
    }
  }
  switch (opcode) {
    case 0xA0: block_load(1); break;
    case 0xA8: block_load(-1); break;
    case 0xB0: if (block_load(1)) repeat_step(); break;
    case 0xB8: if (block_load(-1)) repeat_step(); break;
    case 0xA1: block_compare(1); break;
    case 0xA9: block_compare(-1); break;
    case 0xB1: if (block_compare(1)) repeat_step(); break;
    case 0xB9: if (block_compare(-1)) repeat_step(); break;
    case 0xA2: block_in(1); break;
    case 0xAA: block_in(-1); break;
    case 0xB2: { unsigned char v = block_in(1); if (b) repeat_io_step(v); break; }
    case 0xBA: { unsigned char v = block_in(-1); if (b) repeat_io_step(v); break; }
    case 0xA3: block_out(1); break;
    case 0xAB: block_out(-1); break;
    case 0xB3: { unsigned char v = block_out(1); if (b) repeat_io_step(v); break; }
    case 0xBB: { unsigned char v = block_out(-1); if (b) repeat_io_step(v); break; }
    case 0xFC: trap_load(); break;
    case 0xFD: trap_save(); break;
    case 0xFE: zxpand_trap(static_cast<unsigned short>(pc - 2)); z80_clock_sync(); break;
    default: break;  // not an instruction: 8 T-states and nothing else
  }
}
