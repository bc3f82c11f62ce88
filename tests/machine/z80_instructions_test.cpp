// Results, flags and T-states of single instructions of every group, run
// with z80_step from 0x1000 on flat RAM.
#include "tests/machine/z80_fixture.h"

namespace {

// Start address of the code under test. The tests place data from 0x2000 up and the stack just
// below 0xF000, so neither overlaps it. Most expected program counters are written relative to
// CODE, but some rows hold its bytes as literals: CALL nn is three bytes long, so it pushes
// 0x1003, checked as 0x03 at 0xEFFE and 0x10 at 0xEFFF. Those rows must change along with this
// value.
constexpr unsigned short CODE = 0x1000;

// One row of the table: the bytes to run, the state before, the state expected after and the time
// taken. The registers and memory are globals, so setup and check can be plain function pointers.
// A lambda used for either must therefore capture nothing.
struct instruction_case_t {
  const char *name;
  // The whole instruction in memory order, with prefixes first and 16-bit operands low byte first:
  // 0x01, 0x34, 0x12 loads BC with 0x1234. The values are ints and are narrowed to bytes when
  // written to mem.
  std::vector<int> code;
  // Runs after pc and sp have been given their usual values, so a row may replace them. Whatever
  // it leaves alone keeps the value from SetUp, and some rows depend on that: RETI sets only
  // mem[0xF001] to 0x20 and returns to 0x2000 because mem[0xF000] is still 0.
  void (*setup)();
  void (*check)();
  // The total for the instruction including its prefixes: LD IX,nn takes 14, and a second DD in
  // front makes it 18. Conditional instructions need one row for each outcome, such as DJNZ with
  // 13 when it jumps and 8 when it falls through.
  int tstates;
};

// Stands in where a row has nothing to prepare or to check. The test calls both pointers without
// testing them, so a null pointer in a row would crash. A row with this as its check, such as OUT
// (C),A, tests the T-states alone.
void nothing() {}

// Expected flags are worked out by hand, often as the whole of F, so that a flag changed by
// mistake shows too. CP 0x28 with A = 0 gives 0xD8, which sets S, H, N and C (0x93); bits 5 and 3
// come from the operand 0x28, not from the result, making 0xBB. DAA with N set and A = 0x9A
// subtracts 0x60 and 0x06, leaving 0x34. In ADD HL,BC, 0x8F00 + 0x8100 leaves 0x1000 with carries
// out of bits 11 and 15, while S, Z and P/V stay as they were.
const instruction_case_t instruction_cases[] = {
    // main group: loads, 16-bit arithmetic, stack
    {"LD BC,nn", {0x01, 0x34, 0x12}, nothing, [] { EXPECT_EQ(b, 0x12); EXPECT_EQ(c, 0x34); }, 10},
    {"LD (BC),A", {0x02}, [] { a = 0x5A; b = 0x20; c = 0x00; }, [] { EXPECT_EQ(mem[0x2000], 0x5A); }, 7},
    {"INC BC wraps", {0x03}, [] { b = c = 0xFF; f = 0; }, [] { EXPECT_EQ(b, 0); EXPECT_EQ(c, 0); EXPECT_EQ(f, 0); }, 6},
    {"ADD HL,BC carries from bits 11 and 15", {0x09}, [] { h = 0x8F; l = 0x00; b = 0x81; c = 0x00; f = 0xC4; },
     [] { EXPECT_EQ(h, 0x10); EXPECT_EQ(f, 0xC4 | FLAG_H | FLAG_C); }, 11},
    {"LD (nn),HL", {0x22, 0x00, 0x30}, [] { h = 0xAB; l = 0xCD; },
     [] { EXPECT_EQ(mem[0x3000], 0xCD); EXPECT_EQ(mem[0x3001], 0xAB); }, 16},
    {"LD HL,(nn)", {0x2A, 0x00, 0x30}, [] { mem[0x3000] = 0x11; mem[0x3001] = 0x22; },
     [] { EXPECT_EQ(h, 0x22); EXPECT_EQ(l, 0x11); }, 16},
    {"LD A,(nn)", {0x3A, 0x00, 0x30}, [] { mem[0x3000] = 0x77; }, [] { EXPECT_EQ(a, 0x77); }, 13},
    {"INC (HL)", {0x34}, [] { h = 0x30; l = 0; mem[0x3000] = 0x7F; f = FLAG_C; },
     [] { EXPECT_EQ(mem[0x3000], 0x80); EXPECT_EQ(f, FLAG_S | FLAG_H | FLAG_P | FLAG_C); }, 11},
    {"DEC (HL)", {0x35}, [] { h = 0x30; l = 0; mem[0x3000] = 0x01; f = 0; },
     [] { EXPECT_EQ(mem[0x3000], 0); EXPECT_EQ(f, FLAG_Z | FLAG_N); }, 11},
    {"LD (HL),n", {0x36, 0x99}, [] { h = 0x30; l = 0x10; }, [] { EXPECT_EQ(mem[0x3010], 0x99); }, 10},
    {"LD B,(HL)", {0x46}, [] { h = 0x30; l = 0; mem[0x3000] = 0x42; }, [] { EXPECT_EQ(b, 0x42); }, 7},
    {"LD D,E", {0x53}, [] { e = 0x24; }, [] { EXPECT_EQ(d, 0x24); }, 4},
    {"PUSH BC", {0xC5}, [] { b = 0x12; c = 0x34; },
     [] { EXPECT_EQ(sp, 0xEFFE); EXPECT_EQ(mem[0xEFFE], 0x34); EXPECT_EQ(mem[0xEFFF], 0x12); }, 11},
    {"POP AF", {0xF1}, [] { sp = 0x3000; mem[0x3000] = 0xD7; mem[0x3001] = 0x99; },
     [] { EXPECT_EQ(a, 0x99); EXPECT_EQ(f, 0xD7); EXPECT_EQ(sp, 0x3002); }, 10},
    {"EX (SP),HL", {0xE3}, [] { sp = 0x3000; mem[0x3000] = 0x11; mem[0x3001] = 0x22; h = 0x33; l = 0x44; },
     [] { EXPECT_EQ(h, 0x22); EXPECT_EQ(l, 0x11); EXPECT_EQ(mem[0x3000], 0x44); EXPECT_EQ(mem[0x3001], 0x33); }, 19},
    {"EX AF,AF'", {0x08}, [] { a = 1; f = 2; a1 = 3; f1 = 4; },
     [] { EXPECT_EQ(a, 3); EXPECT_EQ(f, 4); EXPECT_EQ(a1, 1); EXPECT_EQ(f1, 2); }, 4},
    {"EXX", {0xD9}, [] { b = 1; c = 2; d = 3; e = 4; h = 5; l = 6; b1 = 7; h1 = 8; },
     [] { EXPECT_EQ(b, 7); EXPECT_EQ(h, 8); EXPECT_EQ(b1, 1); EXPECT_EQ(l1, 6); }, 4},
    {"LD SP,HL", {0xF9}, [] { h = 0x12; l = 0x34; }, [] { EXPECT_EQ(sp, 0x1234); }, 6},

    // jumps, calls and returns, taken and not taken
    {"JR back", {0x18, 0xFE}, nothing, [] { EXPECT_EQ(pc, CODE); }, 12},
    {"JR NZ not taken", {0x20, 0x10}, [] { f = FLAG_Z; }, [] { EXPECT_EQ(pc, CODE + 2); }, 7},
    {"JR NZ taken", {0x20, 0x10}, [] { f = 0; }, [] { EXPECT_EQ(pc, CODE + 0x12); }, 12},
    {"JR C taken", {0x38, 0x80}, [] { f = FLAG_C; }, [] { EXPECT_EQ(pc, CODE + 2 - 0x80); }, 12},
    {"DJNZ taken", {0x10, 0xFE}, [] { b = 2; }, [] { EXPECT_EQ(b, 1); EXPECT_EQ(pc, CODE); }, 13},
    {"DJNZ falls through", {0x10, 0xFE}, [] { b = 1; }, [] { EXPECT_EQ(b, 0); EXPECT_EQ(pc, CODE + 2); }, 8},
    {"JP nn", {0xC3, 0x00, 0x20}, nothing, [] { EXPECT_EQ(pc, 0x2000); }, 10},
    {"JP PE not taken", {0xEA, 0x00, 0x20}, [] { f = 0; }, [] { EXPECT_EQ(pc, CODE + 3); }, 10},
    {"JP M taken", {0xFA, 0x00, 0x20}, [] { f = FLAG_S; }, [] { EXPECT_EQ(pc, 0x2000); }, 10},
    {"CALL nn", {0xCD, 0x00, 0x20}, nothing,
     [] { EXPECT_EQ(pc, 0x2000); EXPECT_EQ(sp, 0xEFFE); EXPECT_EQ(mem[0xEFFE], 0x03); EXPECT_EQ(mem[0xEFFF], 0x10); }, 17},
    {"CALL NC not taken", {0xD4, 0x00, 0x20}, [] { f = FLAG_C; },
     [] { EXPECT_EQ(pc, CODE + 3); EXPECT_EQ(sp, 0xF000); }, 10},
    {"CALL PO taken", {0xE4, 0x00, 0x20}, [] { f = 0; }, [] { EXPECT_EQ(pc, 0x2000); }, 17},
    {"RET", {0xC9}, [] { sp = 0x3000; mem[0x3000] = 0x34; mem[0x3001] = 0x12; }, [] { EXPECT_EQ(pc, 0x1234); }, 10},
    {"RET Z not taken", {0xC8}, [] { f = 0; }, [] { EXPECT_EQ(pc, CODE + 1); }, 5},
    {"RET P taken", {0xF0}, [] { f = 0; sp = 0x3000; mem[0x3001] = 0x20; }, [] { EXPECT_EQ(pc, 0x2000); }, 11},
    {"RST 38", {0xFF}, nothing, [] { EXPECT_EQ(pc, 0x0038); EXPECT_EQ(mem[0xEFFE], 0x01); }, 11},
    {"JP (HL)", {0xE9}, [] { h = 0x23; l = 0x45; }, [] { EXPECT_EQ(pc, 0x2345); }, 4},
    {"HALT steps past itself and halts", {0x76}, nothing, [] { EXPECT_EQ(pc, CODE + 1); EXPECT_EQ(halted, 1); }, 4},
    {"a halted processor runs NOPs where it stands", {0x3C}, [] { halted = 1; a = 5; },
     [] { EXPECT_EQ(pc, CODE); EXPECT_EQ(a, 5); EXPECT_EQ(halted, 1); }, 4},

    // accumulator and flag instructions
    {"CP n: bits 5 and 3 from the operand", {0xFE, 0x28}, [] { a = 0; }, [] { EXPECT_EQ(f, 0xBB); EXPECT_EQ(a, 0); }, 7},
    {"SCF takes bits 5 and 3 from A", {0x37}, [] { a = 0x28; f = 0; }, [] { EXPECT_EQ(f, 0x29); }, 4},
    {"SCF after flags left alone keeps their bits 5 and 3", {0x37}, [] { a = 0; f = 0x28; },
     [] { EXPECT_EQ(f, 0x29); }, 4},
    {"SCF right after flags were set takes A's alone", {0x37}, [] { a = 0; f = 0x28; z80_set_q(f); },
     [] { EXPECT_EQ(f, 0x01); }, 4},
    {"CCF right after flags were set takes A's alone", {0x3F}, [] { a = 0x20; f = 0x09; z80_set_q(f); },
     [] { EXPECT_EQ(f, FLAG_5 | FLAG_H); }, 4},
    {"CCF moves C into H", {0x3F}, [] { a = 0; f = FLAG_C | FLAG_N; }, [] { EXPECT_EQ(f, FLAG_H); }, 4},
    {"CPL", {0x2F}, [] { a = 0x0F; f = 0; }, [] { EXPECT_EQ(a, 0xF0); EXPECT_EQ(f, FLAG_5 | FLAG_H | FLAG_N); }, 4},
    {"DAA after SUB corrects 0x60 above 0x99", {0x27}, [] { a = 0x9A; f = FLAG_N; },
     [] { EXPECT_EQ(a, 0x34); EXPECT_EQ(f, FLAG_5 | FLAG_N | FLAG_C); }, 4},
    {"DAA after SUB keeps H only below 6", {0x27}, [] { a = 0x15; f = FLAG_N | FLAG_H; },
     [] { EXPECT_EQ(a, 0x0F); EXPECT_EQ(f, FLAG_3 | FLAG_H | FLAG_P | FLAG_N); }, 4},
    {"DAA after ADD", {0x27}, [] { a = 0x9A; f = 0; }, [] { EXPECT_EQ(a, 0x00); EXPECT_EQ(f, FLAG_Z | FLAG_H | FLAG_P | FLAG_C); }, 4},
    {"RLCA", {0x07}, [] { a = 0x81; f = 0xFF; }, [] { EXPECT_EQ(a, 0x03); EXPECT_EQ(f, FLAG_S | FLAG_Z | FLAG_P | FLAG_C); }, 4},
    {"RRA", {0x1F}, [] { a = 0x01; f = 0; }, [] { EXPECT_EQ(a, 0x00); EXPECT_EQ(f, FLAG_C); }, 4},
    {"ADC A,(HL)", {0x8E}, [] { a = 0x7F; h = 0x30; l = 0; mem[0x3000] = 0; f = FLAG_C; },
     [] { EXPECT_EQ(a, 0x80); EXPECT_EQ(f, FLAG_S | FLAG_H | FLAG_P); }, 7},
    {"SBC A,n", {0xDE, 0x01}, [] { a = 0; f = FLAG_C; }, [] { EXPECT_EQ(a, 0xFE); EXPECT_EQ(f, (0xFE & 0xA8) | FLAG_S | FLAG_H | FLAG_N | FLAG_C); }, 7},
    {"AND sets H", {0xA0}, [] { a = 0xF0; b = 0x0F; }, [] { EXPECT_EQ(f, FLAG_Z | FLAG_H | FLAG_P); }, 4},
    {"EI blocks sampling", {0xFB}, nothing, [] { EXPECT_EQ(iff1, 1); EXPECT_EQ(iff2, 1); EXPECT_EQ(intsample, 0); }, 4},
    {"DI blocks sampling", {0xF3}, [] { iff1 = iff2 = 1; }, [] { EXPECT_EQ(iff1, 0); EXPECT_EQ(iff2, 0); EXPECT_EQ(intsample, 0); }, 4},
    {"IN A,(n) from an unanswered port", {0xDB, 0xFF}, [] { a = 0x12; }, [] { EXPECT_EQ(a, 0xFF); }, 11},
    {"OUT (n),A: no port adds T-states", {0xD3, 0x7F}, nothing, nothing, 11},

    // CB group
    {"SLL B", {0xCB, 0x30}, [] { b = 0x81; }, [] { EXPECT_EQ(b, 0x03); EXPECT_EQ(f, FLAG_P | FLAG_C); }, 8},
    {"BIT 7,B sets S for a set bit", {0xCB, 0x78}, [] { b = 0x80; f = 0; }, [] { EXPECT_EQ(f, FLAG_S | FLAG_H); }, 8},
    {"BIT 6,B leaves S", {0xCB, 0x70}, [] { b = 0xC0; f = 0; }, [] { EXPECT_EQ(f, FLAG_H); }, 8},
    {"BIT 0,B of a zero bit sets Z and P/V", {0xCB, 0x40}, [] { b = 0x28; f = FLAG_C; },
     [] { EXPECT_EQ(f, FLAG_Z | FLAG_P | FLAG_H | FLAG_C | 0x28); }, 8},
    {"BIT 1,(HL): bits 5 and 3 from MEMPTR", {0xCB, 0x4E}, [] { h = 0x30; l = 0; mem[0x3000] = 0x2A; f = 0; wz = 0x0800; },
     [] { EXPECT_EQ(f, FLAG_H | FLAG_3); }, 12},
    {"RLC (HL)", {0xCB, 0x06}, [] { h = 0x30; l = 0; mem[0x3000] = 0x80; }, [] { EXPECT_EQ(mem[0x3000], 0x01); EXPECT_EQ(f, FLAG_C); }, 15},
    {"SET 7,(HL)", {0xCB, 0xFE}, [] { h = 0x30; l = 0; }, [] { EXPECT_EQ(mem[0x3000], 0x80); }, 15},
    {"RES 0,A", {0xCB, 0x87}, [] { a = 0xFF; }, [] { EXPECT_EQ(a, 0xFE); }, 8},

    // ED group
    {"ED 77 does nothing", {0xED, 0x77}, [] { a = 0x12; f = 0x34; }, [] { EXPECT_EQ(a, 0x12); EXPECT_EQ(f, 0x34); EXPECT_EQ(pc, CODE + 2); }, 8},
    {"ED FE does nothing", {0xED, 0xFE}, nothing, [] { EXPECT_EQ(pc, CODE + 2); }, 8},
    {"ED 00 does nothing", {0xED, 0x00}, nothing, [] { EXPECT_EQ(pc, CODE + 2); }, 8},
    {"NEG", {0xED, 0x44}, [] { a = 0x80; }, [] { EXPECT_EQ(a, 0x80); EXPECT_EQ(f, FLAG_S | FLAG_P | FLAG_N | FLAG_C); }, 8},
    {"ED 7C is NEG", {0xED, 0x7C}, [] { a = 0x01; }, [] { EXPECT_EQ(a, 0xFF); }, 8},
    {"RETI restores IFF1", {0xED, 0x4D}, [] { iff1 = 0; iff2 = 1; mem[0xF001] = 0x20; },
     [] { EXPECT_EQ(pc, 0x2000); EXPECT_EQ(iff1, 1); }, 14},
    {"ED 55 restores IFF1", {0xED, 0x55}, [] { iff1 = 0; iff2 = 1; }, [] { EXPECT_EQ(iff1, 1); }, 14},
    {"RETN restores IFF1", {0xED, 0x45}, [] { iff1 = 0; iff2 = 1; }, [] { EXPECT_EQ(iff1, 1); }, 14},
    {"SBC HL,DE", {0xED, 0x52}, [] { h = 0x00; l = 0x00; d = 0; e = 1; f = 0; },
     [] { EXPECT_EQ(h, 0xFF); EXPECT_EQ(l, 0xFF); EXPECT_EQ(f, FLAG_S | FLAG_5 | FLAG_H | FLAG_3 | FLAG_N | FLAG_C); }, 15},
    {"ADC HL,HL resets N", {0xED, 0x6A}, [] { h = 0x40; l = 0; f = FLAG_N | FLAG_C; },
     [] { EXPECT_EQ(h, 0x80); EXPECT_EQ(l, 0x01); EXPECT_EQ(f, FLAG_S | FLAG_P); }, 15},
    {"LD (nn),SP", {0xED, 0x73, 0x00, 0x30}, [] { sp = 0xBEEF; },
     [] { EXPECT_EQ(mem[0x3000], 0xEF); EXPECT_EQ(mem[0x3001], 0xBE); }, 20},
    {"LD BC,(nn)", {0xED, 0x4B, 0x00, 0x30}, [] { mem[0x3000] = 0x34; mem[0x3001] = 0x12; },
     [] { EXPECT_EQ(b, 0x12); EXPECT_EQ(c, 0x34); }, 20},
    {"LD A,I copies IFF2", {0xED, 0x57}, [] { i = 0x80; iff2 = 1; f = FLAG_C; },
     [] { EXPECT_EQ(a, 0x80); EXPECT_EQ(f, FLAG_S | FLAG_P | FLAG_C); }, 9},
    {"LD I,A", {0xED, 0x47}, [] { a = 0x1E; }, [] { EXPECT_EQ(i, 0x1E); }, 9},
    {"LD R,A", {0xED, 0x4F}, [] { a = 0x85; }, [] { EXPECT_EQ(r, 0x85); EXPECT_EQ(radjust, 0x85); }, 9},
    {"LD A,R keeps bit 7 of R", {0xED, 0x5F}, [] { r = 0x80; radjust = 0x7E; },
     [] { EXPECT_EQ(a, 0x80); EXPECT_EQ(r, 0x80); EXPECT_EQ(f & FLAG_S, FLAG_S); }, 9},
    {"RLD", {0xED, 0x6F}, [] { a = 0x12; h = 0x30; l = 0; mem[0x3000] = 0x34; },
     [] { EXPECT_EQ(a, 0x13); EXPECT_EQ(mem[0x3000], 0x42); }, 18},
    {"RRD", {0xED, 0x67}, [] { a = 0x12; h = 0x30; l = 0; mem[0x3000] = 0x34; f = FLAG_C; },
     [] { EXPECT_EQ(a, 0x14); EXPECT_EQ(mem[0x3000], 0x23); EXPECT_EQ(f, FLAG_P | FLAG_C); }, 18},
    {"IN B,(C) flags from the byte", {0xED, 0x40}, [] { b = 0xFE; c = 0xFF; f = FLAG_C; },
     [] { EXPECT_EQ(b, 0xFF); EXPECT_EQ(f, FLAG_S | FLAG_5 | FLAG_3 | FLAG_P | FLAG_C); }, 12},
    {"ED 70 sets flags and stores nothing", {0xED, 0x70}, [] { b = 0xFE; c = 0xFF; f = 0; h = l = 0x11; },
     [] { EXPECT_EQ(h, 0x11); EXPECT_EQ(l, 0x11); EXPECT_EQ(f, FLAG_S | FLAG_5 | FLAG_3 | FLAG_P); }, 12},
    {"OUT (C),A", {0xED, 0x79}, [] { b = 0xFF; c = 0x7F; }, nothing, 12},
    {"ED 71 writes to (C)", {0xED, 0x71}, [] { b = 0xFF; c = 0x7F; }, nothing, 12},
    {"LDI: bits 5 and 3 from A plus the byte", {0xED, 0xA0}, [] { h = 0x30; l = 0; d = 0x31; e = 0; b = 0; c = 1; mem[0x3000] = 0x28; f = 0xFF; },
     [] { EXPECT_EQ(mem[0x3100], 0x28); EXPECT_EQ(l, 1); EXPECT_EQ(e, 1); EXPECT_EQ(c, 0);
          // S, Z and C survive from the initial 0xFF, H and N are reset, and P/V is clear because
          // BC has reached 0. Bit 3 of F is bit 3 of A plus the byte, but bit 5 of F is bit 1 of
          // that sum. With A at 0 the sum is 0x28, so FLAG_3 is set and FLAG_5 is not, although
          // bit 5 of the sum itself is 1.
          EXPECT_EQ(f, FLAG_S | FLAG_Z | FLAG_3 | FLAG_C); }, 16},
    {"LDIR repeating step", {0xED, 0xB0}, [] { h = 0x30; l = 0; d = 0x31; e = 0; b = 0; c = 2; },
     [] { EXPECT_EQ(pc, CODE); EXPECT_EQ(c, 1); EXPECT_NE(f & FLAG_P, 0); }, 21},
    {"LDDR last step", {0xED, 0xB8}, [] { h = 0x30; l = 5; d = 0x31; e = 5; b = 0; c = 1; mem[0x3005] = 9; },
     [] { EXPECT_EQ(pc, CODE + 2); EXPECT_EQ(mem[0x3105], 9); EXPECT_EQ(l, 4); EXPECT_EQ(f & FLAG_P, 0); }, 16},
    {"CPIR stops on a match", {0xED, 0xB1}, [] { a = 0x42; h = 0x30; l = 0; b = 0; c = 5; mem[0x3000] = 0x42; },
     [] { EXPECT_EQ(pc, CODE + 2); EXPECT_NE(f & FLAG_Z, 0); EXPECT_NE(f & FLAG_P, 0); }, 16},
    {"CPDR repeats without a match", {0xED, 0xB9}, [] { a = 0x42; h = 0x30; l = 0; b = 0; c = 5; },
     [] { EXPECT_EQ(pc, CODE); EXPECT_EQ(l, 0xFF); EXPECT_EQ(h, 0x2F); }, 21},
    {"OTIR repeating step", {0xED, 0xB3}, [] { b = 2; c = 0x7F; h = 0x30; l = 0; },
     [] { EXPECT_EQ(pc, CODE); EXPECT_EQ(b, 1); EXPECT_EQ(f, 0); }, 21},
    {"OUTI: flags from the byte and the new L", {0xED, 0xA3}, [] { b = 0x12; c = 0xFD; h = 0x30; l = 0xFE; mem[0x30FE] = 0x81; },
     [] { EXPECT_EQ(b, 0x11); EXPECT_EQ(l, 0xFF); EXPECT_EQ(f, FLAG_N | FLAG_H | FLAG_C | FLAG_P); }, 16},
    {"INIR last step", {0xED, 0xB2}, [] { b = 1; c = 0xFF; h = 0x30; l = 0; },
     [] { EXPECT_EQ(pc, CODE + 2); EXPECT_EQ(b, 0); EXPECT_EQ(mem[0x3000], 0xFF); EXPECT_NE(f & FLAG_Z, 0); }, 16},

    // index prefixes
    {"LD IX,nn", {0xDD, 0x21, 0x34, 0x12}, nothing, [] { EXPECT_EQ(ix, 0x1234); EXPECT_EQ(h, 0); }, 14},
    {"two DD prefixes", {0xDD, 0xDD, 0x21, 0x34, 0x12}, nothing, [] { EXPECT_EQ(ix, 0x1234); }, 18},
    {"the last prefix wins", {0xDD, 0xFD, 0x21, 0x34, 0x12}, nothing, [] { EXPECT_EQ(iy, 0x1234); EXPECT_EQ(ix, 0); }, 18},
    {"LD H,(IX+5) uses the real H", {0xDD, 0x66, 0x05}, [] { ix = 0x4200; mem[0x4205] = 0x77; },
     [] { EXPECT_EQ(h, 0x77); EXPECT_EQ(ix, 0x4200); }, 19},
    {"LD IXH,IXL", {0xDD, 0x65}, [] { ix = 0x1234; }, [] { EXPECT_EQ(ix, 0x3434); }, 8},
    {"LD IYL,n", {0xFD, 0x2E, 0x99}, [] { iy = 0x1234; }, [] { EXPECT_EQ(iy, 0x1299); }, 11},
    {"INC IXH", {0xDD, 0x24}, [] { ix = 0x7F00; }, [] { EXPECT_EQ(ix, 0x8000); EXPECT_NE(f & FLAG_P, 0); }, 8},
    {"ADD A,IYL", {0xFD, 0x85}, [] { a = 1; iy = 0x0002; }, [] { EXPECT_EQ(a, 3); }, 8},
    {"LD (IX-1),L uses the real L", {0xDD, 0x75, 0xFF}, [] { ix = 0x3001; l = 0x5C; },
     [] { EXPECT_EQ(mem[0x3000], 0x5C); }, 19},
    {"LD (IY+d),n", {0xFD, 0x36, 0x02, 0xAA}, [] { iy = 0x3000; }, [] { EXPECT_EQ(mem[0x3002], 0xAA); }, 19},
    {"INC (IX+d)", {0xDD, 0x34, 0x01}, [] { ix = 0x3000; mem[0x3001] = 0xFF; },
     [] { EXPECT_EQ(mem[0x3001], 0); EXPECT_NE(f & FLAG_Z, 0); }, 23},
    {"CP (IY+d)", {0xFD, 0xBE, 0x00}, [] { iy = 0x3000; a = 5; mem[0x3000] = 5; }, [] { EXPECT_NE(f & FLAG_Z, 0); }, 19},
    {"ADD IX,IX", {0xDD, 0x29}, [] { ix = 0x8000; }, [] { EXPECT_EQ(ix, 0); EXPECT_NE(f & FLAG_C, 0); }, 15},
    {"LD (nn),IY", {0xFD, 0x22, 0x00, 0x30}, [] { iy = 0xBEEF; }, [] { EXPECT_EQ(mem[0x3000], 0xEF); }, 20},
    {"PUSH IX", {0xDD, 0xE5}, [] { ix = 0x1234; }, [] { EXPECT_EQ(mem[0xEFFE], 0x34); EXPECT_EQ(mem[0xEFFF], 0x12); }, 15},
    {"EX (SP),IY", {0xFD, 0xE3}, [] { iy = 0x1234; sp = 0x3000; mem[0x3000] = 0x78; mem[0x3001] = 0x56; },
     [] { EXPECT_EQ(iy, 0x5678); EXPECT_EQ(mem[0x3000], 0x34); }, 23},
    {"JP (IX)", {0xDD, 0xE9}, [] { ix = 0x2222; }, [] { EXPECT_EQ(pc, 0x2222); }, 8},
    {"LD SP,IY", {0xFD, 0xF9}, [] { iy = 0x2222; }, [] { EXPECT_EQ(sp, 0x2222); }, 10},
    {"EX DE,HL ignores the prefix", {0xDD, 0xEB}, [] { d = 1; h = 2; ix = 0x3333; },
     [] { EXPECT_EQ(d, 2); EXPECT_EQ(h, 1); EXPECT_EQ(ix, 0x3333); }, 8},
    {"ED ignores the prefix", {0xDD, 0xED, 0x6A}, [] { h = 0x01; l = 0; ix = 0x4000; f = 0; },
     [] { EXPECT_EQ(h, 0x02); EXPECT_EQ(ix, 0x4000); }, 19},
    {"a plain load runs unchanged after DD", {0xDD, 0x41}, [] { c = 9; }, [] { EXPECT_EQ(b, 9); }, 8},
    {"RLC (IY+5)", {0xFD, 0xCB, 0x05, 0x06}, [] { iy = 0x3000; mem[0x3005] = 0x81; },
     [] { EXPECT_EQ(mem[0x3005], 0x03); EXPECT_EQ(f, FLAG_P | FLAG_C); }, 23},
    {"DD CB d 00 also loads B", {0xDD, 0xCB, 0x05, 0x00}, [] { ix = 0x3000; mem[0x3005] = 0x81; },
     [] { EXPECT_EQ(mem[0x3005], 0x03); EXPECT_EQ(b, 0x03); }, 23},
    {"DD CB d 40 tests without copying into B", {0xDD, 0xCB, 0x05, 0x40}, [] { ix = 0x3000; b = 0x11; mem[0x3005] = 0x28; },
     [] { EXPECT_EQ(b, 0x11); EXPECT_EQ(f & (FLAG_Z | FLAG_5 | FLAG_3), FLAG_Z | FLAG_5); }, 20},
    {"DD CB d with H copies into the real H", {0xDD, 0xCB, 0xFF, 0xFC}, [] { ix = 0x3001; },
     [] { EXPECT_EQ(mem[0x3000], 0x80); EXPECT_EQ(h, 0x80); EXPECT_EQ(ix, 0x3001); }, 23},
    {"SET 0,(IX+d) leaves the registers", {0xDD, 0xCB, 0x00, 0xC6}, [] { ix = 0x3000; b = 0x55; },
     [] { EXPECT_EQ(mem[0x3000], 0x01); EXPECT_EQ(b, 0x55); }, 23},
};

// GoogleTest finds this overload through the type's namespace and prints the row's name with a
// failure. Without it the parameter would be shown as a dump of the struct's raw bytes. It has to
// stay in the same namespace as instruction_case_t to be found.
void PrintTo(const instruction_case_t &c, std::ostream *os) { *os << c.name; }

// Adds GetParam to the fixture. WithParamInterface is used rather than TestWithParam because
// Z80Fixture already derives from ::testing::Test, and a second Test base would be ambiguous.
// GoogleTest builds a new object and calls SetUp for each row, so no row sees registers or memory
// left by another.
class Instructions : public Z80Fixture, public ::testing::WithParamInterface<instruction_case_t> {};

TEST_P(Instructions, ResultFlagsAndTStates) {
  const instruction_case_t &tc = GetParam();
  // Written byte by byte because poke takes an initializer_list, which cannot be made from a
  // vector at run time.
  for (size_t k = 0; k < tc.code.size(); k++) mem[CODE + k] = (unsigned char)tc.code[k];
  pc = CODE;
  // The first push goes to 0xEFFF and 0xEFFE, high byte first, which is where the PUSH, CALL and
  // RST rows look.
  sp = 0xF000;
  // Has to come after pc and sp are set, or the rows that move the stack to 0x3000 would lose
  // their value again.
  tc.setup();
  // Taken after setup, so only the instruction's own T-states are in the difference.
  unsigned before = tstates;
  // A prefix is a step of its own, and run_instruction goes on stepping while new_ixoriy is set.
  // The check therefore sees the finished instruction and t is the sum of all its steps.
  int t = run_instruction();
  EXPECT_EQ(t, tc.tstates);
  // The returned count and the global clock are separate results, and the rest of the machine is
  // timed by the clock. A step that returns the right number but advances tstates by another fails
  // here.
  EXPECT_EQ(tstates - before, (unsigned)tc.tstates);
  tc.check();
}

// Makes a test name from a row's name. GoogleTest accepts only letters, digits and underscores
// there and requires the names to be unique, so every other character becomes an underscore: row
// 1, "LD (BC),A", turns into LD__BC__A_1.
std::string case_name(const ::testing::TestParamInfo<instruction_case_t> &info) {
  std::string out;
  // The cast matters because isalnum is undefined for negative values, which a plain char can
  // hold.
  for (const char *p = info.param.name; *p; p++) out += isalnum((unsigned char)*p) ? *p : '_';
  // The index keeps names apart that differ only in punctuation. Inserting a row renumbers all
  // rows after it, so a test filter that includes the number has to be adapted.
  return out + "_" + std::to_string(info.index);
}

// Creates one test per row, with names such as Z80/Instructions.ResultFlagsAndTStates/LD_BC_nn_0.
// A row added to the table needs no further registration.
INSTANTIATE_TEST_SUITE_P(Z80, Instructions, ::testing::ValuesIn(instruction_cases), case_name);

// The interrupt mode encodings of the eight IM opcodes.
TEST_F(Z80Fixture, InterruptModeEncoding) {
  // The value in im is bits 4 and 3 of the opcode, not the number in the instruction's name: 0x5E
  // has both bits set and gives 3, which is the vectored mode, and 0x56 gives 2. Bit 5 makes no
  // difference, so 0x46 and 0x66 both give 0.
  const struct { int opcode, mode; } modes[] = {
      {0x46, 0}, {0x66, 0}, {0x4E, 1}, {0x6E, 1}, {0x56, 2}, {0x76, 2}, {0x5E, 3}, {0x7E, 3},
  };
  for (const auto &m : modes) {
    poke(CODE, {0xED, m.opcode});
    pc = CODE;
    // A value no opcode produces. Without it, 0x66 would pass on the 0 left by 0x46 even if it did
    // nothing.
    im = 9;
    EXPECT_EQ(run_instruction(), 8);
    EXPECT_EQ(im, m.mode) << std::hex << m.opcode;
  }
}

// Every byte that is not an ED instruction is an 8 T-state no-operation.
TEST_F(Z80Fixture, UndefinedEdOpcodesDoNothing) {
  for (int opcode = 0; opcode < 256; opcode++) {
    // The defined opcodes are 0x40 to 0x7F without 0x77 and 0x7F, the block instructions, and the
    // LOAD and SAVE traps 0xFC and 0xFD. The block instructions are those from 0xA0 to 0xBF whose
    // low three bits are below 4: 0xA3 and 0xA8 count, 0xA4 does not. That makes 62 + 16 + 2 = 80,
    // leaving 176 to run. A newly implemented ED opcode must be added here.
    bool defined = (opcode >= 0x40 && opcode < 0x80 && opcode != 0x77 && opcode != 0x7F) ||
                   (opcode >= 0xA0 && opcode < 0xC0 && (opcode & 7) < 4) || opcode == 0xFC ||
                   opcode == 0xFD;
    if (defined) continue;
    poke(CODE, {0xED, opcode});
    pc = CODE;
    // Set again for every opcode, since all of them run on one machine without a new SetUp. The
    // values differ from each other, so a copy between these registers shows as well as a
    // calculation.
    a = 0x11; f = 0x22; b = 0x33; c = 0x44; h = 0x30; l = 0x00; sp = 0xF000;
    EXPECT_EQ(run_instruction(), 8) << std::hex << opcode;
    // Two bytes on and no more: an opcode wrongly decoded as one with an operand, such as LD
    // (nn),BC, would end at CODE + 4.
    EXPECT_EQ(pc, CODE + 2);
    EXPECT_EQ(a, 0x11); EXPECT_EQ(f, 0x22); EXPECT_EQ(b, 0x33); EXPECT_EQ(c, 0x44);
    EXPECT_EQ(sp, 0xF000);
  }
}

// Each opcode fetch counts once in the refresh counter: two for CB, ED and a
// prefixed instruction, two for DD CB (and none for the displacement).
TEST_F(Z80Fixture, RefreshCounterCountsOpcodeFetches) {
  // After DD CB neither the displacement nor the last byte counts, so four bytes give 2. Each DD
  // of a chain counts, so DD DD 00 gives 3. LDIR is counted for a single repetition, because every
  // repetition is a step of its own that fetches both opcode bytes again.
  const struct { std::vector<int> code; int fetches; } cases[] = {
      {{0x00}, 1}, {{0xCB, 0x00}, 2}, {{0xED, 0x44}, 2}, {{0xDD, 0x21, 0, 0}, 2},
      {{0xDD, 0xCB, 0x00, 0x06}, 2}, {{0xDD, 0xDD, 0x00}, 3}, {{0xED, 0xB0}, 2},
  };
  for (const auto &tc : cases) {
    // Bytes of a longer earlier case may remain behind a shorter one. They are not reached, as
    // each case holds a whole instruction and only one is run.
    for (size_t k = 0; k < tc.code.size(); k++) mem[CODE + k] = (unsigned char)tc.code[k];
    pc = CODE;
    // Starting from 0 makes the counter's value after the run equal to the number of fetches.
    radjust = 0;
    // BC = 0 counts as 65536 for LDIR: the first step lowers it to 0xFFFF and puts pc back on the
    // instruction. The next case is unaffected because pc is set anew each time round.
    b = c = 0;
    run_instruction();
    EXPECT_EQ(radjust, tc.fetches);
  }
}

// Checks the order of counting and loading within LD R,A and LD A,R. The store into R comes after
// that instruction's own two fetches, so R holds exactly the value of A, and the read comes after
// the two fetches of LD A,R.
TEST_F(Z80Fixture, LoadARightAfterLoadRACountsBothFetches) {
  poke(CODE, {0xED, 0x4F, 0xED, 0x5F});
  pc = CODE;
  a = 0x12;
  run_instruction();
  // Continues at CODE + 2, where the first instruction left pc. Setting R or pc in between would
  // break the sequence being measured.
  run_instruction();
  // 0x12 from A, plus one for ED and one for 5F. A result of 0x12 would mean that the second
  // instruction's fetches were missed, and 0x16 that those of LD R,A were added on top of the
  // stored value.
  EXPECT_EQ(a, 0x14);
}

}  // namespace
