// The disassembler against a second, independent one: z80ex's, over every
// opcode of every group with operands that are positive, negative and
// sign-edge values, and a few hand-checked spellings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "machine/z80_disasm.h"

#ifdef VEMIX_HAVE_Z80EX
#include <z80ex/z80ex_dasm.h>
#endif

namespace {

std::string ours(const std::vector<unsigned char> &bytes, unsigned short address, int *length) {
  unsigned char code[Z80_DISASM_MAX_BYTES] = {0, 0, 0, 0};
  for (std::size_t n = 0; n < bytes.size() && n < Z80_DISASM_MAX_BYTES; n++) code[n] = bytes[n];
  char text[Z80_DISASM_TEXT_SIZE];
  *length = z80_disassemble(code, address, text);
  return text;
}

TEST(Disassembler, SpellsTheFormsAsChosen) {
  struct Case {
    std::vector<unsigned char> bytes;
    unsigned short address;
    const char *text;
    int length;
  };
  const Case cases[] = {
      {{0x3E, 0x3E}, 0, "LD A,$3E", 2},
      {{0xC3, 0x07, 0x02}, 0, "JP $0207", 3},
      {{0x18, 0xFE}, 0x4000, "JR $4000", 2},           // a jump to itself
      {{0x10, 0x80}, 0x0002, "DJNZ $FF84", 2},         // the target wraps below zero
      {{0xDD, 0x36, 0xFE, 0x12}, 0, "LD (IX-$02),$12", 4},
      {{0xFD, 0xCB, 0x80, 0x06}, 0, "RLC (IY-$80)", 4},
      {{0xFD, 0xCB, 0x7F, 0x36}, 0, "SLL (IY+$7F)", 4},
      {{0xDD, 0xCB, 0x01, 0x10}, 0, "LD B,RL (IX+$01)", 4},
      {{0xDD, 0xCB, 0x01, 0x47}, 0, "BIT 0,(IX+$01)", 4},
      {{0xDD, 0x66, 0x03}, 0, "LD H,(IX+$03)", 3},     // H stays H beside (IX+d)
      {{0xDD, 0x65}, 0, "LD IXH,IXL", 2},
      {{0xFD, 0xE9}, 0, "JP IY", 2},
      {{0xDD, 0xEB}, 0, "EX DE,HL", 2},                // not changed by the prefix
      {{0xDD, 0x00}, 0, "NOP", 2},
      {{0xDD, 0xFD, 0x21}, 0, "NOP*", 1},              // the second prefix replaces the first
      {{0xFD, 0xED, 0x44}, 0, "NOP*", 1},
      {{0xED, 0x70}, 0, "IN F,(C)", 2},
      {{0xED, 0x71}, 0, "OUT (C),0", 2},
      {{0xED, 0x4F}, 0, "LD R,A", 2},
      {{0xED, 0xFC}, 0, "NOP*", 2},
      {{0xED, 0x63, 0x34, 0x12}, 0, "LD ($1234),HL", 4},
      {{0xCB, 0x36}, 0, "SLL (HL)", 2},
      {{0xFF}, 0, "RST $38", 1},
  };
  for (const Case &c : cases) {
    int length = 0;
    EXPECT_EQ(ours(c.bytes, c.address, &length), c.text);
    EXPECT_EQ(length, c.length) << c.text;
  }
}

#ifdef VEMIX_HAVE_Z80EX

// Where our spelling differs from z80ex's on purpose, applied to its text
// before comparing.
struct spelling_t {
  const char *pattern;
  const char *replacement;
  // why: numbers are written as the ZX world (and our own options) write
  // hexadecimal; z80ex's underscores and "0x" stand out from the rest of
  // its own listing; negative displacements are shown signed.
};
const spelling_t SPELLINGS[] = {
    {"RST 0x([0-9A-F]{2})", "RST $$$1"},
    {"#", "$$"},
    {"LD_([AIR])_([AIR])", "LD $1,$2"},
    {"IN_F \\(C\\)", "IN F,(C)"},
};

// z80ex prints a negative displacement as its 32-bit two's complement.
std::string signed_displacement(const std::string &text) {
  static const std::regex negative("\\+\\$FFFFFF([0-9A-F]{2})");
  std::smatch m;
  if (!std::regex_search(text, m, negative)) return text;
  char minus[8];
  std::snprintf(minus, sizeof minus, "-$%02X", 0x100 - static_cast<int>(std::strtol(m[1].str().c_str(), nullptr, 16)));
  return m.prefix().str() + minus + m.suffix().str();
}

std::string theirs(const std::vector<unsigned char> &bytes, unsigned short address, int *length) {
  struct memory_t {
    const std::vector<unsigned char> *bytes;
    unsigned short address;
  } memory = {&bytes, address};
  auto read = [](Z80EX_WORD at, void *user) -> Z80EX_BYTE {
    const memory_t *m = static_cast<const memory_t *>(user);
    const std::size_t offset = static_cast<unsigned short>(at - m->address);
    return offset < m->bytes->size() ? (*m->bytes)[offset] : 0;
  };
  char text[64];
  int t1 = 0, t2 = 0;
  *length = z80ex_dasm(text, sizeof text, 0, &t1, &t2, read, address, &memory);
  std::string spelled = text;
  static const std::vector<std::regex> patterns = [] {
    std::vector<std::regex> compiled;
    for (const spelling_t &s : SPELLINGS) compiled.emplace_back(s.pattern);
    return compiled;
  }();
  for (std::size_t n = 0; n < patterns.size(); n++) spelled = std::regex_replace(spelled, patterns[n], SPELLINGS[n].replacement);
  return signed_displacement(spelled);
}

TEST(Disassembler, AgreesWithZ80exOnEveryOpcode) {
  // The opcode's position in each group, after its prefix bytes (and the
  // displacement of DDCB/FDCB, which comes before the opcode).
  const std::vector<std::vector<unsigned char>> groups = {
      {}, {0xCB}, {0xED}, {0xDD}, {0xFD}, {0xDD, 0xCB}, {0xFD, 0xCB}};
  // Operand bytes that follow: small, negative as a displacement or jump,
  // and both edges of the signed range.
  const std::vector<std::vector<unsigned char>> operands = {
      {0x34, 0x12, 0x56}, {0xFE, 0x80, 0x01}, {0x7F, 0xFF, 0x00}, {0x80, 0x7F, 0x00}};
  int compared = 0;
  for (const auto &prefix : groups) {
    const bool indexed_cb = prefix.size() == 2;
    for (int op = 0; op < 256; op++) {
      for (const auto &operand : operands) {
        std::vector<unsigned char> bytes = prefix;
        if (indexed_cb) bytes.push_back(operand[0]);
        bytes.push_back(static_cast<unsigned char>(op));
        bytes.insert(bytes.end(), operand.begin() + (indexed_cb ? 1 : 0), operand.end());
        for (unsigned short address : {0x0000, 0x4082}) {
          int our_length = 0, their_length = 0;
          const std::string mine = ours(bytes, address, &our_length);
          const std::string expected = theirs(bytes, address, &their_length);
          // z80ex counts the four bytes of a DDCB/FDCB form as five.
          const bool dd_cb = (bytes[0] == 0xDD || bytes[0] == 0xFD) && bytes[1] == 0xCB;
          if (dd_cb && their_length == 5) their_length = 4;
          char where[48];
          std::snprintf(where, sizeof where, "%02X %02X %02X %02X at %04X", bytes[0], bytes[1], bytes[2],
                        bytes.size() > 3 ? bytes[3] : 0, address);
          EXPECT_EQ(mine, expected) << where;
          EXPECT_EQ(our_length, their_length) << where << " " << mine;
          compared++;
        }
      }
    }
  }
  EXPECT_GT(compared, 0);
}

#elif defined(VEMIX_Z80EX_EXPECTED)

// A native build without z80ex: skipped with the reason, failed under CI.
TEST(Disassembler, AgreesWithZ80exOnEveryOpcode) {
  if (std::getenv("CI") && std::string(std::getenv("CI")) == "true") FAIL() << "z80ex's disassembler (libz80ex-dev) is missing";
  GTEST_SKIP() << "z80ex's disassembler not found; install libz80ex-dev (tools/deps.sh test)";
}

#endif  // a cross build has no z80ex for its processor: no comparison

}  // namespace
