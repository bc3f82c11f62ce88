// Sweeps over the operand space of the instructions whose flags are easy
// to get subtly wrong, against reference computations written from the
// instructions' definitions (signed and unsigned arithmetic on ints, bit
// counting) rather than from flag tables.
#include "tests/machine/z80_fixture.h"

namespace {

constexpr unsigned short CODE = 0x1000;

// Only bits 0 to 7 are counted, so anything above them in v is ignored. Zero has no set bits and
// counts as even.
bool even_parity(unsigned v) {
  int n = 0;
  for (int k = 0; k < 8; k++) n += (v >> k) & 1;
  return n % 2 == 0;
}

// The flag bits that follow directly from a result byte: bits 7, 5 and 3 are copied from it, and
// 0x40 is set when it is zero. The mask comes first so that a wider value such as 0x100 still
// tests as zero.
unsigned sz_xy(unsigned v) {
  v &= 0xFF;
  return (v & 0x80) | (v == 0 ? 0x40 : 0) | (v & 0x28);
}

class Sweep : public Z80Fixture {
 protected:
  // Pokes the bytes at CODE and executes one instruction, however many were poked. A test that
  // pokes two must move pc and call run_instruction itself for the second. The return value is
  // what the tests compare with T-state counts.
  int run(std::initializer_list<int> code) {
    poke(CODE, code);
    pc = CODE;
    return run_instruction();
  }
};

// ---- 16-bit ADC and SBC ---------------------------------------------------

unsigned ref_adc16(unsigned x, unsigned y, unsigned carry, unsigned *result) {
  unsigned total = x + y + carry;
  // Reading the operands as signed and adding in int cannot wrap, so overflow is simply a sum
  // outside the 16-bit signed range: 0x7FFF + 0 with carry gives 32768 and sets 0x04.
  int signed_total = (int16_t)x + (int16_t)y + (int)carry;
  unsigned res = total & 0xFFFF;
  *result = res;
  // Bits 7, 5 and 3 come from the high byte of the result, but the zero test covers all 16 bits:
  // 0x0001 has a zero high byte and must not set 0x40.
  unsigned fl = ((res >> 8) & 0xA8) | (res == 0 ? 0x40 : 0);
  // Half carry is the carry out of bit 11, as in 0x0FFF + 0x0001.
  if ((x & 0xFFF) + (y & 0xFFF) + carry > 0xFFF) fl |= 0x10;
  if (signed_total < -32768 || signed_total > 32767) fl |= 0x04;
  if (total > 0xFFFF) fl |= 0x01;
  return fl;
}

unsigned ref_sbc16(unsigned x, unsigned y, unsigned carry, unsigned *result) {
  // Signed ints let a borrow show as a negative total: 0x0000 - 0x0001 is -1, which masks to
  // 0xFFFF and sets carry.
  int total = (int)x - (int)y - (int)carry;
  int signed_total = (int16_t)x - (int16_t)y - (int)carry;
  unsigned res = (unsigned)total & 0xFFFF;
  *result = res;
  unsigned fl = ((res >> 8) & 0xA8) | (res == 0 ? 0x40 : 0) | 0x02;
  if ((int)(x & 0xFFF) - (int)(y & 0xFFF) - (int)carry < 0) fl |= 0x10;
  if (signed_total < -32768 || signed_total > 32767) fl |= 0x04;
  if (total < 0) fl |= 0x01;
  return fl;
}

TEST_F(Sweep, SixteenBitAdcAndSbcOverEdgesAndRandomOperands) {
  std::vector<std::pair<unsigned, unsigned>> operands;
  const unsigned edges[] = {0x0000, 0x0001, 0x00FF, 0x0FFF, 0x1000, 0x7FFE, 0x7FFF,
                            0x8000, 0x8001, 0xF000, 0xFFFE, 0xFFFF, 0x5555, 0xAAAA};
  for (unsigned x : edges)
    for (unsigned y : edges) operands.push_back({x, y});
  // The fixed seed makes the operands the same on each run, so a failure can be repeated.
  unsigned seed = 12345;
  for (int k = 0; k < 60000; k++) {
    seed = seed * 1103515245u + 12345u;
    // The upper half is used because the low bits of this kind of generator repeat after very
    // short periods.
    unsigned x = seed >> 16;
    seed = seed * 1103515245u + 12345u;
    operands.push_back({x, seed >> 16});
  }
  for (auto [x, y] : operands)
    for (unsigned carry = 0; carry < 2; carry++)
      for (bool subtract : {false, true}) {
        h = (unsigned char)(x >> 8); l = (unsigned char)x;
        d = (unsigned char)(y >> 8); e = (unsigned char)y;
        // All flags except carry start set, so one that the instruction forgets to clear shows up
        // in the comparison.
        f = (unsigned char)(carry ? 0xFF : 0xFE & ~1);
        run({0xED, subtract ? 0x52 : 0x5A});
        unsigned want;
        unsigned want_f = subtract ? ref_sbc16(x, y, carry, &want) : ref_adc16(x, y, carry, &want);
        unsigned got = (h << 8) | l;
        ASSERT_EQ(got, want) << std::hex << x << (subtract ? " - " : " + ") << y << " c" << carry;
        ASSERT_EQ(f, want_f) << std::hex << x << (subtract ? " - " : " + ") << y << " c" << carry;
      }
}

// ---- DAA ----------------------------------------------------------------------

TEST_F(Sweep, DaaFollowsTheAdjustRuleForEveryInput) {
  for (unsigned in_a = 0; in_a < 256; in_a++)
    for (unsigned nhc = 0; nhc < 8; nhc++) {
      unsigned in_f = ((nhc & 4) ? 0x02 : 0) | ((nhc & 2) ? 0x10 : 0) | ((nhc & 1) ? 0x01 : 0);
      bool n = in_f & 0x02, half = in_f & 0x10, carry = in_f & 0x01;
      // The low digit is corrected by 6 after a half carry or above 9, the
      // high one by 0x60 after a carry or when A is above 99: added after
      // an addition, taken away after a subtraction. The carry out is the
      // high correction; the half carry is the low digit's own carry or
      // borrow.
      unsigned lo = in_a & 0x0F;
      unsigned k = (half || lo > 9) ? 0x06 : 0;
      bool out_c = carry || in_a > 0x99;
      if (out_c) k |= 0x60;
      int full = n ? (int)in_a - (int)k : (int)in_a + (int)k;
      unsigned res = (unsigned)full & 0xFF;
      bool out_h = n ? (int)lo - (int)(k & 0x0F) < 0 : lo + (k & 0x0F) > 15;
      unsigned want_f = sz_xy(res) | (out_h ? 0x10 : 0) | (even_parity(res) ? 0x04 : 0) |
                        (n ? 0x02 : 0) | (out_c ? 0x01 : 0);
      a = (unsigned char)in_a;
      f = (unsigned char)in_f;
      EXPECT_EQ(run({0x27}), 4);
      ASSERT_EQ(a, res) << std::hex << in_a << " f" << in_f;
      ASSERT_EQ(f, want_f) << std::hex << in_a << " f" << in_f;
    }
}

// Decimal arithmetic on valid BCD operands gives the decimal result.
TEST_F(Sweep, DaaMakesBcdSumsAndDifferences) {
  // Valid for 0 to 99 only, which is why the sums and differences below are reduced modulo 100
  // first.
  auto bcd = [](int v) { return (unsigned)(((v / 10) << 4) | (v % 10)); };
  for (int x = 0; x < 100; x++)
    for (int y = 0; y < 100; y++) {
      a = (unsigned char)bcd(x);
      b = (unsigned char)bcd(y);
      f = 0;
      run({0x80, 0x27});  // ADD A,B; DAA
      // run stopped after the ADD. DAA is started here with the accumulator and flags the ADD
      // left: 58 + 67 gives 0xBF, which DAA turns into 0x25 with carry.
      pc = CODE + 1;
      run_instruction();
      ASSERT_EQ(a, bcd((x + y) % 100)) << x << "+" << y;
      ASSERT_EQ(f & 0x01, (x + y >= 100) ? 1 : 0) << x << "+" << y;
      // DAA overwrote A, so it is reloaded, while B still holds y. The stale flags do no harm
      // because SUB ignores the incoming carry. For 12 - 34 the result is 0x78 with carry, the
      // borrow.
      a = (unsigned char)bcd(x);
      run({0x90, 0x27});  // SUB B; DAA
      pc = CODE + 1;
      run_instruction();
      ASSERT_EQ(a, bcd((x - y + 100) % 100)) << x << "-" << y;
      ASSERT_EQ(f & 0x01, (x < y) ? 1 : 0) << x << "-" << y;
    }
}

// ---- CPI and CPD --------------------------------------------------------------

TEST_F(Sweep, CpiAndCpdFlagsForEveryAccumulatorAndByte) {
  for (int down = 0; down < 2; down++)
    for (unsigned count = 1; count <= 2; count++)
      for (unsigned in_a = 0; in_a < 256; in_a++)
        for (unsigned v = 0; v < 256; v++) {
          a = (unsigned char)in_a;
          h = 0x30; l = 0x80;
          mem[0x3080] = (unsigned char)v;
          b = 0; c = (unsigned char)count;
          unsigned carry = (v ^ in_a) & 1;
          f = (unsigned char)(carry ? 0xFF : 0x00);
          EXPECT_EQ(run({0xED, down ? 0xA9 : 0xA1}), 16);
          unsigned res = (in_a - v) & 0xFF;
          bool half = (in_a & 0x0F) < (v & 0x0F);
          // Bits 5 and 3: bits 1 and 3 of the difference less the half borrow.
          unsigned n = (res - (half ? 1 : 0)) & 0xFF;
          unsigned want = (res & 0x80) | (res == 0 ? 0x40 : 0) | ((n & 0x02) ? 0x20 : 0) | (n & 0x08) |
                          (half ? 0x10 : 0) | (count - 1 != 0 ? 0x04 : 0) | 0x02 | carry;
          ASSERT_EQ(f, want) << std::hex << in_a << " " << v << " bc" << count;
          ASSERT_EQ(a, in_a);
          ASSERT_EQ(l, down ? 0x7F : 0x81);
          ASSERT_EQ(c, count - 1);
        }
}

// ---- block input and output --------------------------------------------------

// The flags of INI, IND, OUTI and OUTD from the byte moved, k (the byte
// plus C stepped for input, plus the new L for output) and the decremented
// B: S, Z, 5 and 3 of B, N the byte's bit 7, H and C the carry out of k,
// P/V the parity of k's low three bits xor B.
unsigned ref_block_io(unsigned v, unsigned k, unsigned nb) {
  return sz_xy(nb) | ((v & 0x80) ? 0x02 : 0) | (k > 0xFF ? 0x11 : 0) | (even_parity((k & 7) ^ nb) ? 0x04 : 0);
}

TEST_F(Sweep, BlockInputFlagsDependOnTheByteCAndTheDecrementedB) {
  for (int down = 0; down < 2; down++)
    for (unsigned in_b = 0; in_b < 256; in_b++)
      for (unsigned in_c = 0; in_c < 256; in_c++) {
        if ((in_c & 0x05) != 0x05) continue;  // ports that nothing answers: no printer, no keyboard
        b = (unsigned char)in_b;
        c = (unsigned char)in_c;
        h = 0x30; l = 0x80;
        f = (unsigned char)((in_b & 1) ? 0xFF : 0x00);
        run({0xED, down ? 0xAA : 0xA2});
        unsigned nb = (in_b - 1) & 0xFF;
        const unsigned v = 0xFF;  // what an unanswered port reads
        unsigned want = ref_block_io(v, v + ((down ? in_c - 1 : in_c + 1) & 0xFF), nb);
        ASSERT_EQ(mem[0x3080], v);
        ASSERT_EQ(b, nb);
        ASSERT_EQ(f, want) << std::hex << in_b << " " << in_c << (down ? " IND" : " INI");
        ASSERT_EQ(l, down ? 0x7F : 0x81);
      }
}

TEST_F(Sweep, BlockOutputFlagsDependOnTheByteTheNewLAndTheDecrementedB) {
  for (int down = 0; down < 2; down++)
    for (unsigned in_b = 0; in_b < 256; in_b++)
      for (unsigned v = 0; v < 256; v += 17)
        for (unsigned in_l : {0x00u, 0x80u, 0xF0u, 0xFFu}) {
          b = (unsigned char)in_b;
          c = 0x7F;  // a port that nothing decodes
          h = 0x30; l = (unsigned char)in_l;
          mem[0x3000 + in_l] = (unsigned char)v;
          f = (unsigned char)((v & 1) ? 0xFF : 0x00);
          EXPECT_EQ(run({0xED, down ? 0xAB : 0xA3}), 16);
          unsigned nb = (in_b - 1) & 0xFF;
          unsigned new_l = (down ? in_l - 1 : in_l + 1) & 0xFF;
          ASSERT_EQ(f, ref_block_io(v, v + new_l, nb)) << std::hex << in_b << " " << v << " " << in_l;
          ASSERT_EQ(l, new_l);
        }
}

// The port's high byte is B before the decrement: the keyboard row of
// B = 0xFE is read, not the row of 0xFD.
TEST_F(Sweep, BlockInputAddressesThePortWithTheUndecrementedB) {
  for (int n = 0; n < 8; n++) keyports[n] = 0xFF;
  keyports[0] = 0xFE;  // SHIFT held
  b = 0xFE;
  c = 0xFE;
  h = 0x30; l = 0x00;
  run({0xED, 0xA2});
  // EXPECT rather than ASSERT lets the test go on after a mismatch, so the key is still released
  // below.
  EXPECT_EQ(mem[0x3000], 0x7E);
  keyports[0] = 0xFF;
}

// ---- rotates, shifts and bit operations on (IX+d) ------------------------------

unsigned ref_shift(int kind, unsigned v, unsigned carry_in, unsigned *carry_out) {
  unsigned top = (v >> 7) & 1, bottom = v & 1;
  unsigned res;
  switch (kind) {
    case 0: res = (v << 1) | top; *carry_out = top; break;            // RLC
    case 1: res = (v >> 1) | (bottom << 7); *carry_out = bottom; break;  // RRC
    case 2: res = (v << 1) | carry_in; *carry_out = top; break;       // RL
    case 3: res = (v >> 1) | (carry_in << 7); *carry_out = bottom; break;  // RR
    case 4: res = v << 1; *carry_out = top; break;                    // SLA
    case 5: res = (v >> 1) | (top << 7); *carry_out = bottom; break;  // SRA
    case 6: res = (v << 1) | 1; *carry_out = top; break;              // SLL
    default: res = v >> 1; *carry_out = bottom; break;                // SRL
  }
  return res & 0xFF;
}

TEST_F(Sweep, IndexedRotatesAndShiftsStoreTheResultAndCopyIt) {
  // Indexed by the low three bits of the opcode. Slot 6 is the form that writes memory only, so it
  // has no register and the check loop skips it.
  unsigned char *regs[8] = {&b, &c, &d, &e, &h, &l, nullptr, &a};
  for (int kind = 0; kind < 8; kind++)
    for (unsigned v = 0; v < 256; v++)
      for (unsigned carry = 0; carry < 2; carry++) {
        // Varying the register with the operands covers all eight forms for each kind without
        // another nested loop.
        int reg = (int)((v + kind + carry) % 8);
        ix = 0x3010;
        iy = 0x3020;
        bool use_iy = v & 2;
        // The displacement byte 0xFD is -3, giving 0x300D or 0x301D. The two index registers
        // differ, so using the wrong one would miss the prepared byte.
        unsigned short address = (unsigned short)((use_iy ? 0x3020 : 0x3010) - 3);
        mem[address] = (unsigned char)v;
        // 0xEE marks the registers as untouched; afterwards only the one named by the opcode may
        // differ, and none when reg is 6.
        b = c = d = e = h = l = a = 0xEE;
        f = (unsigned char)(carry ? 0x01 : 0x00);
        int t = run({use_iy ? 0xFD : 0xDD, 0xCB, 0xFD, kind * 8 + reg});
        unsigned cout;
        unsigned res = ref_shift(kind, v, carry, &cout);
        unsigned want_f = sz_xy(res) | (even_parity(res) ? 0x04 : 0) | cout;
        ASSERT_EQ(t, 23);
        ASSERT_EQ(mem[address], res) << kind << " " << v;
        ASSERT_EQ(f, want_f) << kind << " " << v << " c" << carry;
        for (int k = 0; k < 8; k++) {
          if (k == 6) continue;
          ASSERT_EQ(*regs[k], k == reg ? res : 0xEE) << "register " << k;
        }
        EXPECT_EQ(ix, 0x3010);
        EXPECT_EQ(iy, 0x3020);
      }
}

TEST_F(Sweep, IndexedBitSetAndResOnEveryBitAndByte) {
  for (int n = 0; n < 8; n++)
    for (unsigned v = 0; v < 256; v++) {
      ix = 0x3000;
      mem[0x3004] = (unsigned char)v;
      f = (unsigned char)(v & 1);
      EXPECT_EQ(run({0xDD, 0xCB, 0x04, 0x46 + n * 8}), 20);
      bool zero = !((v >> n) & 1);
      // Bits 5 and 3 from the address's high byte (0x30), S from a set bit 7.
      unsigned sign = (n == 7 && !zero) ? 0x80 : 0;
      ASSERT_EQ(f, (v & 1) | 0x10 | 0x20 | sign | (zero ? 0x44 : 0)) << n << " " << v;
      ASSERT_EQ(mem[0x3004], v);

      run({0xDD, 0xCB, 0x04, 0x86 + n * 8});
      ASSERT_EQ(mem[0x3004], v & ~(1u << n));
      mem[0x3004] = (unsigned char)v;
      run({0xDD, 0xCB, 0x04, 0xC6 + n * 8});
      ASSERT_EQ(mem[0x3004], (v | (1u << n)) & 0xFF);
    }
}

}  // namespace
