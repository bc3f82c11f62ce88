// An independent model of the processor, written instruction by instruction
// from the chip's behaviour (decoded by the x/y/z fields of the opcode,
// flags computed with plain integer arithmetic), compared with z80_step
// over random register and memory states for every opcode form of every
// group: main, CB, ED, DD, FD, DD CB and FD CB. Registers, the memory
// written (and nothing else), every flag with the undocumented bits 5 and
// 3, MEMPTR, Q, the halt state, pc, sp, the refresh counter and the
// T-states must agree.
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/machine/z80_fixture.h"

namespace {

// PF serves two meanings: overflow after arithmetic and parity after logic and rotations. YF and
// XF carry bits 5 and 3 of a result, so together with SF they can be masked straight out of a
// byte.
constexpr uint8_t SF = 0x80, ZF = 0x40, YF = 0x20, HF = 0x10, XF = 0x08, PF = 0x04, NF = 0x02,
                  CF = 0x01;

struct cpu_t {
  uint8_t a, f, b, c, d, e, h, l;
  uint8_t a1, f1, b1, c1, d1, e1, h1, l1;
  uint16_t ix, iy, sp, pc;
  uint8_t i, r, radjust, iff1, iff2, im;
  uint8_t ixoriy, intsample;
  uint16_t wz;
  uint8_t q;  // the flags the last instruction set, 0 when it set none
  uint8_t halted;
};

bool even_parity(unsigned v) {
  int n = 0;
  for (int k = 0; k < 8; k++) n += (v >> k) & 1;
  return n % 2 == 0;
}

// S, Z and the copies of bits 5 and 3 from one byte.
uint8_t szxy(unsigned v) {
  // Callers pass raw sums and differences, so the value is cut to a byte before the zero test.
  // 0xFF + 1 arrives as 0x100 and gives Z; a difference of -1 becomes 0xFF and gives S, Y and X.
  v &= 0xFF;
  return (uint8_t)((v & (SF | YF | XF)) | (v == 0 ? ZF : 0));
}

uint8_t par(unsigned v) { return even_parity(v & 0xFF) ? PF : 0; }

// The keyboard port and the unanswered ports, from the port handler's
// contract (the processor tests keep away from the printer's port).
uint8_t model_port_in(uint8_t high, uint8_t low) {
  // Ports with bit 0 set answer 0xFF at once. For the others each clear bit of the high byte
  // selects a keyboard row and the selected rows are ANDed: 0xFE reads row 0 alone, 0x00 all
  // eight, and 0xFF none, which leaves data at 0xFF.
  if (low & 0x01) return 0xFF;
  unsigned data = 0xFF;
  for (int row = 0; row < 8; row++)
    if (!(high & (1 << row))) data &= keyports[row];
  // Bit 7 comes back inverted, so with every row at 0xFF an even port reads 0x7F.
  return (uint8_t)(data ^ 0x80);
}

class model_t {
 public:
  cpu_t s{};
  int t = 0;
  bool load_trap = false, save_trap = false;
  struct write_t {
    uint16_t address;
    uint8_t value;
  };
  // An instruction logs at most two bytes, such as a pushed word or EX (SP),HL, so one run stays
  // far below 16 entries.
  write_t writes[16];
  int nwrites = 0;

  uint8_t rd(uint16_t address) const {
    // Searching from the newest entry makes the last store to an address win. After run() the
    // comparison uses this to learn which byte each written address should hold.
    for (int k = nwrites - 1; k >= 0; k--)
      if (writes[k].address == address) return writes[k].value;
    return mem[address];
  }
  void wr(uint16_t address, uint8_t v) { writes[nwrites++] = {address, v}; }
  uint16_t rd16(uint16_t address) const {
    // The cast wraps the second address, so a word at 0xFFFF takes its high byte from 0x0000.
    return (uint16_t)(rd(address) | (rd((uint16_t)(address + 1)) << 8));
  }
  void wr16(uint16_t address, uint16_t v) {
    wr(address, (uint8_t)v);
    wr((uint16_t)(address + 1), (uint8_t)(v >> 8));
  }
  uint8_t fetch() { return rd(s.pc++); }
  uint16_t fetch16() {
    // The low byte is fetched in a statement of its own because C++ does not fix the order of two
    // calls within one | expression, and swapped fetches would swap the bytes.
    uint16_t lo = fetch();
    return (uint16_t)(lo | (fetch() << 8));
  }
  void push(uint16_t v) {
    // The stack grows downwards with the low byte at the lower address: pushing 0x1001 with SP at
    // 0xF000 leaves 0x01 at 0xEFFE and 0x10 at 0xEFFF.
    s.sp = (uint16_t)(s.sp - 2);
    wr16(s.sp, v);
  }
  uint16_t pop() {
    uint16_t v = rd16(s.sp);
    s.sp = (uint16_t)(s.sp + 2);
    return v;
  }

  // One whole instruction, prefixes included.
  void run() {
    q_before = s.q;
    flags_set = false;
    run_instruction();
    s.q = flags_set ? s.f : 0;
  }

 private:
  uint8_t q_before = 0;
  bool flags_set = false;

  // Every instruction that sets the flags sets them through this.
  void set_f(unsigned v) {
    s.f = (uint8_t)v;
    flags_set = true;
  }

  void run_instruction() {
    if (s.halted) {  // a NOP, at the byte after the HALT
      s.radjust++;
      s.intsample = 1;
      s.ixoriy = 0;
      t += 4;
      return;
    }
    int idx = 0;
    uint8_t op;
    for (;;) {
      op = fetch();
      s.radjust++;
      if (op != 0xDD && op != 0xFD) break;
      idx = op == 0xDD ? 1 : 2;
      q_before = 0;  // a prefix is an instruction of its own, which sets no flags
      t += 4;
    }
    s.ixoriy = (uint8_t)idx;
    s.intsample = 1;
    if (op == 0xCB) {
      if (idx) {
        index_cb();
      } else {
        uint8_t op2 = fetch();
        s.radjust++;
        cb(op2);
      }
    } else if (op == 0xED) {
      uint8_t op2 = fetch();
      s.radjust++;
      ed(op2);
    } else {
      main_group(op, idx);
    }
  }

  uint16_t hl() const { return (uint16_t)((s.h << 8) | s.l); }
  // Only meaningful for idx 1 or 2; 0 would select IY, so callers test idx first.
  uint16_t &xy(int idx) { return idx == 1 ? s.ix : s.iy; }

  // HL, IX or IY as a whole.
  uint16_t get_hl(int idx) { return idx ? xy(idx) : hl(); }
  void set_hl(int idx, uint16_t v) {
    if (idx) {
      xy(idx) = v;
    } else {
      s.h = (uint8_t)(v >> 8);
      s.l = (uint8_t)v;
    }
  }

  // rp: BC DE HL SP; rp2: BC DE HL AF.
  uint16_t get_rp(int p, int idx) {
    // Only pair 2 depends on idx. Callers that must reach HL itself whatever the prefix, such as
    // the ED group, pass 0.
    switch (p) {
      case 0: return (uint16_t)((s.b << 8) | s.c);
      case 1: return (uint16_t)((s.d << 8) | s.e);
      case 2: return get_hl(idx);
      default: return s.sp;
    }
  }
  void set_rp(int p, int idx, uint16_t v) {
    switch (p) {
      case 0: s.b = (uint8_t)(v >> 8); s.c = (uint8_t)v; break;
      case 1: s.d = (uint8_t)(v >> 8); s.e = (uint8_t)v; break;
      case 2: set_hl(idx, v); break;
      default: s.sp = v; break;
    }
  }
  uint16_t get_rp2(int p, int idx) {
    return p == 3 ? (uint16_t)((s.a << 8) | s.f) : get_rp(p, idx);
  }
  void set_rp2(int p, int idx, uint16_t v) {
    if (p == 3) {
      s.a = (uint8_t)(v >> 8);
      s.f = (uint8_t)v;
    } else {
      set_rp(p, idx, v);
    }
  }

  // Registers by number (6 excluded); idx replaces H and L by the halves.
  uint8_t get_r(int n, int idx) {
    // Number 6 means a memory operand and would fall through to A here, so callers deal with it
    // first. With IX = 0x1234 and idx 1, register 4 is 0x12 and register 5 is 0x34. Forms that
    // also have an (IX+d) operand pass idx 0 for their register and so keep the real H and L.
    switch (n) {
      case 0: return s.b;
      case 1: return s.c;
      case 2: return s.d;
      case 3: return s.e;
      case 4: return idx ? (uint8_t)(xy(idx) >> 8) : s.h;
      case 5: return idx ? (uint8_t)xy(idx) : s.l;
      default: return s.a;
    }
  }
  void set_r(int n, int idx, uint8_t v) {
    switch (n) {
      case 0: s.b = v; break;
      case 1: s.c = v; break;
      case 2: s.d = v; break;
      case 3: s.e = v; break;
      case 4:
        if (idx) xy(idx) = (uint16_t)((xy(idx) & 0xFF) | (v << 8));
        else s.h = v;
        break;
      case 5:
        if (idx) xy(idx) = (uint16_t)((xy(idx) & 0xFF00) | v);
        else s.l = v;
        break;
      default: s.a = v; break;
    }
  }

  // The address of (HL) or (IX+d), fetching d.
  // (IX+d) leaves its address in MEMPTR.
  uint16_t mem_operand(int idx) {
    if (!idx) return hl();
    int8_t disp = (int8_t)fetch();
    s.wz = (uint16_t)(xy(idx) + disp);
    return s.wz;
  }

  // The conditions run NZ, Z, NC, C, PO, PE, P, M: each pair shares a flag, the even number wants
  // it clear and the odd one wants it set.
  bool cond(int y) const {
    switch (y) {
      case 0: return !(s.f & ZF);
      case 1: return s.f & ZF;
      case 2: return !(s.f & CF);
      case 3: return s.f & CF;
      case 4: return !(s.f & PF);
      case 5: return s.f & PF;
      case 6: return !(s.f & SF);
      default: return s.f & SF;
    }
  }

  void alu(int y, uint8_t v) {
    int cin = (y == 1 || y == 3) ? (s.f & CF) : 0;
    int sa = (int8_t)s.a, sv = (int8_t)v;
    switch (y) {
      case 0:
      case 1: {
        int res = s.a + v + cin;
        int sres = sa + sv + cin;
        set_f(szxy(res) | (((s.a & 15) + (v & 15) + cin) > 15 ? HF : 0) |
              ((sres < -128 || sres > 127) ? PF : 0) | (res > 255 ? CF : 0));
        s.a = (uint8_t)res;
        break;
      }
      case 2:
      case 3:
      case 7: {
        int res = s.a - v - cin;
        int sres = sa - sv - cin;
        // CP takes bits 5 and 3 from the operand, the others from the result.
        uint8_t hidden = y == 7 ? (v & (YF | XF)) : (res & (YF | XF));
        set_f((szxy(res) & ~(YF | XF)) | hidden | (((s.a & 15) - (v & 15) - cin) < 0 ? HF : 0) |
              ((sres < -128 || sres > 127) ? PF : 0) | (res < 0 ? CF : 0) | NF);
        if (y != 7) s.a = (uint8_t)res;
        break;
      }
      case 4: s.a &= v; set_f(szxy(s.a) | par(s.a) | HF); break;
      case 5: s.a ^= v; set_f(szxy(s.a) | par(s.a)); break;
      default: s.a |= v; set_f(szxy(s.a) | par(s.a)); break;
    }
  }

  uint8_t inc8(uint8_t v) {
    uint8_t res = (uint8_t)(v + 1);
    set_f((s.f & CF) | szxy(res) | ((v & 15) == 15 ? HF : 0) | (v == 0x7F ? PF : 0));
    return res;
  }
  uint8_t dec8(uint8_t v) {
    uint8_t res = (uint8_t)(v - 1);
    set_f((s.f & CF) | szxy(res) | NF | ((v & 15) == 0 ? HF : 0) | (v == 0x80 ? PF : 0));
    return res;
  }

  // The 16-bit additions and subtractions leave HL (IX, IY) + 1 in MEMPTR.
  uint16_t add16(uint16_t x, uint16_t y) {
    unsigned res = (unsigned)x + y;
    set_f((s.f & (SF | ZF | PF)) | ((res >> 8) & (YF | XF)) |
          (((x & 0xFFF) + (y & 0xFFF)) > 0xFFF ? HF : 0) | (res > 0xFFFF ? CF : 0));
    s.wz = (uint16_t)(x + 1);
    return (uint16_t)res;
  }
  uint16_t adc16(uint16_t x, uint16_t y) {
    int cin = s.f & CF;
    unsigned res = (unsigned)x + y + cin;
    int sres = (int16_t)x + (int16_t)y + cin;
    uint16_t r16 = (uint16_t)res;
    set_f(((r16 >> 8) & (SF | YF | XF)) | (r16 == 0 ? ZF : 0) |
          (((x & 0xFFF) + (y & 0xFFF) + cin) > 0xFFF ? HF : 0) |
          ((sres < -32768 || sres > 32767) ? PF : 0) | (res > 0xFFFF ? CF : 0));
    s.wz = (uint16_t)(x + 1);
    return r16;
  }
  uint16_t sbc16(uint16_t x, uint16_t y) {
    int cin = s.f & CF;
    int res = (int)x - y - cin;
    int sres = (int16_t)x - (int16_t)y - cin;
    uint16_t r16 = (uint16_t)res;
    set_f(((r16 >> 8) & (SF | YF | XF)) | (r16 == 0 ? ZF : 0) |
          (((int)(x & 0xFFF) - (int)(y & 0xFFF) - cin) < 0 ? HF : 0) |
          ((sres < -32768 || sres > 32767) ? PF : 0) | (res < 0 ? CF : 0) | NF);
    s.wz = (uint16_t)(x + 1);
    return r16;
  }

  // DAA: the decimal correction, 0x06 for the low digit (after a half
  // carry or above 9) and 0x60 for the high (after a carry or with A above
  // 0x99), added after an addition and taken away after a subtraction; C
  // is the high correction, H the low digit's own carry or borrow.
  void daa() {
    unsigned low = s.a & 15;
    unsigned k = ((s.f & HF) || low > 9) ? 0x06 : 0;
    bool carry = (s.f & CF) || s.a > 0x99;
    if (carry) k |= 0x60;
    bool half;
    uint8_t res;
    if (s.f & NF) {
      res = (uint8_t)(s.a - k);
      half = (int)low - (int)(k & 15) < 0;
    } else {
      res = (uint8_t)(s.a + k);
      half = low + (k & 15) > 15;
    }
    set_f((s.f & NF) | (carry ? CF : 0) | (half ? HF : 0) | szxy(res) | par(res));
    s.a = res;
  }

  uint8_t rot(int y, uint8_t v) {
    unsigned cin = s.f & CF, res, cout;
    switch (y) {
      case 0: cout = v >> 7; res = (v << 1) | cout; break;
      case 1: cout = v & 1; res = (v >> 1) | (cout << 7); break;
      case 2: cout = v >> 7; res = (v << 1) | cin; break;
      case 3: cout = v & 1; res = (v >> 1) | (cin << 7); break;
      case 4: cout = v >> 7; res = v << 1; break;
      case 5: cout = v & 1; res = (v >> 1) | (v & 0x80); break;
      case 6: cout = v >> 7; res = (v << 1) | 1; break;
      default: cout = v & 1; res = v >> 1; break;
    }
    set_f(szxy(res) | par(res) | cout);
    return (uint8_t)res;
  }

  // BIT n: S from a set bit 7, bits 5 and 3 from hidden.
  void bit(int n, uint8_t v, uint8_t hidden) {
    bool set = (v >> n) & 1;
    set_f((s.f & CF) | HF | (hidden & (YF | XF)) | ((set && n == 7) ? SF : 0) | (set ? 0 : (ZF | PF)));
  }

  // A CB operation on v; returns the new value (v for BIT).
  uint8_t cb_op(uint8_t op, uint8_t v, uint8_t hidden) {
    int x = op >> 6, y = (op >> 3) & 7;
    switch (x) {
      case 0: return rot(y, v);
      case 1: bit(y, v, hidden); return v;
      case 2: return (uint8_t)(v & ~(1 << y));
      default: return (uint8_t)(v | (1 << y));
    }
  }

  void cb(uint8_t op) {
    int z = op & 7;
    if (z == 6) {
      uint8_t v = cb_op(op, rd(hl()), (uint8_t)(s.wz >> 8));
      if ((op >> 6) == 1) {
        t += 12;
      } else {
        wr(hl(), v);
        t += 15;
      }
    } else {
      uint8_t v = get_r(z, 0);
      set_r(z, 0, cb_op(op, v, v));
      t += 8;
    }
  }

  // DD CB d op: the prefix has counted 4 of 23 (BIT 20). BIT copies into
  // no register and takes bits 5 and 3 from the address's high byte.
  void index_cb() {
    uint16_t address = mem_operand(s.ixoriy);
    uint8_t op = fetch();
    uint8_t v = cb_op(op, rd(address), (uint8_t)(address >> 8));
    if ((op >> 6) == 1) {
      t += 16;
      return;
    }
    wr(address, v);
    t += 19;
    if ((op & 7) != 6) set_r(op & 7, 0, v);
  }

  void main_group(uint8_t op, int idx) {
    int x = op >> 6, y = (op >> 3) & 7, z = op & 7, p = y >> 1, q = y & 1;
    switch (x) {
      case 0:
        switch (z) {
          case 0:
            if (y == 0) {
              t += 4;
            } else if (y == 1) {
              std::swap(s.a, s.a1);
              std::swap(s.f, s.f1);
              t += 4;
            } else {
              bool taken;
              if (y == 2) {
                s.b--;
                taken = s.b != 0;
                t += taken ? 13 : 8;
              } else {
                taken = y == 3 || cond(y - 4);
                t += taken ? 12 : 7;
              }
              int8_t disp = (int8_t)fetch();
              if (taken) s.pc = s.wz = (uint16_t)(s.pc + disp);
            }
            break;
          case 1:
            if (q == 0) {
              set_rp(p, idx, fetch16());
              t += 10;
            } else {
              set_hl(idx, add16(get_hl(idx), get_rp(p, idx)));
              t += 11;
            }
            break;
          case 2: {
            // A store of A leaves A and the address's low byte + 1 in
            // MEMPTR, the other loads and stores the address + 1.
            if (p < 2) {
              uint16_t address = get_rp(p, 0);
              if (q == 0) wr(address, s.a);
              else s.a = rd(address);
              s.wz = q == 0 ? (uint16_t)((s.a << 8) | ((address + 1) & 0xFF)) : (uint16_t)(address + 1);
              t += 7;
            } else {
              uint16_t address = fetch16();
              if (p == 2) {
                if (q == 0) wr16(address, get_hl(idx));
                else set_hl(idx, rd16(address));
                s.wz = (uint16_t)(address + 1);
                t += 16;
              } else {
                if (q == 0) wr(address, s.a);
                else s.a = rd(address);
                s.wz = q == 0 ? (uint16_t)((s.a << 8) | ((address + 1) & 0xFF)) : (uint16_t)(address + 1);
                t += 13;
              }
            }
            break;
          }
          case 3:
            set_rp(p, idx, (uint16_t)(get_rp(p, idx) + (q ? -1 : 1)));
            t += 6;
            break;
          case 4:
          case 5:
            if (y == 6) {
              uint16_t address = mem_operand(idx);
              uint8_t v = rd(address);
              wr(address, z == 4 ? inc8(v) : dec8(v));
              t += idx ? 19 : 11;
            } else {
              set_r(y, idx, z == 4 ? inc8(get_r(y, idx)) : dec8(get_r(y, idx)));
              t += 4;
            }
            break;
          case 6:
            if (y == 6) {
              uint16_t address = mem_operand(idx);
              wr(address, fetch());
              t += idx ? 15 : 10;
            } else {
              set_r(y, idx, fetch());
              t += 7;
            }
            break;
          default:
            switch (y) {
              case 0: {
                unsigned cout = s.a >> 7;
                s.a = (uint8_t)((s.a << 1) | cout);
                set_f((s.f & (SF | ZF | PF)) | (s.a & (YF | XF)) | cout);
                break;
              }
              case 1: {
                unsigned cout = s.a & 1;
                s.a = (uint8_t)((s.a >> 1) | (cout << 7));
                set_f((s.f & (SF | ZF | PF)) | (s.a & (YF | XF)) | cout);
                break;
              }
              case 2: {
                unsigned cout = s.a >> 7;
                s.a = (uint8_t)((s.a << 1) | (s.f & CF));
                set_f((s.f & (SF | ZF | PF)) | (s.a & (YF | XF)) | cout);
                break;
              }
              case 3: {
                unsigned cout = s.a & 1;
                s.a = (uint8_t)((s.a >> 1) | ((s.f & CF) << 7));
                set_f((s.f & (SF | ZF | PF)) | (s.a & (YF | XF)) | cout);
                break;
              }
              case 4: daa(); break;
              case 5:
                s.a = (uint8_t)~s.a;
                set_f((s.f & (SF | ZF | PF | CF)) | HF | NF | (s.a & (YF | XF)));
                break;
              // SCF and CCF: bits 5 and 3 of A, or-ed with those of F unless
              // the instruction before set the flags (Q = F).
              case 6: set_f((s.f & (SF | ZF | PF)) | (((q_before ^ s.f) | s.a) & (YF | XF)) | CF); break;
              default:
                set_f((s.f & (SF | ZF | PF)) | (((q_before ^ s.f) | s.a) & (YF | XF)) |
                      ((s.f & CF) ? HF : CF));
                break;
            }
            t += 4;
            break;
        }
        break;
      case 1:
        if (y == 6 && z == 6) {
          s.halted = 1;  // pc stays past it
          t += 4;
        } else if (z == 6) {
          set_r(y, 0, rd(mem_operand(idx)));
          t += idx ? 15 : 7;
        } else if (y == 6) {
          uint16_t address = mem_operand(idx);
          wr(address, get_r(z, 0));
          t += idx ? 15 : 7;
        } else {
          set_r(y, idx, get_r(z, idx));
          t += 4;
        }
        break;
      case 2:
        if (z == 6) {
          alu(y, rd(mem_operand(idx)));
          t += idx ? 15 : 7;
        } else {
          alu(y, get_r(z, idx));
          t += 4;
        }
        break;
      default:
        switch (z) {
          case 0:
            if (cond(y)) {
              s.pc = s.wz = pop();
              t += 11;
            } else {
              t += 5;
            }
            break;
          case 1:
            if (q == 0) {
              set_rp2(p, idx, pop());
              t += 10;
            } else if (p == 0) {
              s.pc = s.wz = pop();
              t += 10;
            } else if (p == 1) {
              std::swap(s.b, s.b1); std::swap(s.c, s.c1); std::swap(s.d, s.d1);
              std::swap(s.e, s.e1); std::swap(s.h, s.h1); std::swap(s.l, s.l1);
              t += 4;
            } else if (p == 2) {
              s.pc = get_hl(idx);
              t += 4;
            } else {
              s.sp = get_hl(idx);
              t += 6;
            }
            break;
          case 2: {  // MEMPTR takes the target whether or not the jump is made
            s.wz = fetch16();
            if (cond(y)) s.pc = s.wz;
            t += 10;
            break;
          }
          case 3:
            switch (y) {
              case 0: s.pc = s.wz = fetch16(); t += 10; break;
              case 2: {
                uint8_t port = fetch();
                t += 11;  // a port write adds nothing to the instruction's own count
                s.wz = (uint16_t)((s.a << 8) | ((port + 1) & 0xFF));
                break;
              }
              case 3: {
                uint8_t port = fetch();
                s.wz = (uint16_t)(((s.a << 8) | port) + 1);
                s.a = model_port_in(s.a, port);
                t += 11;
                break;
              }
              case 4: {
                uint16_t v = rd16(s.sp);
                wr16(s.sp, get_hl(idx));
                set_hl(idx, v);
                s.wz = v;
                t += 19;
                break;
              }
              case 5:
                std::swap(s.d, s.h);
                std::swap(s.e, s.l);
                t += 4;
                break;
              case 6: s.iff1 = s.iff2 = 0; s.intsample = 0; t += 4; break;
              default: s.iff1 = s.iff2 = 1; s.intsample = 0; t += 4; break;
            }
            break;
          case 4: {
            s.wz = fetch16();
            if (cond(y)) {
              push(s.pc);
              s.pc = s.wz;
              t += 17;
            } else {
              t += 10;
            }
            break;
          }
          case 5:
            if (q == 0) {
              push(get_rp2(p, idx));
              t += 11;
            } else {  // only CALL nn reaches here
              s.wz = fetch16();
              push(s.pc);
              s.pc = s.wz;
              t += 17;
            }
            break;
          case 6:
            alu(y, fetch());
            t += 7;
            break;
          default:
            push(s.pc);
            s.pc = s.wz = (uint16_t)(y * 8);
            t += 11;
            break;
        }
        break;
    }
  }

  // Parity as a flag: P/V when v has an even number of set bits.
  static uint8_t parity_flag(unsigned v) { return par(v & 0xFF); }

  // The flags of INI, IND, OUTI, OUTD: from the decremented B (S, Z, 5,
  // 3), the byte's bit 7 (N), the carry out of k (H and C) and the parity of
  // k's low three bits xor B (P/V).
  void block_io_flags(uint8_t v, unsigned k) {
    set_f(szxy(s.b) | ((v & 0x80) ? NF : 0) | (k > 0xFF ? (HF | CF) : 0) | parity_flag((k & 7) ^ s.b));
  }

  // A repeating step goes back to the instruction: MEMPTR is its address
  // + 1, and bits 5 and 3 come from that address's high byte. A repeating
  // block I/O step also changes P/V and H the way the chip's B adjustment
  // for the next step does: with a carry, by B - 1 (bit 7 of the byte set)
  // or B + 1, else by B alone.
  void repeat(bool io, uint8_t v) {
    s.pc = (uint16_t)(s.pc - 2);
    s.wz = (uint16_t)(s.pc + 1);
    uint8_t fl = (uint8_t)((s.f & ~(YF | XF)) | ((s.pc >> 8) & (YF | XF)));
    if (io) {
      unsigned adjusted = s.b;
      if (fl & CF) {
        fl &= (uint8_t)~HF;
        if (v & 0x80) {
          adjusted = (s.b - 1) & 0xFF;
          if ((s.b & 0x0F) == 0x00) fl |= HF;
        } else {
          adjusted = (s.b + 1) & 0xFF;
          if ((s.b & 0x0F) == 0x0F) fl |= HF;
        }
      }
      // P/V flips when the adjusted B's low three bits have odd parity.
      if (!parity_flag(adjusted & 7)) fl ^= PF;
    }
    set_f(fl);
    t += 5;
  }

  void ed(uint8_t op) {
    int x = op >> 6, y = (op >> 3) & 7, z = op & 7, p = y >> 1, q = y & 1;
    uint16_t bc = (uint16_t)((s.b << 8) | s.c);
    if (x == 1) {
      switch (z) {
        case 0: {
          uint8_t v = model_port_in(s.b, s.c);
          set_f((s.f & CF) | szxy(v) | par(v));
          if (y != 6) set_r(y, 0, v);
          s.wz = (uint16_t)(bc + 1);
          t += 12;
          break;
        }
        case 1: s.wz = (uint16_t)(bc + 1); t += 12; break;
        case 2: {
          uint16_t v = q ? adc16(hl(), get_rp(p, 0)) : sbc16(hl(), get_rp(p, 0));
          set_hl(0, v);
          t += 15;
          break;
        }
        case 3: {
          uint16_t address = fetch16();
          if (q == 0) wr16(address, get_rp(p, 0));
          else set_rp(p, 0, rd16(address));
          s.wz = (uint16_t)(address + 1);
          t += 20;
          break;
        }
        case 4: {
          uint8_t v = s.a;
          s.a = 0;
          alu(2, v);
          t += 8;
          break;
        }
        case 5:  // RETN, RETI and their mirrors
          s.iff1 = s.iff2;
          s.pc = s.wz = pop();
          t += 14;
          break;
        case 6: {
          static const uint8_t modes[4] = {0, 1, 2, 3};  // IM 0, IM 0/1, IM 1, IM 2
          s.im = modes[y & 3];
          t += 8;
          break;
        }
        default:
          switch (y) {
            case 0: s.i = s.a; t += 9; break;
            case 1: s.r = s.radjust = s.a; t += 9; break;
            case 2:
              s.a = s.i;
              set_f((s.f & CF) | szxy(s.a) | (s.iff2 ? PF : 0));
              t += 9;
              break;
            case 3:
              s.a = (uint8_t)((s.r & 0x80) | (s.radjust & 0x7F));
              s.r = s.a;
              set_f((s.f & CF) | szxy(s.a) | (s.iff2 ? PF : 0));
              t += 9;
              break;
            case 4:
            case 5: {
              uint8_t v = rd(hl());
              uint8_t nv;
              if (y == 4) {  // RRD
                nv = (uint8_t)((s.a << 4) | (v >> 4));
                s.a = (uint8_t)((s.a & 0xF0) | (v & 0x0F));
              } else {  // RLD
                nv = (uint8_t)((v << 4) | (s.a & 0x0F));
                s.a = (uint8_t)((s.a & 0xF0) | (v >> 4));
              }
              wr(hl(), nv);
              set_f((s.f & CF) | szxy(s.a) | par(s.a));
              s.wz = (uint16_t)(hl() + 1);
              t += 18;
              break;
            }
            default: t += 8; break;
          }
          break;
      }
      return;
    }
    if (x == 2 && z <= 3 && y >= 4) {
      int step = (y & 1) ? -1 : 1;
      bool repeating = y >= 6;
      uint16_t h16 = hl();
      t += 16;
      switch (z) {
        case 0: {  // LDI, LDD: bits 5 and 3 from bits 1 and 3 of A + the byte
          uint8_t v = rd(h16);
          uint16_t de = (uint16_t)((s.d << 8) | s.e);
          wr(de, v);
          set_rp(1, 0, (uint16_t)(de + step));
          set_hl(0, (uint16_t)(h16 + step));
          bc--;
          set_rp(0, 0, bc);
          unsigned n = (s.a + v) & 0xFF;
          set_f((s.f & (SF | ZF | CF)) | ((n & 0x02) ? YF : 0) | (n & XF) | (bc ? PF : 0));
          if (repeating && bc != 0) repeat(false, v);
          break;
        }
        case 1: {  // CPI, CPD: bits 5 and 3 from A - the byte - the half borrow
          uint8_t v = rd(h16);
          int res = s.a - v;
          bool half = ((s.a & 15) - (v & 15)) < 0;
          unsigned n = (unsigned)(res - (half ? 1 : 0)) & 0xFF;
          set_hl(0, (uint16_t)(h16 + step));
          bc--;
          set_rp(0, 0, bc);
          s.wz = (uint16_t)(s.wz + step);
          set_f((s.f & CF) | NF | (szxy(res) & (SF | ZF)) | (half ? HF : 0) | ((n & 0x02) ? YF : 0) |
                (n & XF) | (bc ? PF : 0));
          if (repeating && bc != 0 && (res & 0xFF) != 0) repeat(false, v);
          break;
        }
        case 2: {  // INI, IND: the port's high byte is B before the decrement
          s.wz = (uint16_t)(bc + step);
          uint8_t v = model_port_in(s.b, s.c);
          wr(h16, v);
          set_hl(0, (uint16_t)(h16 + step));
          s.b--;
          block_io_flags(v, v + ((s.c + step) & 0xFF));
          if (repeating && s.b != 0) repeat(true, v);
          break;
        }
        default: {  // OUTI, OUTD: B is decremented before the write
          uint8_t v = rd(h16);
          s.b--;
          set_hl(0, (uint16_t)(h16 + step));
          s.wz = (uint16_t)(((s.b << 8) | s.c) + step);
          block_io_flags(v, v + s.l);
          if (repeating && s.b != 0) repeat(true, v);
          break;
        }
      }
      return;
    }
    if (op == 0xFC) load_trap = true;
    if (op == 0xFD) save_trap = true;
    t += 8;
  }
};

// ---- the comparison ------------------------------------------------------

cpu_t read_machine() {
  cpu_t s;
  s.a = a; s.f = f; s.b = b; s.c = c; s.d = d; s.e = e; s.h = h; s.l = l;
  s.a1 = a1; s.f1 = f1; s.b1 = b1; s.c1 = c1; s.d1 = d1; s.e1 = e1; s.h1 = h1; s.l1 = l1;
  s.ix = ix; s.iy = iy; s.sp = sp; s.pc = pc;
  s.i = i; s.r = r; s.radjust = radjust; s.iff1 = iff1; s.iff2 = iff2; s.im = im;
  s.ixoriy = ixoriy; s.intsample = intsample;
  s.wz = wz; s.q = z80_q(); s.halted = halted;
  return s;
}

void write_machine(const cpu_t &s) {
  a = s.a; f = s.f; b = s.b; c = s.c; d = s.d; e = s.e; h = s.h; l = s.l;
  a1 = s.a1; f1 = s.f1; b1 = s.b1; c1 = s.c1; d1 = s.d1; e1 = s.e1; h1 = s.h1; l1 = s.l1;
  ix = s.ix; iy = s.iy; sp = s.sp; pc = s.pc;
  i = s.i; r = s.r; radjust = s.radjust; iff1 = s.iff1; iff2 = s.iff2; im = s.im;
  ixoriy = s.ixoriy; intsample = s.intsample;
  new_ixoriy = 0;
  wz = s.wz; halted = s.halted;
  z80_set_q(s.q);
}

std::string hex(unsigned v, int width) {
  std::ostringstream o;
  o << std::hex << std::uppercase;
  // The width holds for the next output only, so it has to be set right before the number. It is a
  // minimum: a wider value is printed in full.
  o.width(width);
  o.fill('0');
  o << v;
  return o.str();
}

std::string describe(const cpu_t &s) {
  std::ostringstream o;
  o << "AF=" << hex(s.a, 2) << hex(s.f, 2) << " BC=" << hex(s.b, 2) << hex(s.c, 2)
    << " DE=" << hex(s.d, 2) << hex(s.e, 2) << " HL=" << hex(s.h, 2) << hex(s.l, 2)
    << " IX=" << hex(s.ix, 4) << " IY=" << hex(s.iy, 4) << " SP=" << hex(s.sp, 4)
    << " PC=" << hex(s.pc, 4) << " I=" << hex(s.i, 2) << " R=" << hex(s.r, 2)
    << " radjust=" << hex(s.radjust, 2) << " iff=" << int(s.iff1) << int(s.iff2)
    << " im=" << int(s.im) << " WZ=" << hex(s.wz, 4) << " Q=" << hex(s.q, 2) << " halted=" << int(s.halted);
  return o.str();
}

// Field-by-field differences, empty when the states agree.
std::string differences(const cpu_t &got, const cpu_t &want) {
  std::ostringstream o;
  auto field = [&](const char *name, unsigned g, unsigned w, int width) {
    if (g != w) o << " " << name << " got " << hex(g, width) << " want " << hex(w, width);
  };
  field("A", got.a, want.a, 2);
  field("F", got.f, want.f, 2);
  field("B", got.b, want.b, 2);
  field("C", got.c, want.c, 2);
  field("D", got.d, want.d, 2);
  field("E", got.e, want.e, 2);
  field("H", got.h, want.h, 2);
  field("L", got.l, want.l, 2);
  field("A'", got.a1, want.a1, 2);
  field("F'", got.f1, want.f1, 2);
  field("B'", got.b1, want.b1, 2);
  field("C'", got.c1, want.c1, 2);
  field("D'", got.d1, want.d1, 2);
  field("E'", got.e1, want.e1, 2);
  field("H'", got.h1, want.h1, 2);
  field("L'", got.l1, want.l1, 2);
  field("IX", got.ix, want.ix, 4);
  field("IY", got.iy, want.iy, 4);
  field("SP", got.sp, want.sp, 4);
  field("PC", got.pc, want.pc, 4);
  field("I", got.i, want.i, 2);
  field("R", got.r, want.r, 2);
  field("radjust", got.radjust, want.radjust, 2);
  field("IFF1", got.iff1, want.iff1, 1);
  field("IFF2", got.iff2, want.iff2, 1);
  field("IM", got.im, want.im, 1);
  field("ixoriy", got.ixoriy, want.ixoriy, 1);
  field("intsample", got.intsample, want.intsample, 1);
  field("WZ", got.wz, want.wz, 4);
  field("Q", got.q, want.q, 2);
  field("halted", got.halted, want.halted, 1);
  return o.str();
}

// Operand bytes biased towards the values where flags change.
class random_t {
 public:
  // The caller gives a fixed seed and std::mt19937 has a sequence laid down by the standard, so a
  // failing case comes back in the next run as long as the draws keep their order.
  explicit random_t(uint32_t seed) : gen_(seed) {}
  uint32_t next() { return gen_(); }
  uint8_t byte() {
    static const uint8_t edges[] = {0x00, 0x01, 0x09, 0x0F, 0x10, 0x7F, 0x80, 0x81,
                                    0x90, 0x99, 0x9A, 0xA0, 0xF0, 0xFE, 0xFF, 0x0A};
    // A single draw decides everything: one value in eight picks an edge byte through bits 3 to 6,
    // otherwise bits 8 to 15 are used. Either way the generator advances by one.
    uint32_t v = next();
    if ((v & 7) == 0) return edges[(v >> 3) & 15];
    return (uint8_t)(v >> 8);
  }
  uint16_t word() { return (uint16_t)(next() >> 8); }

 private:
  std::mt19937 gen_;
};

// One opcode form to test. cb and ed are not set together, and ED behind an index prefix is
// covered as a prefixed form whose op is 0xED.
struct form_t {
  uint8_t prefix;  // 0, 0xDD or 0xFD
  bool cb;         // a CB group form
  bool ed;
  uint8_t op;
  std::string name() const {
    std::string s;
    if (prefix) s += hex(prefix, 2) + " ";
    if (cb) s += prefix ? "CB d " : "CB ";
    if (ed) s += "ED ";
    return s + hex(op, 2);
  }
  // Opcodes that reach a port: the port's low byte is kept off the printer.
  bool uses_port_c() const {
    // True for columns 0 and 1 of ED 40-7F and for the port transfers among the block
    // instructions: 0xB3 passes the mask as 0xA0 and has 3 in its low bits, while 0xB0 has 0 there
    // and is left out.
    return ed && (((op & 0xC0) == 0x40 && (op & 7) <= 1) || ((op & 0xE4) == 0xA0 && (op & 3) >= 2));
  }
  bool uses_port_n() const { return !cb && !ed && (op == 0xD3 || op == 0xDB); }
};

std::vector<form_t> all_forms() {
  std::vector<form_t> forms;
  // The four bytes left out start other groups, which leaves 252 forms. Under DD and FD only CB is
  // left out, because a prefix followed by DD, ED or FD is a case worth testing.
  for (int op = 0; op < 256; op++)
    if (op != 0xCB && op != 0xDD && op != 0xED && op != 0xFD) forms.push_back({0, false, false, (uint8_t)op});
  for (int op = 0; op < 256; op++) forms.push_back({0, true, false, (uint8_t)op});
  for (int op = 0; op < 256; op++) forms.push_back({0, false, true, (uint8_t)op});
  for (uint8_t prefix : {0xDD, 0xFD}) {
    for (int op = 0; op < 256; op++)
      if (op != 0xCB) forms.push_back({prefix, false, false, (uint8_t)op});
    for (int op = 0; op < 256; op++) forms.push_back({prefix, true, false, (uint8_t)op});
  }
  return forms;
}

constexpr int CASES_PER_FORM = 300;

class Reference : public Z80Fixture {
 protected:
  void SetUp() override {
    Z80Fixture::SetUp();
    random_t rng(0x5EED1234u);
    for (int k = 0; k < MEM_SIZE; k++) mem[k] = (uint8_t)(rng.next() >> 13);
    base_.assign(mem, mem + MEM_SIZE);
    nmigen = 1;  // keyboard reads then leave the video signals alone
  }
  void TearDown() override {
    // The cases fill the key rows with random bytes; they go back to 0xFF so that later tests do
    // not see pressed keys.
    for (unsigned char &row : keyports) row = 0xFF;
    Z80Fixture::TearDown();
  }

  // Runs one case; returns an empty string when model and processor agree.
  std::string run_case(const form_t &form, random_t &rng) {
    cpu_t s{};
    s.a = rng.byte(); s.f = rng.byte(); s.b = rng.byte(); s.c = rng.byte();
    s.d = rng.byte(); s.e = rng.byte(); s.h = rng.byte(); s.l = rng.byte();
    s.a1 = rng.byte(); s.f1 = rng.byte(); s.b1 = rng.byte(); s.c1 = rng.byte();
    s.d1 = rng.byte(); s.e1 = rng.byte(); s.h1 = rng.byte(); s.l1 = rng.byte();
    s.ix = rng.word(); s.iy = rng.word(); s.sp = rng.word(); s.pc = rng.word();
    s.i = rng.byte(); s.r = rng.byte(); s.radjust = rng.byte();
    s.iff1 = rng.next() & 1; s.iff2 = rng.next() & 1; s.im = rng.next() & 3;
    s.ixoriy = 0; s.intsample = 0;
    s.wz = rng.word();
    s.halted = 0;
    uint32_t shape = rng.next();
    if ((shape >> 9) & 1) s.q = s.f;  // the instruction before set the flags
    if (((shape >> 10) & 15) == 0) s.halted = 1;
    if ((shape & 7) == 0) { s.b = 0; s.c = 1; }  // the last step of a counted block
    if ((shape & 0x38) == 0) s.b = 1;            // the last step of a block port transfer
    if (form.uses_port_c()) s.c |= 0x04;
    for (unsigned char &row : keyports) row = rng.byte();

    pokes_.clear();
    if (((shape >> 6) & 7) == 0) poke_case((uint16_t)((s.h << 8) | s.l), s.a);  // CPI finds A
    uint8_t code[8];
    int n = 0;
    if (form.prefix) code[n++] = form.prefix;
    if (form.cb) {
      code[n++] = 0xCB;
      if (form.prefix) code[n++] = rng.byte();  // the displacement
    }
    if (form.ed) code[n++] = 0xED;
    code[n++] = form.op;
    while (n < 8) code[n++] = rng.byte();
    if (form.uses_port_n()) code[form.prefix ? 2 : 1] |= 0x04;
    if (form.prefix && !form.cb && (form.op == 0xDD || form.op == 0xFD || form.op == 0xED)) {
      // A chain whose last byte is random: keep its ports off the printer too.
      s.c |= 0x04;
      for (int k = 2; k < 8; k++)
        if (code[k] == 0xD3 || code[k] == 0xDB) code[k] = 0x00;
    }
    for (int k = 0; k < 8; k++) poke_case((uint16_t)(s.pc + k), code[k]);

    model_t model;
    model.s = s;
    model.run();

    write_machine(s);
    framewait = 0;
    load_calls().clear();
    save_calls().clear();
    tstates = 1000;
    int t = z80_step();
    while (new_ixoriy) {
      if (intsample) return " intsample set after a prefix";
      t += z80_step();
    }
    std::string diff = differences(read_machine(), model.s);
    if (t != model.t) diff += " T got " + std::to_string(t) + " want " + std::to_string(model.t);
    if (tstates != 1000u + (unsigned)t) diff += " tstates out of step with the returned count";
    if (new_ixoriy) diff += " prefix left pending";
    for (int k = 0; k < model.nwrites; k++) {
      uint16_t address = model.writes[k].address;
      uint8_t want = model.rd(address);
      if (mem[address] != want)
        diff += " (" + hex(address, 4) + ") got " + hex(mem[address], 2) + " want " + hex(want, 2);
      mem[address] = base_[address];
    }
    bool load_called = load_calls().size() == 1 && load_calls()[0].parameter == ((s.h << 8) | s.l);
    bool save_called = save_calls().size() == 1 && save_calls()[0].parameter == ((s.h << 8) | s.l);
    if (load_called != model.load_trap || save_called != model.save_trap) diff += " trap call differs";
    if ((framewait != 0) != (model.load_trap || model.save_trap)) diff += " framewait differs";
    for (uint16_t address : pokes_) mem[address] = base_[address];
    if (std::memcmp(mem, base_.data(), MEM_SIZE) != 0) {
      for (int k = 0; k < MEM_SIZE; k++)
        if (mem[k] != base_[k]) {
          diff += " stray store at " + hex(k, 4);
          mem[k] = base_[k];
        }
    }
    if (!diff.empty()) {
      std::string bytes;
      for (int k = 0; k < 4; k++) bytes += hex(code[k], 2) + " ";
      diff = " [" + bytes + "at " + describe(s) + "]" + diff;
    }
    return diff;
  }

 private:
  void poke_case(uint16_t address, uint8_t v) {
    mem[address] = v;
    pokes_.push_back(address);
  }

  std::vector<uint8_t> base_;
  std::vector<uint16_t> pokes_;
};

TEST_F(Reference, EveryOpcodeFormAgreesWithTheModel) {
  random_t rng(20240611u);
  std::vector<form_t> forms = all_forms();
  // Guards the list itself: a form dropped by mistake would otherwise go untested without notice.
  // The sum is 1786 forms, or 535,800 cases.
  ASSERT_EQ(forms.size(), 252u + 256 + 256 + 2 * (255 + 256));
  int failing_forms = 0;
  std::string report;
  for (const form_t &form : forms) {
    int failures = 0;
    std::string first;
    for (int k = 0; k < CASES_PER_FORM; k++) {
      std::string diff = run_case(form, rng);
      // Failures are counted, but only the first one's text is kept, so a broken opcode gives one
      // line in the report.
      if (!diff.empty() && failures++ == 0) first = diff;
    }
    if (failures) {
      failing_forms++;
      report += form.name() + ": " + std::to_string(failures) + "/" + std::to_string(CASES_PER_FORM) +
                first + "\n";
    }
  }
  EXPECT_EQ(failing_forms, 0) << report;
}

// DAA over every accumulator and every combination of N, H and C.
TEST_F(Reference, DaaOverEveryInput) {
  std::string report;
  for (int value = 0; value < 256; value++)
    for (int flags = 0; flags < 8; flags++) {
      cpu_t s{};
      s.a = (uint8_t)value;
      // The added 0x28 presets Y and X, which shows that DAA replaces them instead of leaving them
      // as they were.
      s.f = (uint8_t)(((flags & 4) ? NF : 0) | ((flags & 2) ? HF : 0) | ((flags & 1) ? CF : 0) | 0x28);
      s.pc = 0x1000;
      mem[0x1000] = 0x27;
      model_t model;
      model.s = s;
      model.run();
      write_machine(s);
      z80_step();
      std::string diff = differences(read_machine(), model.s);
      if (!diff.empty()) report += "A=" + hex(value, 2) + " F=" + hex(s.f, 2) + diff + "\n";
    }
  EXPECT_TRUE(report.empty()) << report;
}

// ---- T-states of every opcode form, as data ---------------------------------

// The main group without a prefix; a conditional form lists its count when
// the condition fails (DJNZ: when B reaches 0). 0 marks CB, DD, ED and FD.
constexpr uint8_t MAIN_T[256] = {
    4,  10, 7,  6,  4,  4,  7,  4,  4,  11, 7,  6,  4,  4,  7,  4,   // 00
    8,  10, 7,  6,  4,  4,  7,  4,  12, 11, 7,  6,  4,  4,  7,  4,   // 10
    7,  10, 16, 6,  4,  4,  7,  4,  7,  11, 16, 6,  4,  4,  7,  4,   // 20
    7,  10, 13, 6,  11, 11, 10, 4,  7,  11, 13, 6,  4,  4,  7,  4,   // 30
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,   // 40
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,   // 50
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,   // 60
    7,  7,  7,  7,  7,  7,  4,  7,  4,  4,  4,  4,  4,  4,  7,  4,   // 70
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,   // 80
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,   // 90
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,   // A0
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,   // B0
    5,  10, 10, 10, 10, 11, 7,  11, 5,  10, 10, 0,  10, 17, 7,  11,  // C0
    5,  10, 10, 11, 10, 11, 7,  11, 5,  4,  10, 11, 10, 0,  7,  11,  // D0
    5,  10, 10, 19, 10, 11, 7,  11, 5,  4,  10, 4,  10, 0,  7,  11,  // E0
    5,  10, 10, 4,  10, 11, 7,  11, 5,  6,  10, 4,  10, 0,  7,  11,  // F0
};

// Counts when the condition holds.
int main_taken_t(int op) {
  // Only forms whose count depends on the condition appear here. The mask 0xC7 drops the condition
  // bits, so 0xC8 is recognised as a RET form; JP cc takes 10 either way and falls through to the
  // table.
  if (op == 0x10) return 13;
  if (op == 0x20 || op == 0x28 || op == 0x30 || op == 0x38) return 12;
  if ((op & 0xC7) == 0xC0) return 11;
  if ((op & 0xC7) == 0xC4) return 17;
  return MAIN_T[op];
}

// ED 40-7F by column, with the eight rows of column 7 listed apart.
constexpr uint8_t ED_COLUMN_T[7] = {12, 12, 15, 20, 8, 14, 8};
constexpr uint8_t ED_COLUMN7_T[8] = {9, 9, 9, 9, 18, 18, 8, 8};

int ed_t(int op) {
  // The low three bits give the column and bits 3 to 5 the row: 0x67 is column 7, row 4, so 18.
  if (op >= 0x40 && op < 0x80) return (op & 7) == 7 ? ED_COLUMN7_T[(op >> 3) & 7] : ED_COLUMN_T[op & 7];
  if (op >= 0xA0 && op < 0xC0 && (op & 7) < 4) return 16;
  return 8;  // no instruction, and the two traps
}

bool ed_repeats(int op) { return op >= 0xB0 && op < 0xC0 && (op & 7) < 4; }

// Totals of the forms that the index prefix changes beyond HL -> IX: the
// (IX+d) forms and the whole-register forms with their own counts.
int index_t(int op) {
  // These are full totals with the prefix included, unlike the counts the model adds after it.
  switch (op) {
    case 0x09: case 0x19: case 0x29: case 0x39: return 15;
    case 0x21: return 14;
    case 0x22: case 0x2A: return 20;
    case 0x23: case 0x2B: return 10;
    case 0x34: case 0x35: return 23;
    case 0x36: return 19;
    case 0xE1: return 14;
    case 0xE3: return 23;
    case 0xE5: return 15;
    case 0xE9: return 8;
    case 0xF9: return 10;
    case 0xDD: case 0xFD: return 4 + 4 + 11;  // a second prefix, then RST 38 (the byte FF)
    case 0xED: return 4 + 8;                  // ED FF does nothing
    default: break;
  }
  // Covers loads and arithmetic that use (IX+d): source column 6, or the row 0x70-0x77 that stores
  // a register. 0x76 is HALT and has no memory operand, so it falls to 4 + 4.
  bool memory_form = (op >= 0x40 && op < 0xC0 && op != 0x76) &&
                     ((op & 7) == 6 || (op >= 0x70 && op < 0x78));
  return memory_form ? 19 : 4 + MAIN_T[op];
}

class Timing : public Z80Fixture {
 protected:
  // Runs the code in one of two states: "go" (F = 00, B = 2, BC = 02FF,
  // no match for CPIR: DJNZ and the block repeats go on) or "stop" (F = FF,
  // and B = 1 or BC = 0001, the count in B for DJNZ and the port
  // transfers); returns the T-states.
  int run(const std::vector<uint8_t> &code, bool go, bool count_in_b) {
    for (size_t k = 0; k < code.size(); k++) mem[0x1000 + k] = code[k];
    pc = 0x1000;
    sp = 0xF000;
    h = 0x30; l = 0x00; d = 0x31; e = 0x00;
    ix = iy = 0x3000;
    mem[0x3000] = 0x00;
    a = 0x55;
    f = go ? 0x00 : 0xFF;
    b = go ? 2 : (count_in_b ? 1 : 0);
    c = (go || count_in_b) ? 0xFF : 0x01;
    halted = 0;  // a HALT before leaves the processor halted
    return run_instruction();
  }
};

TEST_F(Timing, EveryOpcodeFormTakesItsCount) {
  std::string report;
  auto check = [&](const std::string &name, int got, int want) {
    if (got != want) report += name + " got " + std::to_string(got) + " want " + std::to_string(want) + "\n";
  };
  const std::vector<uint8_t> tail = {0xFF, 0x30, 0x00, 0x00};
  // Whether a form's condition holds in the state run(go) sets up.
  auto holds = [](int op, bool go) {
    if (op == 0x10) return go;  // DJNZ: B = 2 goes on, B = 1 stops
    int cc = -1;
    if (op >= 0x20 && op < 0x40 && (op & 7) == 0) cc = ((op >> 3) & 7) - 4;
    if (op >= 0xC0 && ((op & 7) == 0 || (op & 7) == 4)) cc = (op >> 3) & 7;
    if (cc < 0) return true;
    return (cc & 1) ? !go : go;  // NZ NC PO P hold with F = 00, Z C PE M with F = FF
  };
  for (int op = 0; op < 256; op++) {
    if (MAIN_T[op] == 0) continue;
    std::vector<uint8_t> code = {(uint8_t)op};
    code.insert(code.end(), tail.begin(), tail.end());
    for (bool go : {true, false})
      check(hex(op, 2) + (go ? " go" : " stop"), run(code, go, op == 0x10),
            holds(op, go) ? main_taken_t(op) : MAIN_T[op]);
  }
  for (int op = 0; op < 256; op++) {
    int want = (op & 7) == 6 ? ((op >> 6) == 1 ? 12 : 15) : 8;
    check("CB " + hex(op, 2), run({0xCB, (uint8_t)op}, true, false), want);
  }
  for (uint8_t prefix : {0xDD, 0xFD}) {
    for (int op = 0; op < 256; op++) {
      if (op == 0xCB) continue;
      std::vector<uint8_t> code = {prefix, (uint8_t)op};
      code.insert(code.end(), tail.begin(), tail.end());
      int base = index_t(op);
      int taken = base == 4 + MAIN_T[op] ? 4 + main_taken_t(op) : base;
      for (bool go : {true, false})
        check(hex(prefix, 2) + " " + hex(op, 2) + (go ? " go" : " stop"), run(code, go, op == 0x10),
              holds(op, go) ? taken : base);
    }
    for (int op = 0; op < 256; op++)
      check(hex(prefix, 2) + " CB d " + hex(op, 2), run({prefix, 0xCB, 0x05, (uint8_t)op}, true, false),
            (op >> 6) == 1 ? 20 : 23);
  }
  for (int prefix : {0, 0xDD}) {
    for (int op = 0; op < 256; op++) {
      std::vector<uint8_t> code = {0xED, (uint8_t)op, 0x00, 0x30};
      if (prefix) code.insert(code.begin(), (uint8_t)prefix);
      bool port = (op & 0xC6) == 0x40 || (op >= 0xA0 && (op & 0xE6) == 0xA2);
      int want = (prefix ? 4 : 0) + ed_t(op);
      std::string name = (prefix ? "DD ED " : "ED ") + hex(op, 2);
      check(name + " repeating", run(code, true, port), want + (ed_repeats(op) ? 5 : 0));
      check(name + " last step", run(code, false, port), want);
    }
  }
  EXPECT_TRUE(report.empty()) << report;
}

// ---- interrupt acceptance after one pass ------------------------------------

TEST_F(Reference, InterruptAcceptanceCountsAndReturnAddresses) {
  const struct {
    const char *what;
    int nmi, maskable, mode, iff;
    uint8_t opcode;
    uint16_t pc_after, pushed;
    unsigned tstates;
    int iff1_after, iff2_after;
  } cases[] = {
      {"NMI after NOP", 1, 0, 2, 1, 0x00, 0x0066, 0x1001, 1004 + 11, 0, 1},
      {"NMI with interrupts off", 1, 0, 2, 0, 0x00, 0x0066, 0x1001, 1004 + 11, 0, 0},
      {"NMI on HALT waits for the end of HSYNC", 1, 0, 2, 1, 0x76, 0x0066, 0x1001, 1000 + 28, 0, 1},
      {"IM 0 like IM 1", 0, 1, 0, 1, 0x00, 0x0038, 0x1001, 1004 + 13, 0, 0},
      {"IM 0/1", 0, 1, 1, 1, 0x00, 0x0038, 0x1001, 1004 + 13, 0, 0},
      {"IM 1", 0, 1, 2, 1, 0x00, 0x0038, 0x1001, 1004 + 13, 0, 0},
      {"IM 2 through the vector", 0, 1, 3, 1, 0x00, 0x4321, 0x1001, 1004 + 19, 0, 0},
      {"IM 1 on HALT returns past it", 0, 1, 2, 1, 0x76, 0x0038, 0x1001, 1004 + 13, 0, 0},
      {"request with interrupts off is dropped", 0, 1, 2, 0, 0x00, 0x1001, 0, 1004, 0, 0},
      {"NMI first leaves IFF1 clear, so the maskable request is dropped", 1, 1, 2, 1, 0x00, 0x0066,
       0x1001, 1004 + 11, 0, 1},
  };
  for (const auto &tc : cases) {
    SCOPED_TRACE(tc.what);
    mem[0x1000] = tc.opcode;
    mem[0x21FF] = 0x21;
    mem[0x2200] = 0x43;
    mem[0xEFFE] = mem[0xEFFF] = 0;
    pc = 0x1000;
    sp = 0xF000;
    i = 0x21;
    im = (uint8_t)tc.mode;
    iff1 = iff2 = (uint8_t)tc.iff;
    nmigen = tc.nmi;
    nmipend = tc.nmi;
    intpend = tc.maskable;
    intsample = 0;  // no new maskable request from the refresh counter
    radjust = 0x40;
    linestart = 1000;  // the NMI's HSYNC began as the pass did
    nextlinetime = 1000 + LINE_TSTATES;
    tstates = 1000;
    z80_pass();
    EXPECT_EQ(pc, tc.pc_after);
    EXPECT_EQ(tstates, tc.tstates);
    EXPECT_EQ(radjust, 0x41);  // acceptance fetches no opcode
    EXPECT_EQ(nmipend, 0);
    EXPECT_EQ(intpend, 0);
    EXPECT_EQ(iff1, tc.iff1_after);
    EXPECT_EQ(iff2, tc.iff2_after);
    if (tc.pushed) {
      EXPECT_EQ(sp, 0xEFFE);
      EXPECT_EQ(mem[0xEFFE] | (mem[0xEFFF] << 8), tc.pushed);
    } else {
      EXPECT_EQ(sp, 0xF000);
    }
  }
}

}  // namespace
