// .p81 files: programs with their names before them, one or several to a
// file, loaded from the command line, the selector and LOAD "NAME".
#include <cstring>
#include <string>
#include <vector>

#include "files/p81.h"
#include "video/notification_box.h"
#include "tests/files/loadsave_fixture.h"
#include "ui/traps.h"
#include "files/file_list.h"
#include "files/program_files.h"
#include "base/front_end.h"

namespace vemix_test {
namespace {

const std::string PROGRAMS = std::string(VEMIX_SOURCE_DIR) + "/../shared/programs/zx81/";

// A name in the machine's codes, the last one with bit 7.
std::vector<unsigned char> zx_name(const std::string &text) {
  std::vector<unsigned char> codes;
  for (size_t n = 0; n < text.size(); n++) codes.push_back(static_cast<unsigned char>(zx_code(text[n]) | (n + 1 == text.size() ? 0x80 : 0)));
  return codes;
}

// A small program as a .p holds it: the system variables up to E_LINE
// (which says length bytes in all) and counting bytes after them.
std::vector<unsigned char> program_bytes(int length, int e_line_says) {
  std::vector<unsigned char> bytes = counting_bytes(static_cast<size_t>(length));
  const int e_line = 0x4009 + e_line_says;
  if (length >= 13) {
    bytes[11] = static_cast<unsigned char>(e_line & 0xFF);
    bytes[12] = static_cast<unsigned char>(e_line >> 8);
  }
  return bytes;
}
std::vector<unsigned char> program_bytes(int length) { return program_bytes(length, length); }

std::vector<unsigned char> named(const std::string &name, const std::vector<unsigned char> &program) {
  std::vector<unsigned char> file = zx_name(name);
  file.insert(file.end(), program.begin(), program.end());
  return file;
}

std::vector<unsigned char> joined(std::vector<unsigned char> a, const std::vector<unsigned char> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class P81Load : public LoadSaveFixture {
 protected:
  int load_command_line(const std::string &path) {
    std::snprintf(com_line.filename, sizeof com_line.filename, "%s", path.c_str());
    return load_file(0, LOAD_VIA_COMMAND_LINE);
  }
  int load_named(const char *name) {
    poke_name(0x4300, name);
    return load_file(0x4300, LOAD_VIA_ROM_NAMED);
  }
  std::vector<unsigned char> memory() const { return std::vector<unsigned char>(mem, mem + MEM_SIZE); }
};

TEST_F(P81Load, AP81GivesTheSameMachineAsThePItWasMadeFrom) {
  for (const char *name : {"TEST1", "TEST2"}) {
    SCOPED_TRACE(name);
    const std::vector<unsigned char> p = read_file(PROGRAMS + name + ".p");
    ASSERT_FALSE(p.empty()) << "missing " << PROGRAMS << name << ".p";
    write_file(in_dir("prog.p81"), named(name, p));

    std::memset(mem, 0, MEM_SIZE);
    ASSERT_EQ(load_command_line(PROGRAMS + name + ".p"), 0);
    const std::vector<unsigned char> from_p = memory();
    const unsigned short p_pc = pc, p_sp = sp;

    std::memset(mem, 0, MEM_SIZE);
    ASSERT_EQ(load_command_line(in_dir("prog.p81")), 0);
    EXPECT_TRUE(memory() == from_p);
    EXPECT_EQ(pc, p_pc);
    EXPECT_EQ(sp, p_sp);
  }
}

// LOAD "NAME" looks for NAME.p, then NAME.p81, each also in upper case;
// the program whose name matches is taken, the only one whatever its name,
// and the first for the selector.
TEST_F(P81Load, TheProgramTakenIsTheOneNamedOrTheFirst) {
  const std::vector<unsigned char> one = program_bytes(20), two = program_bytes(30);
  std::vector<unsigned char> two_marked = two;
  two_marked[13] = 0xEE;
  const std::vector<unsigned char> both = joined(named("ONE", one), named("TWO", two_marked));
  struct Case {
    const char *typed;
    const char *file_name;
    std::vector<unsigned char> file;
    int result;
    unsigned char byte13;  // the byte at 0x4016 afterwards
  } cases[] = {
      {"TWO", "two.p81", both, 0, 0xEE},
      {"ONE", "ONE.P81", both, 0, one[13]},
      {"TWO.P81", "two.p81", both, 0, 0xEE},
      {"SOLO", "solo.p81", named("OTHER", one), 0, one[13]},
      {"THREE", "three.p81", both, 1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " with " + c.file_name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directory(dir_);
    write_file(in_dir(c.file_name), c.file);
    std::memset(mem + 0x4009, 0, 64);
    EXPECT_EQ(load_named(c.typed), c.result);
    EXPECT_EQ(mem[0x4016], c.byte13);
  }

  // A .p of the same name comes first.
  write_file(in_dir("two.p81"), both);
  write_file(in_dir("two.p"), program_bytes(16, 16));
  mem[0x4016] = 0;
  EXPECT_EQ(load_named("TWO"), 0);
  EXPECT_EQ(mem[0x4016], program_bytes(16)[13]);

  // The selector's LOAD "" takes the first program.
  std::vector<char> list(258, '\0');
  std::snprintf(list.data(), list.size(), "two.p81");
  load_file_dialog.list = list.data();
  load_file_dialog.entry_size = 258;
  load_file_dialog.entry_count = 1;
  load_file_dialog.selected_row = 0;
  EXPECT_EQ(load_file(0, LOAD_VIA_SELECTOR), 0);
  EXPECT_EQ(mem[0x4016], one[13]);
  load_file_dialog.list = nullptr;
}

// A file that is not what it says is refused with the reason, on standard
// error and in the notification, and the machine stays as it was.
TEST_F(P81Load, ABrokenFileIsRefusedWithItsReasonAndChangesNothing) {
  const std::vector<unsigned char> good = program_bytes(20);
  std::vector<unsigned char> unended(P81_NAME_MAX, zx_code('A'));
  unended.insert(unended.end(), good.begin(), good.end());
  struct Case {
    const char *what;
    std::vector<unsigned char> file;
    const char *typed;  // null: from the command line
    const char *reason;
  } cases[] = {
      {"an empty file", {}, nullptr, "Program name never ends"},
      {"a name of 127 characters without an end", unended, nullptr, "Program name never ends"},
      {"a name that runs to the end of the file", {38, 39, 40}, "PROG", "Program name never ends"},
      {"data cut within the system variables", named("PROG", program_bytes(10)), nullptr,
       "Data shorter than sysvars say"},
      {"data shorter than E_LINE says", named("PROG", program_bytes(40, 41)), "PROG", "Data shorter than sysvars say"},
      {"E_LINE before its own system variable", named("PROG", program_bytes(40, 12)), nullptr,
       "Data shorter than sysvars say"},
      {"a second program cut short", joined(named("ONE", good), named("TWO", program_bytes(30, 60))), "PROG",
       "Data shorter than sysvars say"},
      // Once cut at the limit and taken whole, or refused for the data cut off.
      {"a file past 1 MiB", joined(named("PROG", good), std::vector<unsigned char>(P81_FILE_MAX, 0)), nullptr,
       "File larger than 1 MiB"},
      {"a file past 1 MiB, its program named", joined(named("PROG", good), std::vector<unsigned char>(P81_FILE_MAX, 0)),
       "PROG", "File larger than 1 MiB"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    write_file(in_dir("prog.p81"), c.file);
    std::memset(mem, 0x66, MEM_SIZE);
    if (c.typed) poke_name(0x4300, c.typed);
    const std::vector<unsigned char> before = memory();
    pc = 0x1234;
    notification_show("", "", 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.typed ? load_file(0x4300, LOAD_VIA_ROM_NAMED) : load_command_line(in_dir("prog.p81")), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(std::string("sdl_load_file: Cannot load ") + in_dir("prog.p81") + ": " + c.reason), std::string::npos)
        << err;
    // The screen says it in the same words, from the command line too.
    EXPECT_EQ(vemix_test::notification_words(), vemix_test::load_error_words(err));
    EXPECT_TRUE(memory() == before);
    EXPECT_EQ(pc, 0x1234);
  }
}

// The name may use the whole 127 characters; the file's own bytes decide
// where each program ends.
TEST(P81Find, NamesUpToTheLimitAndProgramsOneAfterAnother) {
  const std::vector<unsigned char> a = program_bytes(13), b = program_bytes(300);
  std::vector<unsigned char> longest(P81_NAME_MAX - 1, 38);
  longest.push_back(38 | 0x80);
  const std::vector<unsigned char> file = joined(joined(longest, a), named("B", b));
  p81_program_t found{};
  ASSERT_EQ(p81_find(file.data(), file.size(), nullptr, 0, &found), P81_FOUND);
  EXPECT_EQ(found.name_length, static_cast<size_t>(P81_NAME_MAX));
  EXPECT_EQ(found.data_at, static_cast<size_t>(P81_NAME_MAX));
  EXPECT_EQ(found.data_length, a.size());
  const unsigned char name_b[] = {39};  // "B" without its end mark matches too
  ASSERT_EQ(p81_find(file.data(), file.size(), name_b, 1, &found), P81_FOUND);
  EXPECT_EQ(found.data_at, P81_NAME_MAX + a.size() + 1);
  EXPECT_EQ(found.data_length, b.size());
}

}  // namespace
}  // namespace vemix_test
