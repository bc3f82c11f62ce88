/*
 * Turns the bytes of one instruction into text by splitting each opcode into bit fields that index
 * tables of names, instead of listing 256 cases. z80_disassemble sets up a reader_t, takes off a
 * DD or FD prefix and hands over to decode_cb, decode_ed or decode_main. These append to the text
 * through the reader's put functions, several of which also consume operand bytes. The order of
 * the calls therefore has to follow the order of the bytes in memory as well as the order of the
 * words. The count of bytes consumed becomes the instruction's length.
 */
#include "machine/z80_disasm.h"

#include <cstdio>
#include <cstring>

namespace {

const char *const REG8[8] = {"B", "C", "D", "E", "H", "L", "(HL)", "A"};
// Entry 2 of both pair tables is the one put_reg16 replaces with HL or the index register;
// decode_ed reads REG16 directly, as no prefix reaches it.
const char *const REG16[4] = {"BC", "DE", "HL", "SP"};
const char *const REG16_STACK[4] = {"BC", "DE", "HL", "AF"};
const char *const CONDITION[8] = {"NZ", "Z", "NC", "C", "PO", "PE", "P", "M"};
const char *const ARITHMETIC[8] = {"ADD A,", "ADC A,", "SUB ", "SBC A,", "AND ", "XOR ", "OR ", "CP "};
const char *const ROTATION[8] = {"RLC", "RRC", "RL", "RR", "SLA", "SRA", "SLL", "SRL"};
const char *const ACCUMULATOR_OPS[8] = {"RLCA", "RRCA", "RLA", "RRA", "DAA", "CPL", "SCF", "CCF"};
const char *const ED_SPECIAL[8] = {"LD I,A", "LD R,A", "LD A,I", "LD A,R", "RRD", "RLD", "NOP*", "NOP*"};
// Rows are y - 4 and columns z: ED B8 has y = 7 and z = 0, which gives LDDR.
const char *const BLOCK_OPS[4][4] = {{"LDI", "CPI", "INI", "OUTI"},
                                     {"LDD", "CPD", "IND", "OUTD"},
                                     {"LDIR", "CPIR", "INIR", "OTIR"},
                                     {"LDDR", "CPDR", "INDR", "OTDR"}};
// Indexed by y, so ED 5E (y = 3) gives IM 2; the undocumented 4E and 6E are shown as IM 0.
const int INTERRUPT_MODE[8] = {0, 0, 1, 2, 0, 0, 1, 2};
constexpr const char *NO_OPERATION = "NOP*";

// The bytes of one instruction as they are read, and its text as it grows.
struct reader_t {
  const unsigned char *code;
  unsigned short address;
  int at;                // bytes read so far
  const char *index;     // "IX" or "IY" under a DD or FD prefix, else null
  int displacement;      // of an indexed (HL), read before the opcode's operand
  bool has_displacement;
  char *text;
  // Length of the text so far without its final zero, at most Z80_DISASM_TEXT_SIZE - 1.
  int used;

  // Past the fourth byte this gives 0 and leaves at alone, so code is never read beyond its end
  // and the length stays within 4.
  unsigned char next() { return at < Z80_DISASM_MAX_BYTES ? code[at++] : 0; }
  // Text that does not fit is cut off, and the terminator is rewritten after every piece, so the
  // buffer is a valid string at each step.
  void put(const char *s) {
    const int room = Z80_DISASM_TEXT_SIZE - 1 - used;
    int n = static_cast<int>(std::strlen(s));
    if (n > room) n = room;
    std::memcpy(text + used, s, static_cast<std::size_t>(n));
    used += n;
    text[used] = 0;
  }
  void put_byte() {
    char s[8];
    std::snprintf(s, sizeof s, "$%02X", next());
    put(s);
  }
  void put_word() {
    // The low byte comes first in memory; two statements fix the order of the reads, so 07 02
    // gives $0207.
    const unsigned low = next();
    const unsigned high = next();
    char s[8];
    std::snprintf(s, sizeof s, "$%04X", high << 8 | low);
    put(s);
  }
  // A relative jump's target: the address after the instruction plus the
  // signed offset.
  void put_relative() {
    const signed char offset = static_cast<signed char>(next());
    char s[8];
    // The offset byte is already counted in at, so address + at is the next instruction even after
    // a prefix. At $0200, 18 FE gives $0200 + 2 - 2 = $0200; the cast wraps the target to 16 bits.
    std::snprintf(s, sizeof s, "$%04X", static_cast<unsigned short>(address + at + offset));
    put(s);
  }
  // HL, or the index register in its place.
  void put_hl() { put(index ? index : "HL"); }
  // (HL), or (IX+d) with the displacement read here (or before, in DDCB).
  void put_memory() {
    if (!index) {
      put("(HL)");
      return;
    }
    // Reading at most once lets decode_cb fetch the displacement early without a second byte being
    // consumed here.
    if (!has_displacement) {
      displacement = static_cast<signed char>(next());
      has_displacement = true;
    }
    char s[16];
    // Held as an int, so a displacement of -128 negates to 128 and prints as -$80.
    const int size = displacement < 0 ? -displacement : displacement;
    std::snprintf(s, sizeof s, "(%s%c$%02X)", index, displacement < 0 ? '-' : '+', size);
    put(s);
  }
  // Register n of the eight-register operand field. plain_hl: the
  // instruction also names (IX+d), so H and L stay themselves.
  void put_reg8(int n, bool plain_hl = false) {
    if (n == 6) {
      // May consume the displacement byte, so callers must do this before reading an immediate
      // operand.
      put_memory();
    } else if (index && !plain_hl && (n == 4 || n == 5)) {
      put(index);
      put(n == 4 ? "H" : "L");
    } else {
      put(REG8[n]);
    }
  }
  void put_reg16(const char *const *table, int p) {
    if (p == 2) put_hl();
    else put(table[p]);
  }
  void put_number(int n) {
    char s[8];
    std::snprintf(s, sizeof s, "%d", n);
    put(s);
  }
};

void decode_cb(reader_t &r) {
  // DDCB/FDCB: the displacement comes before the opcode.
  if (r.index) {
    r.displacement = static_cast<signed char>(r.next());
    r.has_displacement = true;
  }
  const unsigned char op = r.next();
  // The fields used throughout: x is bits 7-6, y bits 5-3, z bits 2-0. The other decoders also
  // split y into p (bits 5-4) and q (bit 3).
  const int x = op >> 6, y = (op >> 3) & 7, z = op & 7;
  // Under a prefix every form works on (IX+d); those with another register
  // field (other than BIT) also load the result into that register.
  const bool copies = r.index && z != 6 && x != 1;
  // DD CB 05 00 has x = 0 and z = 0, so it reads "LD B,RLC (IX+$05)"; with z = 6 there is no
  // register to load.
  if (copies) {
    r.put("LD ");
    r.put(REG8[z]);
    r.put(",");
  }
  if (x == 0) {
    r.put(ROTATION[y]);
    r.put(" ");
  } else {
    r.put(x == 1 ? "BIT " : x == 2 ? "RES " : "SET ");
    r.put_number(y);
    r.put(",");
  }
  if (r.index) r.put_memory();
  else r.put(REG8[z]);
}

void decode_ed(reader_t &r) {
  const unsigned char op = r.next();
  const int x = op >> 6, y = (op >> 3) & 7, z = op & 7, p = y >> 1, q = y & 1;
  // Only A0-A3, A8-AB, B0-B3 and B8-BB pass this test, which also keeps both table indexes within
  // 0 to 3.
  if (x == 2 && z <= 3 && y >= 4) {
    r.put(BLOCK_OPS[y - 4][z]);
    return;
  }
  if (x != 1) {
    r.put(NO_OPERATION);
    return;
  }
  switch (z) {
    case 0:
      r.put(y == 6 ? "IN F" : "IN ");
      if (y != 6) r.put(REG8[y]);
      r.put(",(C)");
      break;
    case 1:
      r.put("OUT (C),");
      r.put(y == 6 ? "0" : REG8[y]);
      break;
    case 2:
      r.put(q ? "ADC HL," : "SBC HL,");
      r.put(REG16[p]);
      break;
    case 3:
      if (q) {
        r.put("LD ");
        r.put(REG16[p]);
        r.put(",(");
        r.put_word();
        r.put(")");
      } else {
        r.put("LD (");
        r.put_word();
        r.put("),");
        r.put(REG16[p]);
      }
      break;
    case 4: r.put("NEG"); break;
    case 5: r.put(q ? "RETI" : "RETN"); break;
    case 6:
      r.put("IM ");
      r.put_number(INTERRUPT_MODE[y]);
      break;
    default: r.put(ED_SPECIAL[y]); break;
  }
}

void decode_main(reader_t &r, unsigned char op) {
  const int x = op >> 6, y = (op >> 3) & 7, z = op & 7, p = y >> 1, q = y & 1;
  if (x == 1) {
    // By its fields 76 would be LD (HL),(HL); it has to be caught before the general load, with or
    // without a prefix.
    if (op == 0x76) {
      r.put("HALT");
      return;
    }
    // DD 66 d is LD H,(IX+d) with the real H, while DD 65 has no memory operand and is LD IXH,IXL.
    const bool memory = y == 6 || z == 6;
    r.put("LD ");
    r.put_reg8(y, memory);
    r.put(",");
    r.put_reg8(z, memory);
    return;
  }
  if (x == 2) {
    r.put(ARITHMETIC[y]);
    r.put_reg8(z);
    return;
  }
  if (x == 0) {
    switch (z) {
      case 0:
        if (y == 0) r.put("NOP");
        else if (y == 1) r.put("EX AF,AF'");
        else {
          r.put(y == 2 ? "DJNZ " : "JR ");
          if (y >= 4) {
            // Only the first four conditions exist for JR: 28 has y = 5, so CONDITION[1] gives JR
            // Z.
            r.put(CONDITION[y - 4]);
            r.put(",");
          }
          r.put_relative();
        }
        return;
      case 1:
        if (q) {
          r.put("ADD ");
          r.put_hl();
          r.put(",");
        } else {
          r.put("LD ");
        }
        // Under a prefix both operands follow it, so DD 29 reads ADD IX,IX.
        r.put_reg16(REG16, p);
        if (!q) {
          r.put(",");
          r.put_word();
        }
        return;
      case 2: {
        static const char *const POINTED[2] = {"(BC)", "(DE)"};
        r.put("LD ");
        if (q) {  // loads from memory
          if (p == 2) {
            r.put_hl();
            r.put(",(");
            r.put_word();
            r.put(")");
          } else {
            r.put("A,");
            if (p == 3) {
              r.put("(");
              r.put_word();
              r.put(")");
            } else {
              r.put(POINTED[p]);
            }
          }
        } else {
          if (p >= 2) {
            r.put("(");
            r.put_word();
            r.put(")");
          } else {
            r.put(POINTED[p]);
          }
          r.put(",");
          if (p == 2) r.put_hl();
          else r.put("A");
        }
        return;
      }
      case 3:
        r.put(q ? "DEC " : "INC ");
        r.put_reg16(REG16, p);
        return;
      case 4:
      case 5:
        r.put(z == 4 ? "INC " : "DEC ");
        r.put_reg8(y);
        return;
      case 6:
        r.put("LD ");
        // For DD 36 d n this reads d, and put_byte below then reads n; swapping them would
        // exchange displacement and value.
        r.put_reg8(y);
        r.put(",");
        r.put_byte();
        return;
      default: r.put(ACCUMULATOR_OPS[y]); return;
    }
  }
  switch (z) {
    case 0:
      r.put("RET ");
      r.put(CONDITION[y]);
      return;
    case 1:
      if (!q) {
        r.put("POP ");
        r.put_reg16(REG16_STACK, p);
      } else if (p == 0) {
        r.put("RET");
      } else if (p == 1) {
        r.put("EXX");
      } else if (p == 2) {
        r.put("JP ");
        // Written without parentheses, since the jump goes to the register's own value and reads
        // no memory.
        r.put_hl();
      } else {
        r.put("LD SP,");
        r.put_hl();
      }
      return;
    case 2:
    case 4:
      r.put(z == 2 ? "JP " : "CALL ");
      r.put(CONDITION[y]);
      r.put(",");
      r.put_word();
      return;
    case 3:
      switch (y) {
        case 0: r.put("JP "); r.put_word(); return;
        case 2: r.put("OUT ("); r.put_byte(); r.put("),A"); return;
        case 3: r.put("IN A,("); r.put_byte(); r.put(")"); return;
        case 4: r.put("EX (SP),"); r.put_hl(); return;
        // HL is literal here because the prefixes leave this exchange unchanged, unlike EX (SP),HL
        // above.
        case 5: r.put("EX DE,HL"); return;
        case 6: r.put("DI"); return;
        case 7: r.put("EI"); return;
        default: return;  // CB, handled by the caller
      }
    case 5:
      // With q set only CD arrives here, as DD, ED and FD are dealt with in z80_disassemble.
      if (!q) {
        r.put("PUSH ");
        r.put_reg16(REG16_STACK, p);
      } else {
        r.put("CALL ");
        r.put_word();
      }
      return;
    case 6:
      r.put(ARITHMETIC[y]);
      r.put_byte();
      return;
    default: {
      char s[8];
      // The target is y times 8: FF has y = 7 and gives RST $38.
      std::snprintf(s, sizeof s, "RST $%02X", y * 8);
      r.put(s);
      return;
    }
  }
}

}  // namespace

int z80_disassemble(const unsigned char code[Z80_DISASM_MAX_BYTES], unsigned short address, char *text) {
  reader_t r = {code, address, 0, nullptr, 0, false, text, 0};
  text[0] = 0;
  unsigned char op = r.next();
  if (op == 0xDD || op == 0xFD) {
    // Peeked at without consuming it, so that the caller finds the second prefix at the next
    // address and decodes it afresh.
    const unsigned char next = code[1];
    if (next == 0xDD || next == 0xFD || next == 0xED) {
      r.put(NO_OPERATION);
      return 1;
    }
    // An opcode that does not involve HL keeps its plain text but counts the prefix: DD 00 is
    // "NOP" with length 2.
    r.index = op == 0xDD ? "IX" : "IY";
    op = r.next();
  }
  if (op == 0xCB) decode_cb(r);
  else if (op == 0xED) decode_ed(r);
  else decode_main(r, op);
  return r.at;
}
