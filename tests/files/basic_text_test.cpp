// BASIC as text: the listings of the real programs against their reference
// listings, tokenising a listing back (the same text, the ROM's own number
// forms), the ROM's keyword tables, and the lines the tokeniser refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/headless.h"
#include "files/basic_machine.h"
#include "files/basic_text.h"
#include "machine/common.h"
#include "base/front_end.h"
#include "support/start_state.h"
#include "base/roms.h"
#include "machine/screen.h"
#include "machine/z80.h"
#include "support/listing.h"
#include "support/rom_files.h"
#include "support/roms.h"

namespace {

const std::string PROGRAMS = std::string(VEMIX_SOURCE_DIR) + "/../shared/programs/";
constexpr int BOOT_FRAMES = 200;

std::vector<unsigned char> read_bytes(const std::string &path) {
  std::vector<unsigned char> bytes;
  if (std::FILE *fp = std::fopen(path.c_str(), "rb")) {
    for (int ch; (ch = std::fgetc(fp)) != EOF;) bytes.push_back(static_cast<unsigned char>(ch));
    std::fclose(fp);
  }
  return bytes;
}

std::string joined(const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &line : lines) text += line + "\n";
  return text;
}

class BasicText : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_zx81_ = zx81rom;
    saved_zx80_ = zx80rom;
    saved_model_ = zx80;
    saved_ram_ = machine_settings.ramsize;
    VEMIX_REQUIRE_ROM("zx81.rom");
    VEMIX_REQUIRE_ROM("zx80.rom");
    ASSERT_EQ(vemix_test::read_rom("zx81.rom", zx81rom.data, sizeof zx81rom.data), sizeof zx81rom.data);
    ASSERT_EQ(vemix_test::read_rom("zx80.rom", zx80rom.data, sizeof zx80rom.data), sizeof zx80rom.data);
    zx81rom.state = zx80rom.state = 1;
    emulator.autoload = 0;
    headless_enable();
  }
  void TearDown() override {
    headless_disable();
    zx81rom = saved_zx81_;
    zx80rom = saved_zx80_;
    vemix_test::set_model(saved_model_);
    machine_settings.ramsize = saved_ram_;
  }

  // A started machine of the model, the program file's bytes in its memory.
  void boot(int is_zx80, const std::vector<unsigned char> &file = {}) {
    vemix_test::set_model(is_zx80);
    machine_settings.ramsize = 16;
    headless_run_frames(BOOT_FRAMES);
    const int start = is_zx80 ? 0x4000 : 0x4009;
    for (std::size_t n = 0; n < file.size() && start + n < 0x8000; n++) mem[start + n] = file[n];
  }

  // A ZX81 program of one line 10 with the body (NEWLINE added) in memory.
  static void put_zx81_line(std::vector<unsigned char> body) {
    body.push_back(0x76);
    std::vector<unsigned char> line = {0, 10, static_cast<unsigned char>(body.size() & 0xFF),
                                       static_cast<unsigned char>(body.size() >> 8)};
    line.insert(line.end(), body.begin(), body.end());
    for (std::size_t n = 0; n < line.size(); n++) mem[0x407D + n] = line[n];
    const int end = 0x407D + static_cast<int>(line.size());
    mem[0x400C] = static_cast<unsigned char>(end & 0xFF);
    mem[0x400D] = static_cast<unsigned char>(end >> 8);
  }

  // A program's bytes (its lines) in memory, D_FILE (ZX81) or VARS (ZX80)
  // after them.
  static void put_program(int is_zx80, const std::vector<unsigned char> &program) {
    const int start = is_zx80 ? 0x4028 : 0x407D, pointer = is_zx80 ? 0x4008 : 0x400C;
    std::memcpy(mem + start, program.data(), program.size());
    const int end = start + static_cast<int>(program.size());
    mem[pointer] = static_cast<unsigned char>(end & 0xFF);
    mem[pointer + 1] = static_cast<unsigned char>(end >> 8);
  }

  // The program part of a file image: from its start to D_FILE (ZX81) or
  // VARS (ZX80).
  static std::vector<unsigned char> program_of(const std::vector<unsigned char> &file, int is_zx80) {
    const int start = is_zx80 ? 0x4000 : 0x4009, begin = is_zx80 ? 0x4028 : 0x407D;
    const int pointer = (is_zx80 ? 0x4008 : 0x400C) - start;
    const int end = file[static_cast<std::size_t>(pointer)] | file[static_cast<std::size_t>(pointer + 1)] << 8;
    return std::vector<unsigned char>(file.begin() + (begin - start), file.begin() + (end - start));
  }

 private:
  decltype(zx81rom) saved_zx81_;
  decltype(zx80rom) saved_zx80_;
  int saved_model_ = 0, saved_ram_ = 16;
};

TEST_F(BasicText, ListsTheReferenceListings) {
  struct Case {
    const char *program;
    // Lines of the reference that read otherwise, with the reason.
    std::map<int, const char *> differ;
  };
  const Case cases[] = {
      {"TEST1",
       {{1, "the ROM prints INKEY$ without a space after it; the reference adds one"},
        {2, "the file holds the letters R E M after the REM, which read back as the keyword: \\{55} is the R"},
        {25, "the file holds the keyword ** in the string, where ** reads back as two characters: \\{216}"},
        {80, "the letters C O D E in the string read back as the keyword: \\{40} is the C"}}},
      {"TEST2",
       {{1, "another revision: \\' and \\{201} where the file has ▘ and TAN"},
        {10, "the space before FOR in the REM reads back as the keyword's own: \\{0} is the space"},
        {11, "another revision of the text"},
        {20, "another revision of the text"},
        {21, "another revision of the text"},
        {30, "the ROM prints a space after CLS; the reference drops it at the line's end"},
        {40, "the same after FAST"},
        {50, "another revision: t i l e z where the file has [A] [B] [C] [D] [E] [F]"},
        {60, "the same after SCROLL"},
        {70, "another revision: escapes \\!. \\|: that the file's chequers are not"},
        {71, "another revision of the text"},
        {100, "INKEY$ without a space after it"},
        {120, "the reference writes the quote image as `"},
        {170, "the same after STOP"},
        {200, "the reference writes the inverse 2 as \\2"}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.program);
    boot(0, read_bytes(PROGRAMS + "zx81/" + c.program + ".p"));
    const std::vector<std::string> listed = basic_list(0, basic_zx81_number);
    const std::vector<std::string> reference = vemix_test::read_lines(PROGRAMS + "zx81/" + c.program + ".listing.txt");
    ASSERT_EQ(listed.size(), reference.size());
    for (std::size_t n = 0; n < listed.size(); n++) {
      const int number = std::atoi(reference[n].substr(0, 4).c_str());
      if (c.differ.count(number)) EXPECT_NE(listed[n], reference[n]) << "listed as the reference now: " << number;
      else EXPECT_EQ(listed[n], reference[n]);
    }
  }
}

// Every real program listed, tokenised and listed again reads the same; on
// the ZX81 every number gets the five bytes the ROM stored when it was typed.
TEST_F(BasicText, TokenisedListingsListTheSame) {
  struct Case {
    int is_zx80;
    const char *file;
  };
  const Case cases[] = {{0, "zx81/TEST1.p"},   {0, "zx81/TEST2.p"},    {0, "zx81/hello.p"}, {0, "zx81/clock.p"},
                        {0, "zx81/tetris16K.p"}, {1, "zx80/zeller.o"}, {1, "zx80/hampson.o"},
                        {1, "zx80/life.o"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<unsigned char> file = read_bytes(PROGRAMS + c.file);
    ASSERT_FALSE(file.empty());
    boot(c.is_zx80, file);
    const std::vector<std::string> listed = basic_list(c.is_zx80, basic_zx81_number);
    ASSERT_FALSE(listed.empty());
    boot(c.is_zx80);
    std::vector<unsigned char> program;
    std::string reason;
    ASSERT_EQ(basic_tokenise(joined(listed), c.is_zx80, basic_zx81_number, &program, &reason), 0) << reason;
    std::vector<unsigned char> image;
    ASSERT_EQ(basic_program_file(program, c.is_zx80, &image, &reason), 0) << reason;
    boot(c.is_zx80, image);
    EXPECT_EQ(basic_list(c.is_zx80, basic_zx81_number), listed);
    if (!c.is_zx80) {
      // The hidden forms, in order, with the digits before each.
      auto numbers = [](const std::vector<unsigned char> &bytes) {
        std::vector<std::vector<unsigned char>> found;
        for (std::size_t n = 0; n + 5 < bytes.size(); n++)
          if (bytes[n] == 0x7E && n >= 1 && bytes[n - 1] >= 0x1C && bytes[n - 1] <= 0x25)
            found.emplace_back(bytes.begin() + static_cast<long>(n) - 1, bytes.begin() + static_cast<long>(n) + 6);
        return found;
      };
      EXPECT_EQ(numbers(program), numbers(program_of(file, 0)));
    }
  }
}

// Lines as machine code and data leave them, listed and tokenised again:
// the same bytes, not only the same text.
TEST_F(BasicText, ListedLinesTokeniseToTheirBytes) {
  boot(0);
  const std::vector<std::vector<unsigned char>> bodies = {
      // REM holding LD IX,nn; LD DE,nn; CALL nn: the codes of <> <= >= **
      {0xEA, 0xDD, 0x21, 0xD6, 0x40, 0x11, 0xDB, 0x4A, 0xDC, 0xD8, 0xC9},
      {0xEA, 0x13, 0x12, 0x17, 0x17},              // REM <>**: the characters
      {0xF5, 0x0B, 0x26, 0x13, 0x12, 0x27, 0x0B},  // PRINT "A<>B" with the characters
      {0xF5, 0x0B, 0x42, 0x26, 0x33, 0x34, 0x00, 0x28, 0xC1, 0x0B},  // PRINT "PIANO CAT " with PI and AT in words
      // ASN, the letters R E M, ASN again: the escape of the second ASN
      // lets the letters before it read as REM, which they are not.
      {0xCA, 0x37, 0x2A, 0x32, 0xCA, 0x37, 0x2A, 0x32, 0xFA, 0xEB},
  };
  for (const std::vector<unsigned char> &body : bodies) {
    put_zx81_line(body);
    const std::vector<std::string> listed = basic_list(0, basic_zx81_number);
    ASSERT_EQ(listed.size(), 1u);
    int number = 0;
    std::vector<unsigned char> tokenised;
    std::string reason;
    ASSERT_EQ(basic_tokenise_line(listed[0], 0, basic_zx81_number, &number, &tokenised, &reason), 0) << listed[0] << ": " << reason;
    std::vector<unsigned char> want = body;
    want.push_back(0x76);
    EXPECT_EQ(tokenised, want) << listed[0];
  }
}

// Programs that once listed to a text that read back otherwise: a keyword
// after a name (PRINT A RND listed as PRINT ARND, read back as letters), the
// quote image outside a string (read back as two quotes), a string left
// open (its listing refused). Each lists to a text that reads back to the
// same bytes.
TEST_F(BasicText, ProgramsThatListedAmissReadBackWhole) {
  struct Case {
    const char *file;
    const char *line;
  } cases[] = {
      {"keyword-after-name.p", "  10 PRINT A\\{64}"},
      {"quote-image-code.p", "  10 PRINT \\{192}"},
      {"unclosed-string.p", "  10 PRINT \\{11}A"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<unsigned char> file = read_bytes(std::string(VEMIX_SOURCE_DIR) + "/tests/data/basic_text/" + c.file);
    ASSERT_FALSE(file.empty());
    boot(0, file);
    const std::vector<std::string> listed = basic_list(0, basic_zx81_number);
    ASSERT_EQ(listed, std::vector<std::string>{c.line});
    std::vector<unsigned char> program;
    std::string reason;
    ASSERT_EQ(basic_tokenise(joined(listed), 0, basic_zx81_number, &program, &reason), 0) << reason;
    EXPECT_EQ(program, program_of(file, 0));
  }
}

// Any program lists to a text that tokenises back to its bytes. Programs
// are made of what lines hold: keywords, characters (inverse ones and
// graphics too), strings and REMs, numbers with the ROM's hidden form or
// another one (as a POKE leaves it), and bytes of any value (machine code
// in a REM, data). A fixed seed makes the same programs each run.
TEST_F(BasicText, EveryProgramListsToATextThatReadsBackToItsBytes) {
  constexpr int PROGRAMS_PER_MODEL = 300;
  std::mt19937 random(37);
  auto pick = [&random](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
  for (int is_zx80 : {0, 1}) {
    boot(is_zx80);
    const int quote = is_zx80 ? 0x01 : 0x0B, rem = is_zx80 ? 0xFE : 0xEA;
    const int keywords_first = is_zx80 ? 0xD4 : 0xC0;
    int changed = 0;
    std::string first_change;
    for (int p = 0; p < PROGRAMS_PER_MODEL; p++) {
      std::vector<unsigned char> program;
      int number = pick(10);
      for (int lines = 1 + pick(5); lines > 0; lines--, number += 1 + pick(200)) {
        std::vector<unsigned char> body;
        if (pick(4) == 0) body.push_back(static_cast<unsigned char>(rem));
        for (int items = 1 + pick(12); items > 0; items--) {
          switch (pick(7)) {
            case 0: {
              // Any byte; a ZX80 line ends at its first NEWLINE.
              const int byte = pick(256);
              body.push_back(static_cast<unsigned char>(is_zx80 && byte == 0x76 ? 0 : byte));
              break;
            }
            case 1: body.push_back(static_cast<unsigned char>(keywords_first + pick(0x100 - keywords_first))); break;
            case 2: body.push_back(static_cast<unsigned char>(0x26 + pick(26))); break;  // a letter
            case 3: body.push_back(static_cast<unsigned char>(quote)); break;
            case 4: body.push_back(static_cast<unsigned char>(pick(2) ? 0x00 : 0x80 | pick(64))); break;
            case 5: body.push_back(static_cast<unsigned char>(pick(0x40))); break;     // any character
            default: {
              // A number's digits, on the ZX81 with its hidden form.
              std::vector<unsigned char> digits;
              for (int d = 1 + pick(4); d > 0; d--) digits.push_back(static_cast<unsigned char>(0x1C + pick(10)));
              body.insert(body.end(), digits.begin(), digits.end());
              if (is_zx80) break;
              unsigned char form[5];
              std::string why;
              digits.push_back(0x76);
              if (pick(3) == 0 || basic_zx81_number(digits, form, &why) == 0)
                for (unsigned char &byte : form) byte = static_cast<unsigned char>(pick(256));
              body.push_back(0x7E);
              body.insert(body.end(), form, form + 5);
            }
          }
        }
        body.push_back(0x76);
        basic_append_line(&program, number, body, is_zx80);
      }
      put_program(is_zx80, program);
      const std::vector<std::string> listed = basic_list(is_zx80, basic_zx81_number);
      std::vector<unsigned char> tokenised;
      std::string reason;
      const bool read = basic_tokenise(joined(listed), is_zx80, basic_zx81_number, &tokenised, &reason) == 0;
      if (read && tokenised == program) continue;
      if (changed++ > 0) continue;
      auto hex = [](const std::vector<unsigned char> &bytes) {
        std::string text;
        for (unsigned char byte : bytes) text += " " + std::to_string(byte);
        return text;
      };
      first_change = joined(listed) + (read ? "reads back as" + hex(tokenised) + "\nfrom" + hex(program) : "is refused: " + reason);
    }
    EXPECT_EQ(changed, 0) << (is_zx80 ? "ZX80" : "ZX81") << ", the first:\n" << first_change;
  }
}

// The tokeniser hands each number only the text that can be one, so that a
// line of many numbers takes time in proportion to its length.
TEST(BasicNumbers, EachNumberIsHandedOnlyItsOwnText) {
  static std::size_t handed;
  handed = 0;
  // Takes all it was handed for the number, and counts it.
  const basic_number_reader counting = [](const std::vector<unsigned char> &codes, unsigned char form[5], std::string *) {
    handed += codes.size();
    for (int n = 0; n < 5; n++) form[n] = 0;
    return static_cast<int>(codes.size()) - 1;
  };
  std::string line = "10 PRINT 1";
  while (line.size() < 10000) line += "+1";
  int number = 0;
  std::vector<unsigned char> body;
  std::string reason;
  ASSERT_EQ(basic_tokenise_line(line, 0, counting, &number, &body, &reason), 0) << reason;
  // Each number is handed its one digit and the end mark.
  EXPECT_LE(handed, 2 * line.size()) << "codes handed to the number reader for a line of " << line.size();
  // The forms of what the ROM reads: 1.5E+3, not the ".2" after it.
  handed = 0;
  ASSERT_EQ(basic_tokenise_line("10 PRINT 1.5E+3.2", 0, counting, &number, &body, &reason), 0) << reason;
  EXPECT_EQ(handed, std::string("1.5E+3").size() + 1 + std::string(".2").size() + 1);
}

// A listing saved by an editor that begins it with the byte order mark and
// ends its lines with CR LF.
TEST_F(BasicText, TakesAListingWithAByteOrderMark) {
  boot(0);
  std::vector<unsigned char> program;
  std::string reason;
  ASSERT_EQ(basic_tokenise("\xEF\xBB\xBF" "10 CLS\r\n20 CLS\r\n", 0, basic_zx81_number, &program, &reason), 0) << reason;
  EXPECT_EQ(program, (std::vector<unsigned char>{0, 10, 2, 0, 0xFB, 0x76, 0, 20, 2, 0, 0xFB, 0x76}));
}

TEST_F(BasicText, NumbersTakeTheRomsForms) {
  boot(0);
  struct Case {
    const char *text;
    int count;
    std::vector<unsigned char> form;
  };
  // As the ROM stores them: exponent byte, then the mantissa with its sign
  // bit in place of the leading 1. Its decimal places come out a little low:
  // a typed 10 PRINT 0.5 holds 7F 7F FF FF FF too.
  const Case cases[] = {
      {"0", 1, {0, 0, 0, 0, 0}},
      {"10", 2, {0x84, 0x20, 0, 0, 0}},
      {"65535", 5, {0x90, 0x7F, 0xFF, 0, 0}},
      {"0.5", 3, {0x7F, 0x7F, 0xFF, 0xFF, 0xFF}},
      {".25", 3, {0x7E, 0x7F, 0xFF, 0xFF, 0xFF}},
      {"1E3", 3, {0x8A, 0x7A, 0, 0, 0}},
      {"2**3", 1, {0x82, 0, 0, 0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<int> codes = vemix_test::listing_codes(c.text);
    std::vector<unsigned char> bytes(codes.begin(), codes.end());
    bytes.push_back(0x76);
    unsigned char form[5] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    std::string reason;
    EXPECT_EQ(basic_zx81_number(bytes, form, &reason), c.count) << reason;
    EXPECT_EQ(std::vector<unsigned char>(form, form + 5), c.form);
  }
  // Too big for the ROM: refused with its report, the machine as it was.
  const unsigned char kept_sp_low = static_cast<unsigned char>(sp);
  std::vector<int> codes = vemix_test::listing_codes("1E99");
  std::vector<unsigned char> bytes(codes.begin(), codes.end());
  bytes.push_back(0x76);
  unsigned char form[5];
  std::string reason;
  EXPECT_EQ(basic_zx81_number(bytes, form, &reason), 0);
  EXPECT_NE(reason.find("report 6"), std::string::npos) << reason;
  EXPECT_EQ(static_cast<unsigned char>(sp), kept_sp_low);
}

TEST_F(BasicText, KeywordsAreTheRomsOwn) {
  // The ROMs' tables: words of the model's characters, the last one with
  // bit 7 set; the first entry and those spelled "?" are no keywords.
  struct Case {
    int is_zx80;
    int table;
    std::vector<int> codes;  // in the table's order, after its first entry
  };
  std::vector<int> zx81_codes, zx80_codes;
  for (int code = 0xC0; code <= 0xFF; code++) zx81_codes.push_back(code);
  zx81_codes.insert(zx81_codes.end(), {0x40, 0x41, 0x42});
  for (int code = 0xD4; code <= 0xFF; code++) zx80_codes.push_back(code);
  const Case cases[] = {{0, 0x0111, zx81_codes}, {1, 0x00BB, zx80_codes}};
  for (const Case &c : cases) {
    boot(c.is_zx80);
    int at = c.table;
    while (!(mem_peek(at++) & 0x80)) {
    }
    const int program = c.is_zx80 ? 0x4028 : 0x407D;
    for (int code : c.codes) {
      std::string spelled;
      do spelled += mem_peek(at) & 0x3F ? screen_cell_text(mem_peek(at) & 0x3F, c.is_zx80) : " ";
      while (!(mem_peek(at++) & 0x80));
      if (spelled == "?" || (c.is_zx80 && code == 0xD4)) continue;  // no keyword, or the quote's twin
      // A line of the keyword alone lists as the ROM's word; the quote
      // image, which is "" only inside a string, in one.
      const unsigned char k = static_cast<unsigned char>(code);
      const bool in_string = !c.is_zx80 && code == 0xC0;
      const std::vector<unsigned char> line =
          c.is_zx80   ? std::vector<unsigned char>{0, 10, k, 0x76}
          : in_string ? std::vector<unsigned char>{0, 10, 4, 0, 0x0B, k, 0x0B, 0x76}
                      : std::vector<unsigned char>{0, 10, 2, 0, k, 0x76};
      for (std::size_t n = 0; n < line.size(); n++) mem[program + n] = line[n];
      const int end = program + static_cast<int>(line.size());
      const int pointer = c.is_zx80 ? 0x4008 : 0x400C;
      mem[pointer] = static_cast<unsigned char>(end & 0xFF);
      mem[pointer + 1] = static_cast<unsigned char>(end >> 8);
      std::string listed = basic_list(c.is_zx80, basic_zx81_number).at(0).substr(4);
      while (!listed.empty() && listed[0] == ' ') listed.erase(0, 1);
      while (!listed.empty() && listed.back() == ' ') listed.pop_back();
      if (in_string) listed = listed.substr(1, listed.size() - 2);
      EXPECT_EQ(listed, spelled) << std::hex << code;
    }
  }
}

TEST_F(BasicText, RefusesLinesWithTheReason) {
  boot(0);
  struct Case {
    const char *text;
    const char *reason;
    int is_zx80 = 0;
  };
  const Case cases[] = {
      {"PRINT 1", "line 1: no line number"},
      {"10 PRINT 1\n\n99999 STOP", "line 3: line number above 9999"},
      {"20 CLS\n10 CLS", "line 2: line number 10 is not above the line before"},
      {"10 PRINT \"ABC", "line 1: a string is not closed"},
      {"10 REM [AB", "line 1: no ']' closes the inverse characters"},
      {"10 REM \\{256}", "line 1: bad code escape"},
      {"10 REM \\!.", "line 1: unknown escape \\!."},
      {"10 REM ☺", "line 1: no such character '☺'"},
      {"10 REM {", "line 1: no such character '{'"},
      {"10 LET X=1E99", "line 1: number 1E99: too big for the ROM's numbers (report 6)"},
      // The ZX80 ROM refuses these as typed; A1 is a name and 32767 its largest number.
      {"10 LET A1=32767\n20 LET A=1.5", "line 2: number 1.5: the ZX80 has whole numbers only", 1},
      {"10 PRINT .5", "line 1: number .5: the ZX80 has whole numbers only", 1},
      {"10 LET B=40000", "line 1: number 40000: above 32767, the ZX80's largest", 1},
  };
  for (const Case &c : cases) {
    std::vector<unsigned char> program;
    std::string reason;
    EXPECT_EQ(basic_tokenise(c.text, c.is_zx80, basic_zx81_number, &program, &reason), 1) << c.text;
    EXPECT_EQ(reason.substr(0, std::strlen(c.reason)), c.reason) << c.text;
  }
}

TEST_F(BasicText, TakesTheOtherEscapesOfListings) {
  boot(0);
  struct Case {
    const char *text;
    std::vector<unsigned char> body;
  };
  const Case cases[] = {
      {"1 REM \\' \\ '\\::\\.:", {0xEA, 0x01, 0x02, 0x80, 0x81, 0x76}},  // halves: ▘ ▝ █ ▟
      {"1 REM [ABC]a", {0xEA, 0xA6, 0xA7, 0xA8, 0xA6, 0x76}},           // a run, and lower case, inverse
      {"1 REM \\~~[~~]\\,,[,,][▒]", {0xEA, 0x0A, 0x8A, 0x09, 0x89, 0x88, 0x76}},
      {"1 CLS", {0xFB, 0x76}},                                            // no space after at the line's end
      {"1 PRINT \"**<>\";2**3", {0xF5, 0x0B, 0x17, 0x17, 0x13, 0x12, 0x0B, 0x19, 0x1E, 0x7E, 0x82, 0, 0, 0, 0, 0xD8,
                                 0x1F, 0x7E, 0x82, 0x40, 0, 0, 0, 0x76}},  // characters in strings, keywords outside
      {"1 LET PIE=PI", {0xF1, 0x35, 0x2E, 0x2A, 0x14, 0x42, 0x76}},       // a name is no keyword
      {"1 PRINT \"PIANO CAT \"", {0xF5, 0x0B, 0x35, 0x2E, 0x26, 0x33, 0x34, 0x00, 0x28, 0x26, 0x39, 0x00, 0x0B, 0x76}},  // nor a string's word
  };
  for (const Case &c : cases) {
    int number = 0;
    std::vector<unsigned char> body;
    std::string reason;
    EXPECT_EQ(basic_tokenise_line(c.text, 0, basic_zx81_number, &number, &body, &reason), 0) << c.text << ": " << reason;
    EXPECT_EQ(body, c.body) << c.text;
  }
}

// A listing typed by hand, without the spaces a listing puts around
// keywords: the keywords are still taken, names stay names.
TEST_F(BasicText, TakesKeywordsTypedWithoutTheListingsSpaces) {
  struct Case {
    int is_zx80;
    const char *text;
    std::vector<unsigned char> body;
  };
  const Case cases[] = {
      {0, "1 PRINT\"A\"", {0xF5, 0x0B, 0x26, 0x0B, 0x76}},
      {0, "1 GOTO10", {0xEC, 0x1D, 0x1C, 0x7E, 0x84, 0x20, 0, 0, 0, 0x76}},
      {0, "1 LET A=SIN(1)", {0xF1, 0x26, 0x14, 0xC7, 0x10, 0x1D, 0x7E, 0x81, 0, 0, 0, 0, 0x11, 0x76}},
      {0, "1 FOR I=1TO 2", {0xEB, 0x2E, 0x14, 0x1D, 0x7E, 0x81, 0, 0, 0, 0, 0xDF, 0x1E, 0x7E, 0x82, 0, 0, 0, 0, 0x76}},
      {0, "1 LET LN1=PI2", {0xF1, 0x31, 0x33, 0x1D, 0x14, 0x35, 0x2E, 0x1E, 0x76}},  // names, not LN and PI
      {0, "1 REM GOTO10", {0xEA, 0x2C, 0x34, 0x39, 0x34, 0x1D, 0x1C, 0x76}},          // a REM's text as it stands
      {1, "1 PRINT\"A\"", {0xF4, 0x01, 0x26, 0x01, 0x76}},
      {1, "1 IF A=1THEN GO TO 2", {0xFA, 0x26, 0xE3, 0x1D, 0xD5, 0xEC, 0x1E, 0x76}},
  };
  for (const Case &c : cases) {
    boot(c.is_zx80);
    int number = 0;
    std::vector<unsigned char> body;
    std::string reason;
    EXPECT_EQ(basic_tokenise_line(c.text, c.is_zx80, basic_zx81_number, &number, &body, &reason), 0) << c.text << ": " << reason;
    EXPECT_EQ(body, c.body) << c.text;
  }
}

}  // namespace

namespace {

// The ROM's number reader is run on the machine as it stands, which may be
// halted (the ZX81 halts at the end of each row of its picture): the call
// runs from a running processor and leaves the halt as it found it.
TEST_F(BasicText, TheRomsNumberReaderRunsWhileTheMachineIsHalted) {
  boot(0);
  const std::vector<unsigned char> digits = {0x1D, 0x1E, 0x1F, 0x76};  // 123, NEWLINE
  unsigned char running[5], stopped[5];
  std::string reason;
  halted = 0;
  ASSERT_EQ(basic_zx81_number(digits, running, &reason), 3) << reason;
  halted = 1;
  ASSERT_EQ(basic_zx81_number(digits, stopped, &reason), 3) << reason;
  EXPECT_EQ(halted, 1);
  EXPECT_TRUE(std::equal(running, running + 5, stopped));
  EXPECT_EQ(running[0], 0x87);  // 123 = 0.9609375 * 2^7
  EXPECT_EQ(running[1], 0x76);
  halted = 0;
}

}  // namespace
