// The instruction loop: fetch, the main instruction group, the display
// fetches that draw the picture, the line and frame clock, and interrupt
// acceptance. The CB, ED and index groups live in z80_cb.cpp, z80_ed.cpp
// and z80_index.cpp.
#include <climits>
#include <cstring>

#include "machine/z80_ops.h"

unsigned char a, f, b, c, d, e, h, l;
unsigned char a1, f1, b1, c1, d1, e1, h1, l1;
unsigned short ix, iy, sp, pc;
unsigned char i, r, radjust;
unsigned char iff1, iff2, im;
unsigned char ixoriy, new_ixoriy, op, intsample;
unsigned short wz;
unsigned char halted;
unsigned int flags_set_at = FLAGS_SET_NONE;

unsigned char z80_q(void) { return flags_set_at == z80_flags_mark(radjust, pc) ? f : 0; }

// Q is F or 0: a Q equal to a non-zero F is the flags just set.
void z80_set_q(unsigned char q) { flags_set_at = (q != 0 && q == f) ? z80_flags_mark(radjust, pc) : FLAGS_SET_NONE; }

unsigned char partable[256];

unsigned int tstates;
int frames;
int tsmax = 65000;
unsigned int linestart, nextlinetime, lastvsyncpend;
int liney, ulacharline, vsy, vsynclen, vsync_toggle, vsync_lasttoggle;
int framewait;
int nmipend, intpend;

unsigned char scrnbmp_new[SCRNBMP_SIZE];
unsigned char scrnbmp[SCRNBMP_SIZE];
unsigned char scrnbmp_old[SCRNBMP_SIZE];

int (*z80_load_trap)(int, int) = sdl_load_file;
int (*z80_save_trap)(int, int) = sdl_save_file;
int (*z80_port_in)(int, int) = in;
int (*z80_port_out)(int, int, int) = out;

static const bool partable_ready = [] {
  std::memcpy(partable, z80_flags.parity, sizeof partable);
  return true;
}();

void z80_quicksilva_store(unsigned short address, unsigned char value) {
  if (address == 0x7FFE)
    sound_ay_write(ay_reg, value);
  else
    ay_reg = value & 0x0F;
}

void storefunc(unsigned short address, unsigned char value) {
  z80_store(address, value);
}

// T-states of the main group; conditional jumps, calls and returns are
// listed untaken and add the difference when taken. CB and ED count their
// own.
static constexpr unsigned char main_cycles[256] = {
    4, 10, 7, 6, 4, 4, 7, 4, 4, 11, 7, 6, 4, 4, 7, 4,       // 0x00
    8, 10, 7, 6, 4, 4, 7, 4, 12, 11, 7, 6, 4, 4, 7, 4,      // 0x10
    7, 10, 16, 6, 4, 4, 7, 4, 7, 11, 16, 6, 4, 4, 7, 4,     // 0x20
    7, 10, 13, 6, 11, 11, 10, 4, 7, 11, 13, 6, 4, 4, 7, 4,  // 0x30
    4, 4, 4, 4, 4, 4, 7, 4, 4, 4, 4, 4, 4, 4, 7, 4,         // 0x40
    4, 4, 4, 4, 4, 4, 7, 4, 4, 4, 4, 4, 4, 4, 7, 4,         // 0x50
    4, 4, 4, 4, 4, 4, 7, 4, 4, 4, 4, 4, 4, 4, 7, 4,         // 0x60
    7, 7, 7, 7, 7, 7, 4, 7, 4, 4, 4, 4, 4, 4, 7, 4,         // 0x70
    4, 4, 4, 4, 4, 4, 7, 4, 4, 4, 4, 4, 4, 4, 7, 4,         // 0x80
    4, 4, 4, 4, 4, 4, 7, 4, 4, 4, 4, 4, 4, 4, 7, 4,         // 0x90
    4, 4, 4, 4, 4, 4, 7, 4, 4, 4, 4, 4, 4, 4, 7, 4,         // 0xA0
    4, 4, 4, 4, 4, 4, 7, 4, 4, 4, 4, 4, 4, 4, 7, 4,         // 0xB0
    5, 10, 10, 10, 10, 11, 7, 11, 5, 10, 10, 0, 10, 10, 7, 11,  // 0xC0
    5, 10, 10, 11, 10, 11, 7, 11, 5, 4, 10, 11, 10, 4, 7, 11,   // 0xD0
    5, 10, 10, 19, 10, 11, 7, 11, 5, 4, 10, 4, 10, 0, 7, 11,    // 0xE0
    5, 10, 10, 4, 10, 11, 7, 11, 5, 6, 10, 4, 10, 4, 7, 11,     // 0xF0
};

// Condition of the conditional jumps, calls and returns, from bits 3-5.
Z80_INLINE bool condition(int cc) {
  switch (cc) {
    case 0: return !(f & FLAG_Z);
    case 1: return f & FLAG_Z;
    case 2: return !(f & FLAG_C);
    case 3: return f & FLAG_C;
    case 4: return !(f & FLAG_P);
    case 5: return f & FLAG_P;
    case 6: return !(f & FLAG_S);
    default: return f & FLAG_S;
  }
}

// Jumps, calls and returns leave their target in MEMPTR; JP and CALL load
// it from their operand whether or not the condition holds.
Z80_INLINE void jump_relative(bool taken) {
  signed char offset = (signed char)z80_fetch();
  if (taken) {
    pc = (unsigned short)(pc + offset);
    wz = pc;
    tstates += 5;
  }
}

Z80_INLINE void jump_absolute(bool taken) {
  wz = z80_fetch16();
  if (taken) pc = wz;
}

Z80_INLINE void call(bool taken) {
  wz = z80_fetch16();
  if (taken) {
    z80_push(pc);
    pc = wz;
    tstates += 7;
  }
}

Z80_INLINE void return_if(bool taken) {
  if (taken) {
    pc = wz = z80_pop();
    tstates += 6;
  }
}

// DAA: 0x06 corrects the low digit after a half carry or when it is above
// 9, 0x60 the high one after a carry or when A is above 0x99; it is added
// after an addition and subtracted after a subtraction. C is set when 0x60
// was used; H is the carry out of the low digit.
Z80_INLINE void daa() {
  const unsigned low = a & 0x0F;
  unsigned k = ((f & FLAG_H) || low > 9) ? 0x06 : 0;
  unsigned char carry = 0;
  if ((f & FLAG_C) || a > 0x99) {
    k |= 0x60;
    carry = FLAG_C;
  }
  unsigned char half, result;
  if (f & FLAG_N) {
    result = (unsigned char)(a - k);
    half = ((f & FLAG_H) && low < 6) ? FLAG_H : 0;
  } else {
    result = (unsigned char)(a + k);
    half = low > 9 ? FLAG_H : 0;
  }
  f = (unsigned char)(z80_flags.sz53p[result] | half | (f & FLAG_N) | carry);
  a = result;
  z80_flags_set();
}

// SCF and CCF: bits 5 and 3 are those of A, or-ed with those of F unless
// the instruction before set the flags (Q = F), when they are A's alone.
// That instruction ended where this one's opcode fetch began.
Z80_INLINE unsigned char scf_ccf_hidden() {
  const unsigned char q =
      flags_set_at == z80_flags_mark((unsigned char)(radjust - 1), (unsigned short)(pc - 1)) ? f : 0;
  return (unsigned char)(((q ^ f) | a) & (FLAG_5 | FLAG_3));
}

// LD (rr),A and LD (nn),A: MEMPTR is A and the low byte of the address + 1.
Z80_INLINE void store_a(unsigned short address) {
  z80_store(address, a);
  wz = (unsigned short)((a << 8) | ((address + 1) & 0xFF));
}

// LD A,(rr) and LD A,(nn).
Z80_INLINE void load_a(unsigned short address) {
  a = z80_read(address);
  wz = (unsigned short)(address + 1);
}

Z80_INLINE void exchange(unsigned char &x, unsigned char &y) {
  unsigned char t = x;
  x = y;
  y = t;
}

// Rows of the 0x40-0x7F loads and the 0x80-0xBF arithmetic, source by the
// low three bits.
#define SOURCE_CASES(base, action)                           \
  case base + 0: action(b); break;                           \
  case base + 1: action(c); break;                           \
  case base + 2: action(d); break;                           \
  case base + 3: action(e); break;                           \
  case base + 4: action(h); break;                           \
  case base + 5: action(l); break;                           \
  case base + 6: action(z80_read(z80_hl())); break;          \
  case base + 7: action(a); break;

#define LOAD_B(v) b = v
#define LOAD_C(v) c = v
#define LOAD_D(v) d = v
#define LOAD_E(v) e = v
#define LOAD_H(v) h = v
#define LOAD_L(v) l = v
#define LOAD_A(v) a = v
#define ALU_ADD(v) z80_add(v, 0)
#define ALU_ADC(v) z80_add(v, f & FLAG_C)
#define ALU_SUB(v) a = z80_sub_flags(v, 0)
#define ALU_SBC(v) a = z80_sub_flags(v, f & FLAG_C)
#define ALU_AND(v) z80_and(v)
#define ALU_XOR(v) z80_xor(v)
#define ALU_OR(v) z80_or(v)
#define ALU_CP(v) z80_cp(v)

// One instruction of the main group, opcode already fetched.
Z80_INLINE void execute_main(unsigned char opcode) {
  tstates += main_cycles[opcode];
  switch (opcode) {
    case 0x00: break;
    case 0x01: z80_set_bc(z80_fetch16()); break;
    case 0x02: store_a(z80_bc()); break;
    case 0x03: z80_set_bc(z80_bc() + 1); break;
    case 0x04: b = z80_inc8(b); break;
    case 0x05: b = z80_dec8(b); break;
    case 0x06: b = z80_fetch(); break;
    case 0x07:
      a = (unsigned char)((a << 1) | (a >> 7));
      f = (unsigned char)((f & (FLAG_S | FLAG_Z | FLAG_P)) | (a & (FLAG_5 | FLAG_3 | FLAG_C)));
      z80_flags_set();
      break;
    case 0x08: exchange(a, a1); exchange(f, f1); break;
    case 0x09: z80_set_hl(z80_add16(z80_hl(), z80_bc())); break;
    case 0x0A: load_a(z80_bc()); break;
    case 0x0B: z80_set_bc(z80_bc() - 1); break;
    case 0x0C: c = z80_inc8(c); break;
    case 0x0D: c = z80_dec8(c); break;
    case 0x0E: c = z80_fetch(); break;
    case 0x0F: {
      unsigned char carry = a & 1;
      a = (unsigned char)((a >> 1) | (a << 7));
      f = (unsigned char)((f & (FLAG_S | FLAG_Z | FLAG_P)) | (a & (FLAG_5 | FLAG_3)) | carry);
      z80_flags_set();
      break;
    }
    case 0x10: b--; jump_relative(b != 0); break;
    case 0x11: z80_set_de(z80_fetch16()); break;
    case 0x12: store_a(z80_de()); break;
    case 0x13: z80_set_de(z80_de() + 1); break;
    case 0x14: d = z80_inc8(d); break;
    case 0x15: d = z80_dec8(d); break;
    case 0x16: d = z80_fetch(); break;
    case 0x17: {
      unsigned char carry = a >> 7;
      a = (unsigned char)((a << 1) | (f & FLAG_C));
      f = (unsigned char)((f & (FLAG_S | FLAG_Z | FLAG_P)) | (a & (FLAG_5 | FLAG_3)) | carry);
      z80_flags_set();
      break;
    }
    case 0x18: pc = wz = (unsigned short)(pc + (signed char)z80_read(pc) + 1); break;
    case 0x19: z80_set_hl(z80_add16(z80_hl(), z80_de())); break;
    case 0x1A: load_a(z80_de()); break;
    case 0x1B: z80_set_de(z80_de() - 1); break;
    case 0x1C: e = z80_inc8(e); break;
    case 0x1D: e = z80_dec8(e); break;
    case 0x1E: e = z80_fetch(); break;
    case 0x1F: {
      unsigned char carry = a & 1;
      a = (unsigned char)((a >> 1) | ((f & FLAG_C) << 7));
      f = (unsigned char)((f & (FLAG_S | FLAG_Z | FLAG_P)) | (a & (FLAG_5 | FLAG_3)) | carry);
      z80_flags_set();
      break;
    }
    case 0x20: jump_relative(!(f & FLAG_Z)); break;
    case 0x21: z80_set_hl(z80_fetch16()); break;
    case 0x22: wz = z80_fetch16(); z80_store16(wz, z80_hl()); wz++; break;
    case 0x23: z80_set_hl(z80_hl() + 1); break;
    case 0x24: h = z80_inc8(h); break;
    case 0x25: h = z80_dec8(h); break;
    case 0x26: h = z80_fetch(); break;
    case 0x27: daa(); break;
    case 0x28: jump_relative(f & FLAG_Z); break;
    case 0x29: z80_set_hl(z80_add16(z80_hl(), z80_hl())); break;
    case 0x2A: wz = z80_fetch16(); z80_set_hl(z80_read16(wz)); wz++; break;
    case 0x2B: z80_set_hl(z80_hl() - 1); break;
    case 0x2C: l = z80_inc8(l); break;
    case 0x2D: l = z80_dec8(l); break;
    case 0x2E: l = z80_fetch(); break;
    case 0x2F:
      a = (unsigned char)~a;
      f = (unsigned char)((f & (FLAG_S | FLAG_Z | FLAG_P | FLAG_C)) | (a & (FLAG_5 | FLAG_3)) |
                          FLAG_H | FLAG_N);
      z80_flags_set();
      break;
    case 0x30: jump_relative(!(f & FLAG_C)); break;
    case 0x31: sp = z80_fetch16(); break;
    case 0x32: store_a(z80_fetch16()); break;
    case 0x33: sp++; break;
    case 0x34: { unsigned short hl = z80_hl(); z80_store(hl, z80_inc8(z80_read(hl))); break; }
    case 0x35: { unsigned short hl = z80_hl(); z80_store(hl, z80_dec8(z80_read(hl))); break; }
    case 0x36: z80_store(z80_hl(), z80_fetch()); break;
    case 0x37:
      f = (unsigned char)((f & (FLAG_S | FLAG_Z | FLAG_P)) | scf_ccf_hidden() | FLAG_C);
      z80_flags_set();
      break;
    case 0x38: jump_relative(f & FLAG_C); break;
    case 0x39: z80_set_hl(z80_add16(z80_hl(), sp)); break;
    case 0x3A: load_a(z80_fetch16()); break;
    case 0x3B: sp--; break;
    case 0x3C: a = z80_inc8(a); break;
    case 0x3D: a = z80_dec8(a); break;
    case 0x3E: a = z80_fetch(); break;
    case 0x3F:
      f = (unsigned char)((f & (FLAG_S | FLAG_Z | FLAG_P)) | scf_ccf_hidden() |
                          ((f & FLAG_C) ? FLAG_H : FLAG_C));
      z80_flags_set();
      break;

    SOURCE_CASES(0x40, LOAD_B)
    SOURCE_CASES(0x48, LOAD_C)
    SOURCE_CASES(0x50, LOAD_D)
    SOURCE_CASES(0x58, LOAD_E)
    SOURCE_CASES(0x60, LOAD_H)
    SOURCE_CASES(0x68, LOAD_L)
    case 0x70: z80_store(z80_hl(), b); break;
    case 0x71: z80_store(z80_hl(), c); break;
    case 0x72: z80_store(z80_hl(), d); break;
    case 0x73: z80_store(z80_hl(), e); break;
    case 0x74: z80_store(z80_hl(), h); break;
    case 0x75: z80_store(z80_hl(), l); break;
    case 0x76: halted = 1; break;  // pc stays past it: the NOPs that follow fetch there
    case 0x77: z80_store(z80_hl(), a); break;
    SOURCE_CASES(0x78, LOAD_A)

    SOURCE_CASES(0x80, ALU_ADD)
    SOURCE_CASES(0x88, ALU_ADC)
    SOURCE_CASES(0x90, ALU_SUB)
    SOURCE_CASES(0x98, ALU_SBC)
    SOURCE_CASES(0xA0, ALU_AND)
    SOURCE_CASES(0xA8, ALU_XOR)
    SOURCE_CASES(0xB0, ALU_OR)
    SOURCE_CASES(0xB8, ALU_CP)

    case 0xC0: case 0xC8: case 0xD0: case 0xD8:
    case 0xE0: case 0xE8: case 0xF0: case 0xF8:
      return_if(condition((opcode >> 3) & 7));
      break;
    case 0xC1: z80_set_bc(z80_pop()); break;
    case 0xD1: z80_set_de(z80_pop()); break;
    case 0xE1: z80_set_hl(z80_pop()); break;
    case 0xF1: { unsigned short v = z80_pop(); a = (unsigned char)(v >> 8); f = (unsigned char)v; break; }
    case 0xC2: case 0xCA: case 0xD2: case 0xDA:
    case 0xE2: case 0xEA: case 0xF2: case 0xFA:
      jump_absolute(condition((opcode >> 3) & 7));
      break;
    case 0xC3: pc = wz = z80_read16(pc); break;
    case 0xC4: case 0xCC: case 0xD4: case 0xDC:
    case 0xE4: case 0xEC: case 0xF4: case 0xFC:
      call(condition((opcode >> 3) & 7));
      break;
    case 0xC5: z80_push(z80_bc()); break;
    case 0xD5: z80_push(z80_de()); break;
    case 0xE5: z80_push(z80_hl()); break;
    case 0xF5: z80_push((unsigned short)((a << 8) | f)); break;
    case 0xC6: z80_add(z80_fetch(), 0); break;
    case 0xCE: z80_add(z80_fetch(), f & FLAG_C); break;
    case 0xD6: a = z80_sub_flags(z80_fetch(), 0); break;
    case 0xDE: a = z80_sub_flags(z80_fetch(), f & FLAG_C); break;
    case 0xE6: z80_and(z80_fetch()); break;
    case 0xEE: z80_xor(z80_fetch()); break;
    case 0xF6: z80_or(z80_fetch()); break;
    case 0xFE: z80_cp(z80_fetch()); break;
    case 0xC7: case 0xCF: case 0xD7: case 0xDF:
    case 0xE7: case 0xEF: case 0xF7: case 0xFF:
      z80_push(pc);
      pc = wz = opcode & 0x38;
      break;
    case 0xC9: pc = wz = z80_pop(); break;
    case 0xCB: radjust++; z80_execute_cb(); break;
    case 0xCD: call(true); break;
    case 0xD3: {
      unsigned char port = z80_fetch();
      tstates += (unsigned)z80_port_out(a, port, a);
      wz = (unsigned short)((a << 8) | ((port + 1) & 0xFF));
      break;
    }
    case 0xD9:
      exchange(b, b1); exchange(c, c1); exchange(d, d1);
      exchange(e, e1); exchange(h, h1); exchange(l, l1);
      break;
    case 0xDB: {
      unsigned char port = z80_fetch();
      wz = (unsigned short)(((a << 8) | port) + 1);
      unsigned v = (unsigned)z80_port_in(a, port);
      a = (unsigned char)v;
      tstates += (v >> 8) & 0xFF;
      break;
    }
    case 0xDD: new_ixoriy = 1; intsample = 0; break;
    case 0xE3: {
      wz = z80_read16(sp);
      z80_store16(sp, z80_hl());
      z80_set_hl(wz);
      break;
    }
    case 0xE9: pc = z80_hl(); break;
    case 0xEB: exchange(d, h); exchange(e, l); break;
    case 0xED: radjust++; z80_execute_ed(); break;
    case 0xF3: iff1 = iff2 = 0; intsample = 0; break;
    case 0xF9: sp = z80_hl(); break;
    case 0xFB: iff1 = iff2 = 1; intsample = 0; break;
    case 0xFD: new_ixoriy = 2; intsample = 0; break;
  }
}

// One instruction, its opcode fetched and counted: the index group when a
// prefix is in force and the opcode is one it changes, else the main group.
Z80_INLINE void execute(unsigned char opcode) {
  if (ixoriy && z80_execute_index(opcode)) return;
  execute_main(opcode);
}

// Whether the byte fetched at address as an opcode is a display fetch: a
// code without bit 6 at 0x8000 and above (bit 6 set executes, HALT among
// them).
Z80_INLINE bool is_display_fetch(unsigned short address, unsigned char code) {
  return address >= 0x8000 && !(code & 0x40);
}

// Where a display fetch takes its eight pixels from. The source holds for a
// whole run of fetches (I and the character line stay as they are), so a
// quiet run chooses it once and draws with the one pattern rule it names.
enum display_source_t {
  // The character set: the pattern at ((I & 0xFE) << 8) + (code & 0x3F) * 8
  // + line, which stays inside the 1 KiB page I / 4; bit 7 of the code
  // inverts it.
  DISPLAY_CHARSET,
  // A 128-character set in RAM at 8-16 KiB, when bit 0 of I is set: bit 7
  // of the code picks the 512-byte half of the 1 KiB set at (I & 0xFC) << 8.
  // Bit 7 still inverts, so software stores the second half inverted.
  DISPLAY_CHR128,
  // True hi-res: with I at RAM (0x40 and above) the RAM sees the refresh
  // address, I in the high byte and R in the low (R's bit 7 as last
  // written, bits 0-6 counting, before this fetch increments them), and
  // that byte is the pixels as it stands.
  DISPLAY_WRX,
};

Z80_INLINE display_source_t display_source() {
  if (i >= 0x40 && sdl_emulator.wrx) return DISPLAY_WRX;
  if ((i & 0x01) && sdl_emulator.chr128 && mem_low_ram()) return DISPLAY_CHR128;
  return DISPLAY_CHARSET;
}

// The base every pattern of a run is read from: the 1 KiB page at I / 4,
// with the line (or for hi-res, the 256-byte block of I) added.
Z80_INLINE const unsigned char *display_base(display_source_t source) {
  const unsigned char *page = memptr[i >> 2];
  switch (source) {
    case DISPLAY_WRX: return page + ((i & 0x03) << 8);
    case DISPLAY_CHR128: return page + (ulacharline & 7);
    default: return page + (((i & 0x02) << 8) | (ulacharline & 7));
  }
}

// The refresh address's low byte for the counter value refresh.
Z80_INLINE unsigned char refresh_address(unsigned char refresh_high, unsigned char refresh) {
  return (unsigned char)(refresh_high | (refresh & 0x7F));
}

// The byte a display fetch of code draws; refresh is the low byte of the
// fetch's refresh address.
template <display_source_t SOURCE>
Z80_INLINE unsigned char display_pattern(const unsigned char *base, unsigned char code, unsigned char refresh) {
  if (SOURCE == DISPLAY_WRX) return base[refresh];
  unsigned index = (code & 0x3F) << 3;
  if (SOURCE == DISPLAY_CHR128) index |= (code & 0x80) << 2;
  unsigned char pattern = base[index];
  return (code & 0x80) ? (unsigned char)~pattern : pattern;
}

Z80_INLINE unsigned char display_pattern_now(unsigned char code) {
  const display_source_t source = display_source();
  const unsigned char *base = display_base(source);
  switch (source) {
    case DISPLAY_WRX: return display_pattern<DISPLAY_WRX>(base, code, refresh_address(r & 0x80, radjust));
    case DISPLAY_CHR128: return display_pattern<DISPLAY_CHR128>(base, code, 0);
    default: return display_pattern<DISPLAY_CHARSET>(base, code, 0);
  }
}

// A display fetch: the byte at pc is a character code; it draws one byte
// of the current line and the processor sees a NOP.
Z80_INLINE void display_fetch() {
  unsigned offset = tstates - linestart - PICTURE_FIRST_HC;
  if ((unsigned)liney < (unsigned)SCRNBMP_LINES && offset < PICTURE_LINE_TSTATES)
    scrnbmp_new[liney * SCRNBMP_LINE_BYTES + offset / 4] = display_pattern_now(op);
  pc++;
  radjust++;
  op = 0;
  tstates += 4;
}

// The T-state count of the next line or frame end, whichever comes first.
// Until the clock reaches it, and while no VSYNC pulse is being timed, a
// pass has no bookkeeping to do.
static unsigned next_clock_event;

void z80_clock_sync(void) {
  next_clock_event = nextlinetime < (unsigned)tsmax ? nextlinetime : (unsigned)tsmax;
}

// A picture is complete: it becomes the one shown, and the next starts
// empty, its first line at the next HSYNC.
static void complete_picture() {
  std::memcpy(scrnbmp, scrnbmp_new, sizeof scrnbmp);
  std::memset(scrnbmp_new, 0, sizeof scrnbmp_new);
  lastvsyncpend = tstates;
  framewait = 0;
  liney = -1;
}

// The start of HSYNC, where the horizontal counter wraps: a new scan line,
// the character line counter's step (held at 0 during VSYNC) and the NMI
// generator's pulse. The counter runs free: only the maskable interrupt's
// acknowledge moves it.
Z80_INLINE void hsync(int v) {
  linestart = nextlinetime;
  nextlinetime += LINE_TSTATES;
  if (!v && tstates - lastvsyncpend >= (unsigned)tsmax && !framewait) {
    complete_picture();  // no VSYNC for a whole frame: the picture is shown anyway
  } else {
    if (liney < INT_MAX) liney++;  // a picture held back for ever must not overflow the count
    if (hsyncgen && !v) ulacharline = (ulacharline + 1) & 7;
  }
  if (nmigen) nmipend = 1;
}

// The VSYNC pulse length, HSYNC and the frame end, after every pass. HSYNC
// comes before the frame end, so that a pass that reaches both leaves the
// next HSYNC ahead of the clock when the frame's T-states are taken off.
Z80_INLINE void bookkeeping() {
  if (tstates < next_clock_event && !(vsync | vsynclen)) return;
  int v = vsync;
  if (v) {
    if (vsynclen < INT_MAX) vsynclen++;
    ulacharline = 0;
  } else if (vsynclen) {
    // A pulse too short to be a frame sync (a pseudo hi-res driver's reset
    // of the character line counter) neither counts nor ends the picture.
    if (vsynclen < VSYNC_PASSES_MIN) vsync_toggle--;
    else if (vsync_lasttoggle < 3) complete_picture();
    vsynclen = 0;
  }

  if (tstates >= nextlinetime) hsync(v);

  if (tstates >= (unsigned)tsmax) {
    if (frames < INT_MAX) frames++;  // a restored state may hold any count
    tstates -= tsmax;
    linestart -= tsmax;
    nextlinetime -= tsmax;
    lastvsyncpend -= tsmax;
    vsync_lasttoggle = vsync_toggle;
    vsync_toggle = 0;
    frame_pause();
  }
  z80_clock_sync();
}

// The horizontal counter's value when the maskable interrupt's acknowledge
// starts, which re-phases it: the ZX81's HSYNC follows 5 T-states after the
// acknowledge ends, the ZX80's right after it.
Z80_INLINE unsigned int_ack_hc() { return zx80 ? INT_ACK_HC_ZX80 : INT_ACK_HC_ZX81; }

// An accepted interrupt pushes pc (past the HALT of a halted processor)
// and jumps; MEMPTR takes the target, and no instruction has set the flags.
Z80_INLINE void interrupt_to(unsigned short target) {
  halted = 0;
  z80_push(pc);
  pc = wz = target;
  flags_set_at = FLAGS_SET_NONE;
}

Z80_INLINE void accept_interrupts() {
  if (nmipend) {
    nmipend = 0;
    if (nmigen) {
      iff2 = iff1;
      iff1 = 0;
      const unsigned hc = tstates - linestart;
      // WAIT holds a processor that halts during the NMI pulse until HSYNC
      // ends, so it enters the handler at a fixed point of the line.
      if (halted && hc < NMI_WAKE_HC) tstates += NMI_WAKE_HC - hc;
      else tstates += NMI_ACK_TSTATES;
      interrupt_to(0x0066);
    }
  }
  if (intpend) {
    intpend = 0;
    if (iff1) {
      iff1 = iff2 = 0;
      linestart = tstates - int_ack_hc();
      nextlinetime = linestart + LINE_TSTATES;
      z80_clock_sync();
      if (im == 3) {
        interrupt_to(z80_read16((unsigned short)((i << 8) | 0xFF)));
        tstates += IM2_ACK_TSTATES;
      } else {
        interrupt_to(0x0038);
        tstates += IM1_ACK_TSTATES;
      }
    }
  }
}

static void clear_registers() {
  a = f = b = c = d = e = h = l = 0;
  a1 = f1 = b1 = c1 = d1 = e1 = h1 = l1 = 0;
  ix = iy = sp = pc = 0;
  i = r = radjust = 0;
  iff1 = iff2 = im = 0;
  ixoriy = new_ixoriy = op = intsample = 0;
  wz = 0;
  halted = 0;
  flags_set_at = FLAGS_SET_NONE;
}

void mainloop_start(void) {
  linestart = 0;
  nextlinetime = LINE_TSTATES;
  tstates = 0;
  lastvsyncpend = 0;
  ulacharline = nmipend = intpend = vsynclen = framewait = 0;
  clear_registers();
  if (sdl_emulator.autoload) {
    sdl_emulator.autoload = 0;
    if (z80_load_trap(0, LOAD_VIA_PENDING) == 0) framewait = 1;
  }
}

// A halted processor's pass: a NOP. Its opcode fetch reads the byte after
// the HALT, which in the display file is the next row's first character
// (or the HALT of an empty row), but the display draws nothing for it: the
// 1 KiB machine's display file is rows of single HALTs, and a real ZX81
// shows those rows blank, not filled with the character that follows.
Z80_INLINE void halted_nop() {
  radjust++;
  op = 0;
  tstates += 4;
}

// One pass of the loop without the front end's request.
Z80_INLINE void pass() {
  if (intsample && !(radjust & 0x40)) intpend = 1;
  intsample = 1;
  ixoriy = new_ixoriy;
  new_ixoriy = 0;
  if (halted) {
    halted_nop();
  } else {
    op = z80_read_opcode(pc);
    if (is_display_fetch(pc, op)) {
      display_fetch();
    } else {
      radjust++;
      pc++;
      execute(op);
    }
  }
  bookkeeping();
  if (intsample && (nmipend | intpend)) accept_interrupts();
}

// A quiet run: while the next pass would be a display fetch (the
// characters of a picture line) or a NOP of a processor halted at the end
// of a line of the display file waiting for its interrupt, with nothing
// else due (no interrupt sampled or pending, no prefix, no VSYNC pulse
// being timed, the next line or frame end not reached, no request of the
// front end), its other steps would do nothing, so such passes are made
// back to back with the line's state held in locals. Each is exactly the
// pass the loop would make: a display fetch draws and steps on, a halted
// NOP stays where it is; both take 4 T-states and one refresh step.

// The halted passes of a quiet run, out of line: rarer than the fetches.
static __attribute__((noinline)) void halt_passes() {
  unsigned char refresh = radjust;
  unsigned clock = tstates;
  const unsigned end = next_clock_event;
  while ((refresh & 0x40) && clock + 4 < end) {
    refresh++;
    clock += 4;
  }
  if (clock == tstates) return;  // no pass was made
  radjust = refresh;
  tstates = clock;
  ixoriy = 0;
  op = 0;
}

// The display fetches of a quiet run from pc, drawn by one pattern rule;
// returns the address after the last one.
template <display_source_t SOURCE>
Z80_INLINE unsigned short quiet_fetches(unsigned short at) {
  unsigned char refresh = radjust;
  unsigned clock = tstates;
  const unsigned end = next_clock_event;
  const unsigned start = linestart + PICTURE_FIRST_HC;
  const bool drawn = (unsigned)liney < (unsigned)SCRNBMP_LINES;
  unsigned char *row = scrnbmp_new + (drawn ? liney : 0) * SCRNBMP_LINE_BYTES;
  const unsigned char *base = display_base(SOURCE);
  const unsigned char refresh_high = r & 0x80;
  // With interrupts disabled a sampled request is dropped within its own
  // pass, so only then may refresh bit 6 be clear during the run (hi-res
  // lines load R with any value).
  const unsigned char needs_bit6 = iff1 ? 0x40 : 0x00;
  while ((refresh & needs_bit6) == needs_bit6 && clock + 4 < end) {
    unsigned char code = z80_read_opcode(at);
    if (!is_display_fetch(at, code)) break;
    unsigned offset = clock - start;
    if (drawn && offset < PICTURE_LINE_TSTATES)
      row[offset / 4] = display_pattern<SOURCE>(base, code, refresh_address(refresh_high, refresh));
    at++;
    refresh++;
    clock += 4;
  }
  radjust = refresh;
  tstates = clock;
  return at;
}

// The HALT that ends a line of fetches runs as a pass of its own; the quiet
// run after it makes the NOPs.
Z80_INLINE void quiet_run() {
  if (pc < 0x8000) return;  // the ROM's own code, the common case, first
  if (intsample != 1 || new_ixoriy || nmipend || intpend || vsync || vsynclen || interrupted) return;
  if (halted) {
    halt_passes();
    return;
  }
  if (!is_display_fetch(pc, z80_read_opcode(pc))) return;
  unsigned short at;
  switch (display_source()) {
    case DISPLAY_WRX: at = quiet_fetches<DISPLAY_WRX>(pc); break;
    case DISPLAY_CHR128: at = quiet_fetches<DISPLAY_CHR128>(pc); break;
    default: at = quiet_fetches<DISPLAY_CHARSET>(pc); break;
  }
  if (at == pc) return;
  pc = at;
  ixoriy = 0;
  op = 0;
}

void z80_pass(void) {
  z80_clock_sync();
  pass();
}

// Serves the front end's request after a pass; true when the loop ends.
Z80_INLINE bool serve_request() {
  if (interrupted == 1) {
    do_interrupt();
    z80_clock_sync();
  } else if (interrupted == 3 || interrupted == 4) {
    return true;
  } else {
    // An unknown request (from a restored state) resets the processor
    // where it stands.
    interrupted = 0;
    linestart = 0;
    nextlinetime = LINE_TSTATES;
    clear_registers();
    tstates = 0;
    vsynclen = 0;
    z80_clock_sync();
  }
  return false;
}

void mainloop_run(void) {
  z80_clock_sync();
  for (;;) {
    pass();
    quiet_run();
    if (interrupted && serve_request()) return;
  }
}

// Every pass one by one, without the quiet runs' batching (which makes the
// same passes), so the watch sees each of them.
void mainloop_run_watched(int (*watch)(void)) {
  z80_clock_sync();
  for (;;) {
    if (watch()) return;
    pass();
    if (interrupted && serve_request()) return;
  }
}

int z80_next_pass_is_forced_nop(void) { return halted || is_display_fetch(pc, z80_read_opcode(pc)); }

void mainloop(void) {
  mainloop_start();
  mainloop_run();
}

int z80_step(void) {
  unsigned start = tstates;
  intsample = 1;
  ixoriy = new_ixoriy;
  new_ixoriy = 0;
  if (halted) {
    halted_nop();
  } else {
    op = z80_read(pc);
    radjust++;
    pc++;
    execute(op);
  }
  return (int)(tstates - start);
}
