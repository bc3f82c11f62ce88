// The program loader and saver against files in a scratch directory, with
// no processor running.
#include "tests/files/loadsave_fixture.h"

#include "base/dirs.h"
#include "base/notification.h"
#include "ui/traps.h"
#include "files/file_list.h"
#include "files/program_files.h"

#include <sys/stat.h>

#include <algorithm>

using vemix_test::counting_bytes;
using vemix_test::poke16;
using vemix_test::poke_name;
using vemix_test::read_file;
using vemix_test::write_file;

namespace {

// Adds nothing to the shared fixture; it only gives the name conversion tests a suite name of
// their own.
class NameConversion : public vemix_test::LoadSaveFixture {};

// Codes are written straight into machine memory and converted from there. In the first case 38,
// 39, 0, 28, 37 and 63 with bit 7 set give a, b, space, 0, 9 and z, and bit 7 on the 63 ends the
// name. Which converter runs depends on is_zx80, since the two models give punctuation different
// codes: 18 is ">" on the ZX81 and "-" on the ZX80.
TEST_F(NameConversion, TranslatesEachCodeByItsTable) {
  struct Case {
    int is_zx80;
    std::vector<unsigned char> bytes;
    const char *name;
  };
  const Case cases[] = {
      // Letters, digits and the space; the inverse last character ends the name.
      {0, {38, 39, 0, 28, 37, 63 | 0x80}, "ab 09z"},
      {0, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 26, 27 | 0x80}, "\"_$:?()><=+-*;,."},
      {1, {1, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 27 | 0x80}, "\"_$:?()-+*=><;,."},
      // Graphics, the ZX80's unlisted codes and everything from 64 on are underscores.
      {0, {1, 10, 64, 127, 38 | 0x80}, "____a"},
      {1, {2, 11, 64, 38 | 0x80}, "___a"},
      // Only the low seven bits count.
      {0, {38 | 0x80, 39}, "a"},
      // A "/" would lead out of the directory.
      {0, {38, 24, 27, 27, 24, 38 | 0x80}, "a_.._a"},
      {1, {38, 21, 27, 27, 21, 38 | 0x80}, "a_.._a"},
  };
  for (const Case &tc : cases) {
    // Every byte past the name is inverse too, so a converter that missed the real end would stop
    // one character later and show a longer name, not run on through old memory.
    std::memset(mem + 0x4100, 0x80, 512);
    std::memcpy(mem + 0x4100, tc.bytes.data(), tc.bytes.size());
    const char *got = tc.is_zx80 ? strzx80_to_ascii(0x4100) : strzx81_to_ascii(0x4100);
    EXPECT_STREQ(got, tc.name) << (tc.is_zx80 ? "ZX80 " : "ZX81 ") << tc.name;
  }
}

TEST_F(NameConversion, NameWithoutEndIsCutAt255Characters) {
  // Code 38 is "a" without bit 7, and 1000 of them exceed the limit, so only the cut at 255 can
  // end the name.
  std::memset(mem + 0x4100, 38, 1000);
  EXPECT_EQ(std::string(strzx81_to_ascii(0x4100)), std::string(255, 'a'));
  EXPECT_EQ(std::string(strzx80_to_ascii(0x4100)), std::string(255, 'a'));
  // Reading past the top of the address space wraps instead of leaving mem.
  std::memset(mem + 0xFF00, 39, 256);
  // Sixteen bytes from 0xFFF0 to 0xFFFF give "b"; the next read must come from address 0, where
  // the inverse 40 gives the "c" that ends the name.
  std::memset(mem, 40 | 0x80, 16);
  EXPECT_EQ(std::string(strzx81_to_ascii(0xFFF0)), std::string(16, 'b') + "c");
}

// ---------------------------------------------------------------------------

class ProgramLoad : public vemix_test::LoadSaveFixture {
 protected:
  // Registers set to a pattern that no load method produces.
  void scramble_registers() {
    // The main and the alternate set get different values, so an exchange of the two would show in
    // expect_scrambled_registers().
    a = f = b = c = d = e = h = l = 0x5A;
    a1 = f1 = b1 = c1 = d1 = e1 = h1 = l1 = 0xA5;
    ix = iy = sp = pc = 0x1234;
    i = r = radjust = 0x77;
    iff1 = iff2 = 1;
    im = 1;
  }
  // Checks one or two registers of each group as a sample. It only means something after
  // scramble_registers() and a load that must leave the processor alone: a refused one, or a named
  // one, which loads without setting a start state.
  void expect_scrambled_registers() {
    EXPECT_EQ(pc, 0x1234);
    EXPECT_EQ(sp, 0x1234);
    EXPECT_EQ(a, 0x5A);
    EXPECT_EQ(h1, 0xA5);
    EXPECT_EQ(im, 1);
  }
  // The parameter of a named load is the address of the name in machine memory, not the name
  // itself. 0x4300 lies clear of the low addresses whose contents these tests check.
  int load_named(const char *name) {
    poke_name(0x4300, name);
    return load_file(0x4300, LOAD_VIA_ROM_NAMED);
  }
  // Chooses the file in the selector's directory and loads it, as after
  // the reset that the choice starts.
  int load_selected(const std::string &name) {
    // The listing is one flat block of entries of equal size: row 0 holds "(..)" and row 1, one
    // entry size further on, the file to load.
    std::vector<char> list(2 * LOAD_FILE_DIALOG_ENTRY_SIZE, '\0');
    std::snprintf(&list[0], LOAD_FILE_DIALOG_ENTRY_SIZE, "(..)");
    std::snprintf(&list[LOAD_FILE_DIALOG_ENTRY_SIZE], LOAD_FILE_DIALOG_ENTRY_SIZE, "%s", name.c_str());
    load_file_dialog.list = list.data();
    load_file_dialog.entry_size = LOAD_FILE_DIALOG_ENTRY_SIZE;
    load_file_dialog.entry_count = 2;
    load_file_dialog.selected_row = 1;
    const int result = load_file(0, LOAD_VIA_SELECTOR);
    // The dialog only borrowed the local vector's storage, so the pointer has to go before the
    // vector does.
    load_file_dialog.list = nullptr;
    return result;
  }
};

// The name is tried all in lower case, then all in upper case, and never in a mixture, so DEMO
// finds demo.p and DEMO.P but not Demo.p. The extension .p is added only where the name brings
// none: GAME.81 is looked for as game.81, not as game.81.p. The refused Demo.p needs a file system
// that tells upper from lower case.
TEST_F(ProgramLoad, NamedLoadTriesLowerThenUpperCase) {
  struct Case {
    const char *typed;     // the name in the LOAD command
    const char *on_disk;   // the one file present
    bool found;
  };
  const Case cases[] = {
      {"DEMO", "demo.p", true},       {"DEMO", "DEMO.P", true},   {"GAME.81", "game.81", true},
      {"GAME.81", "GAME.81", true},   {"GAME.81", "game.81.p", false}, {"DEMO", "Demo.p", false},
      {"DEMO.P", "demo.p", true},     {"DEMO", "demo", false},
  };
  for (const Case &tc : cases) {
    SCOPED_TRACE(std::string(tc.typed) + " with " + tc.on_disk);
    // Starting each case with an empty directory makes the file on disk the only candidate; a
    // demo.p left from an earlier case would satisfy a later one.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directory(dir_);
    write_file(in_dir(tc.on_disk), vemix_test::program_file({0x11, 0x22, 0x33}));
    // Clears what the previous case loaded, so that the zeros expected after a failed load are not
    // the remains of a successful one.
    std::memset(mem + 0x4009, 0, 16);
    load_file_dialog.last_loaded[0] = '\0';
    scramble_registers();
    EXPECT_EQ(load_named(tc.typed), tc.found ? 0 : 1);
    EXPECT_EQ(mem[0x4009], tc.found ? 0x11 : 0);
    EXPECT_EQ(mem[0x400B], tc.found ? 0x33 : 0);
    EXPECT_EQ(std::string(load_file_dialog.last_loaded), tc.found ? in_dir(tc.on_disk) : "");
    // Holds for the found files as well: a load by name changes memory and leaves every sampled
    // register as it was.
    expect_scrambled_registers();
  }
}

TEST_F(ProgramLoad, FailedLoadLeavesMemoryAlone) {
  // The name goes to 0x4300, outside the 256 bytes checked here, so writing it does not disturb
  // the pattern.
  std::memset(mem + 0x4000, 0x66, 0x100);
  scramble_registers();
  EXPECT_EQ(load_named("NOTHERE"), 1);
  for (int at = 0x4000; at < 0x4100; at++) ASSERT_EQ(mem[at], 0x66) << at;
  expect_scrambled_registers();
  EXPECT_EQ(load_file_dialog.last_loaded[0], '\0');
}

TEST_F(ProgramLoad, NameWithSlashStaysInTheDirectory) {
  // The ZX81's "/" is code 24: the name ../X asks for a file one level up.
  std::filesystem::create_directory(in_dir("sub"));
  // The selector's directory becomes sub, with a decoy x.p one level above it. The first byte
  // tells which file was read: 0x99 from the decoy, 0x42 from the file in sub whose name has "_"
  // in place of the slash.
  snprintf(load_file_dialog.dir, sizeof load_file_dialog.dir, "%s", in_dir("sub").c_str());
  write_file(in_dir("x.p"), vemix_test::program_file({0x99}));
  write_file(in_dir("sub/.._x.p"), vemix_test::program_file({0x42}));
  const unsigned char name[] = {27, 27, 24, 61 | 0x80};
  std::memcpy(mem + 0x4300, name, sizeof name);
  EXPECT_EQ(load_file(0x4300, LOAD_VIA_ROM_NAMED), 0);
  EXPECT_EQ(mem[0x4009], 0x42);
}

TEST_F(ProgramLoad, OnlyRegularFilesAreLoaded) {
  // A directory opens and reads as empty; a pipe would wait for a writer.
  std::filesystem::create_directory(in_dir("dir.p"));
  ASSERT_EQ(mkfifo(in_dir("pipe.p").c_str(), 0644), 0);
  for (const char *name : {"DIR", "PIPE"}) {
    scramble_registers();
    EXPECT_EQ(load_named(name), 1) << name;
    EXPECT_EQ(load_file_dialog.last_loaded[0], '\0') << name;
  }
  // The command line gets the bare name, and the message must repeat it just as it was given.
  std::snprintf(com_line.filename, sizeof com_line.filename, "%s", "dir.p");
  testing::internal::CaptureStderr();
  EXPECT_EQ(load_file(0, LOAD_VIA_COMMAND_LINE), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "sdl_load_file: Cannot read from dir.p\n");
  expect_scrambled_registers();
}

TEST_F(ProgramLoad, PathThatDoesNotFitFails) {
  // A directory name of 250 characters plus "/demo.p" exceeds 255.
  std::string dir = "/" + std::string(250, 'd');
  // The directory takes 251 characters with its leading slash and "/demo.p" another 7, which makes
  // 258.
  snprintf(load_file_dialog.dir, sizeof load_file_dialog.dir, "%s", dir.c_str());
  mem[0x4009] = 0x66;
  EXPECT_EQ(load_named("DEMO"), 1);
  EXPECT_EQ(mem[0x4009], 0x66);
}

// The file is longer than any RAM here, so the RAM size alone decides how much is copied. With 1
// KiB a ZX81 takes 1024 - 9 = 1015 bytes from 0x4009 and stops before 0x4400; 56 KiB gives the
// same limit as 48 KiB, because the address space ends there.
TEST_F(ProgramLoad, FillsAtMostTheRamUpTo48KiB) {
  struct Case {
    int is_zx80, ramsize;
    int first;
    std::size_t limit;
  };
  const Case cases[] = {
      {0, 1, 0x4009, 1024 - 9},       {0, 2, 0x4009, 2048 - 9},   {0, 3, 0x4009, 3072 - 9},
      {0, 4, 0x4009, 4096 - 9},       {0, 16, 0x4009, 16384 - 9}, {0, 32, 0x4009, 32768 - 9},
      {0, 48, 0x4009, 49152 - 9},     {0, 56, 0x4009, 49152 - 9}, {1, 1, 0x4000, 1024},
      {1, 16, 0x4000, 16384},         {1, 56, 0x4000, 49152},
  };
  for (const Case &tc : cases) {
    // A program that fits the smallest RAM, and more bytes after it.
    const std::vector<unsigned char> file = vemix_test::program_file(counting_bytes(0x100), tc.is_zx80);
    std::vector<unsigned char> longer = counting_bytes(50000);
    // The valid program at the front supplies an E_LINE within even 1 KiB of RAM. Without it the
    // load would be refused before the copy limit came into play.
    std::copy(file.begin(), file.end(), longer.begin());
    SCOPED_TRACE(std::string(tc.is_zx80 ? "ZX80 " : "ZX81 ") + std::to_string(tc.ramsize) + " KiB");
    set_model(tc.is_zx80, tc.ramsize);
    // A known value in all of memory makes a write past the limit visible at the first address
    // after it.
    std::memset(mem, 0xEE, MEM_SIZE);
    const char *name = tc.is_zx80 ? "big.o" : "big.p";
    write_file(in_dir(name), longer);
    std::snprintf(com_line.filename, sizeof com_line.filename, "%s", name);
    ASSERT_EQ(load_file(0, LOAD_VIA_COMMAND_LINE), 0);
    const std::size_t end = tc.first + tc.limit;
    EXPECT_EQ(std::memcmp(mem + tc.first, longer.data(), tc.limit - 8), 0);
    // With 48 KiB the end comes to 0x10000, so the byte after the limit is only looked at while it
    // is still inside mem.
    if (end < MEM_SIZE) {
      EXPECT_EQ(mem[end], 0xEE);
    }
  }
}

// The file has to be long enough to contain E_LINE, so it is longer than the three bytes given and
// its own size gives the first untouched address. The 32 bytes filled with 0x55 must reach past
// that size, or the last check would look at memory nobody prepared.
TEST_F(ProgramLoad, ShortFileKeepsTheMemoryAfterIt) {
  const std::vector<unsigned char> file = vemix_test::program_file({1, 2, 3});
  write_file(in_dir("short.p"), file);
  std::memset(mem + 0x4009, 0x55, 32);
  EXPECT_EQ(load_named("SHORT"), 0);
  EXPECT_EQ(mem[0x400B], 3);
  EXPECT_EQ(mem[0x4009 + file.size()], 0x55);
}

// A file is a program only where its E_LINE, which ends it, lies after
// itself, within the file and within the RAM: noise, zeros and a program
// for more RAM are refused with the reason, and the machine stays as it
// was. The other system variables may hold anything: programs that put
// code over them load, on the smallest RAM they fit.
TEST_F(ProgramLoad, OnlyFilesThatCanBeProgramsAreLoaded) {
  // With 2048 bytes from 0x4009, E_LINE is 0x4009 + 0x800 = 0x4809. Cut by one byte, the file has
  // 2047 and E_LINE points past it. RAM of 1 KiB ends at 0x4400, and 2 KiB would end at 0x4800,
  // nine bytes short, which is why the accepted case has 3 KiB.
  const std::vector<unsigned char> two_kib = vemix_test::program_file(counting_bytes(2048));
  struct Case {
    const char *what;
    int is_zx80, ramsize;
    std::vector<unsigned char> file;  // empty: a sparse file of 2 GiB of zeros
    const char *reason;               // null: loaded
  } cases[] = {
      {"2 GiB of zeros", 0, 16, {}, "its E_LINE (0x0000) lies before the end of E_LINE itself"},
      {"zeros of a ZX80", 1, 16, std::vector<unsigned char>(4096, 0), "its E_LINE (0x0000) lies before the end of E_LINE itself"},
      {"a few bytes", 0, 16, {1, 2, 3, 4, 5}, "it ends before its system variables do"},
      {"bytes cut before E_LINE", 0, 16, std::vector<unsigned char>(two_kib.begin(), two_kib.end() - 1),
       "its E_LINE (0x4809) lies beyond its 2047 bytes"},
      {"a program for more RAM", 0, 1, two_kib, "its E_LINE (0x4809) lies beyond the 1 KiB of RAM"},
      {"the same with the RAM it needs", 0, 3, two_kib, nullptr},
  };
  // The fixed parts of the check follow from where E_LINE is kept: at 0x4014 on the ZX81 and at
  // 0x400A on the ZX80. An E_LINE of zero lies below both and is refused on either model.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    set_model(c.is_zx80, c.ramsize);
    const std::string name = c.is_zx80 ? "prog.o" : "prog.p";
    if (c.file.empty()) {
      write_file(in_dir(name), {});
      // Extending an empty file writes no data, so the 2 GiB take next to no disk space. The shift
      // is done in off_t because 1 << 31 does not fit an int of 32 bits.
      ASSERT_EQ(truncate(in_dir(name).c_str(), off_t{1} << 31), 0);
    } else {
      write_file(in_dir(name), c.file);
    }
    // Fills all of memory, not just the program area, since a refused load must not change a byte
    // anywhere.
    std::memset(mem, 0x66, MEM_SIZE);
    scramble_registers();
    // Removes the notification of the previous case, which could otherwise pass for the one this
    // load has to show.
    notification_show("", "", 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_selected(name), c.reason ? 1 : 0);
    const std::string err = testing::internal::GetCapturedStderr();
    if (!c.reason) {
      EXPECT_EQ(std::vector<unsigned char>(mem + 0x4009, mem + 0x4009 + c.file.size()), c.file);
      // The checks below concern refusals only; an accepted load changes memory and sets the start
      // state.
      continue;
    }
    EXPECT_EQ(err, "sdl_load_file: Cannot load " + in_dir(name) + ": " + c.reason + "\n");
    // The screen says it in the same words.
    EXPECT_EQ(vemix_test::notification_words(), vemix_test::load_error_words(err));
    EXPECT_TRUE(std::all_of(mem, mem + MEM_SIZE, [](unsigned char byte) { return byte == 0x66; }));
    expect_scrambled_registers();
  }
  // Real programs whose code lies over D_FILE and VARS, on a 1 KiB ZX81.
  for (const char *program : {"1K_Tetris.p", "minimal.p"}) {
    SCOPED_TRACE(program);
    set_model(0, 1);
    const std::vector<unsigned char> file =
        vemix_test::read_file(std::string(VEMIX_SOURCE_DIR) + "/../shared/programs/zx81/" + program);
    // Stops with a clear failure if the program could not be read, before an empty file is written
    // and loaded in its place.
    ASSERT_FALSE(file.empty());
    write_file(in_dir("game.p"), file);
    EXPECT_EQ(load_selected("game.p"), 0);
    EXPECT_EQ(std::vector<unsigned char>(mem + 0x4009, mem + 0x4009 + file.size()), file);
  }
}

// Each file exists and is a valid program for its model, so only the extension can decide: .p and
// .81 belong to the ZX81, .o and .80 to the ZX80, and a name with none is refused.
TEST_F(ProgramLoad, CommandLineRefusesTheOtherModelsFiles) {
  struct Case {
    int is_zx80;
    const char *name;
    bool accepted;
  };
  const Case cases[] = {
      {0, "game.p", true}, {0, "GAME.81", true}, {0, "game.o", false}, {0, "game.80", false},
      {1, "game.o", true}, {1, "GAME.80", true}, {1, "game.p", false}, {0, "game", false},
  };
  for (const Case &tc : cases) {
    SCOPED_TRACE(tc.name);
    set_model(tc.is_zx80, 16);
    write_file(in_dir(tc.name), vemix_test::program_file({0x12}, tc.is_zx80));
    std::snprintf(com_line.filename, sizeof com_line.filename, "%s", tc.name);
    std::memset(mem, 0, MEM_SIZE);
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_file(0, LOAD_VIA_COMMAND_LINE), tc.accepted ? 0 : 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, tc.accepted ? "" : "sdl_load_file: File type is incompatible with machine model.\n");
    // Looks at the address where the model's file begins: the ZX80's starts at 0x4000, the ZX81's
    // nine bytes later.
    EXPECT_EQ(mem[tc.is_zx80 ? 0x4000 : 0x4009], tc.accepted ? 0x12 : 0);
  }
}

TEST_F(ProgramLoad, CommandLineReportsAMissingFile) {
  std::snprintf(com_line.filename, sizeof com_line.filename, "%s", "absent.p");
  testing::internal::CaptureStderr();
  EXPECT_EQ(load_file(0, LOAD_VIA_COMMAND_LINE), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "sdl_load_file: Cannot read from absent.p\n");
}

// LOAD_VIA_PENDING means the method stored in the dialog. The load takes it and sets it back to
// LOAD_VIA_NONE, so the second pending load finds nothing to do and fails although the file is
// still there.
TEST_F(ProgramLoad, PendingMethodIsUsedOnceAndCleared) {
  write_file(in_dir("prog.p"), vemix_test::program_file({0x31}));
  std::snprintf(com_line.filename, sizeof com_line.filename, "%s", "prog.p");
  load_file_dialog.method = LOAD_VIA_COMMAND_LINE;
  EXPECT_EQ(load_file(0, LOAD_VIA_PENDING), 0);
  EXPECT_EQ(mem[0x4009], 0x31);
  EXPECT_EQ(load_file_dialog.method, LOAD_VIA_NONE);
  EXPECT_EQ(std::string(load_file_dialog.last_loaded), "prog.p");
  EXPECT_EQ(load_file(0, LOAD_VIA_PENDING), 1);
}

// The results of these loads are ignored, because the stored method has to be cleared whether or
// not a file was found. A state load is the exception and must leave a waiting method for the next
// pending load.
TEST_F(ProgramLoad, EveryMethodButStateLoadClearsThePendingOne) {
  const int methods[] = {LOAD_VIA_NONE, LOAD_VIA_ROM_NAMED, LOAD_VIA_SELECTOR};
  for (int method : methods) {
    load_file_dialog.method = LOAD_VIA_SELECTOR;
    load_file(0x4300, method);
    EXPECT_EQ(load_file_dialog.method, LOAD_VIA_NONE) << method;
  }
  load_file_dialog.method = LOAD_VIA_SELECTOR;
  load_file(0, LOAD_VIA_STATE_SLOT);
  EXPECT_EQ(load_file_dialog.method, LOAD_VIA_SELECTOR);
}

TEST_F(ProgramLoad, SelectorEntryLoadsWithTheStartState) {
  // Row n starts at n * 258, so the three names stand at 0, 258 and 516. Rows count from zero: row
  // 2 is picked.p, and row 3 equals entry_count and names no entry.
  std::vector<char> list(3 * 258, '\0');
  std::snprintf(&list[0], 258, "(..)");
  std::snprintf(&list[258], 258, "(games)");
  std::snprintf(&list[516], 258, "picked.p");
  load_file_dialog.list = list.data();
  load_file_dialog.entry_size = 258;
  load_file_dialog.entry_count = 3;
  load_file_dialog.selected_row = 2;
  write_file(in_dir("picked.p"), vemix_test::program_file({0x44}));
  EXPECT_EQ(load_file(0, LOAD_VIA_SELECTOR), 0);
  EXPECT_EQ(mem[0x4009], 0x44);
  // The selector sets the same ZX81 entry address as the command line does in the start state
  // table below.
  EXPECT_EQ(pc, 0x0207);
  EXPECT_EQ(std::string(load_file_dialog.last_loaded), in_dir("picked.p"));

  load_file_dialog.selected_row = 3;  // past the end of the listing
  EXPECT_EQ(load_file(0, LOAD_VIA_SELECTOR), 1);
  load_file_dialog.list = nullptr;
}

// ---------------------------------------------------------------------------
// The state in which a program loaded straight after a reset starts.

struct StartState {
  // The table below fills this struct by position, so a field added or moved here shifts every
  // value after it in all rows.
  int is_zx80, ramsize;
  unsigned short pc, sp;
  unsigned char a, f, b, c, d, e, h, l;
  unsigned char a1, f1, b1, c1, d1, e1, h1, l1;
  unsigned short ix;
  unsigned char i, radjust;
  // The bytes from sp upwards, lowest address first. With 16 KiB they stand at 0x7FFC to 0x7FFF,
  // just under the top of RAM.
  unsigned char stack[4];
};

// Also names the test instances, for instance ZX81_16K. GoogleTest wants such names unique and
// made of letters, digits and underscores, so two rows must not share both model and RAM size.
std::string start_state_label(const StartState &s) {
  return std::string(s.is_zx80 ? "ZX80_" : "ZX81_") + std::to_string(s.ramsize) + "K";
}

// GoogleTest finds this overload through the namespace of StartState and prints the label in
// failures; without it the struct would appear as a dump of raw bytes.
void PrintTo(const StartState &s, std::ostream *os) { *os << start_state_label(s); }

class ProgramStartState : public vemix_test::LoadSaveFixture,
                          public ::testing::WithParamInterface<StartState> {};

// Loads a minimal program straight from the command line and compares the whole machine with the
// table row. The program is kept small so that it does not cover the stack bytes at the top of
// RAM, which the load has to provide.
TEST_P(ProgramStartState, MatchesTheRomAfterALoad) {
  const StartState &s = GetParam();
  set_model(s.is_zx80, s.ramsize);
  const char *name = s.is_zx80 ? "start.o" : "start.p";
  write_file(in_dir(name), vemix_test::program_file({0x01}, s.is_zx80));
  std::snprintf(com_line.filename, sizeof com_line.filename, "%s", name);
  // Interrupts are switched on first, so that finding them off afterwards proves the load did it.
  iff1 = iff2 = 1;
  ASSERT_EQ(load_file(0, LOAD_VIA_COMMAND_LINE), 0);

  EXPECT_EQ(pc, s.pc);
  EXPECT_EQ(sp, s.sp);
  const unsigned char main_set[] = {a, f, b, c, d, e, h, l};
  const unsigned char want_main[] = {s.a, s.f, s.b, s.c, s.d, s.e, s.h, s.l};
  const unsigned char alt_set[] = {a1, f1, b1, c1, d1, e1, h1, l1};
  const unsigned char want_alt[] = {s.a1, s.f1, s.b1, s.c1, s.d1, s.e1, s.h1, s.l1};
  // Both arrays and the string of letters share the order A, F, B, C, D, E, H, L; changing one
  // means changing all, or a failure names the wrong register.
  for (int n = 0; n < 8; n++) {
    EXPECT_EQ(main_set[n], want_main[n]) << "main register " << "AFBCDEHL"[n];
    EXPECT_EQ(alt_set[n], want_alt[n]) << "alternate register " << "AFBCDEHL"[n];
  }
  EXPECT_EQ(ix, s.ix);
  // The values written out here are the same for every model and RAM size; those that differ come
  // from the table.
  EXPECT_EQ(iy, 0x4000);
  EXPECT_EQ(i, s.i);
  EXPECT_EQ(r, 0xDD);
  EXPECT_EQ(radjust, s.radjust);
  EXPECT_EQ(iff1, 0);
  EXPECT_EQ(iff2, 0);
  EXPECT_EQ(im, 2);
  for (int n = 0; n < 4; n++) EXPECT_EQ(mem[s.sp + n], s.stack[n]) << "stack byte " << n;

  if (s.is_zx80) {
    EXPECT_EQ(mem[0x4000], 0x01);  // the file starts with the system variables
  } else {
    // A ZX81 file begins at 0x4009, so the load itself must fill the nine bytes before it. With 16
    // KiB sp is 0x7FFC and ramtop 0x8000, both stored low byte first: FC 7F, then 00 80. The tenth
    // byte, 0x01, is already the first of the file.
    const int ramtop = s.sp + 4;
    const unsigned char sysvars[] = {0xFF, 0x80, static_cast<unsigned char>(s.sp & 0xFF),
                                     static_cast<unsigned char>(s.sp >> 8), static_cast<unsigned char>(ramtop & 0xFF),
                                     static_cast<unsigned char>(ramtop >> 8), 0x00, 0xFE, 0xFF, 0x01};
    for (int n = 0; n < 10; n++) EXPECT_EQ(mem[0x4000 + n], sysvars[n]) << "system variable byte " << n;
  }
}

// The sizes stand on both sides of each step. From 3 to 4 KiB the ZX81's D, H, A', B', C' and
// radjust change. Up to 16 KiB sp is 0x4000 plus the RAM size less 4, and with more RAM it stays
// at 0x7FFC.
INSTANTIATE_TEST_SUITE_P(
    Models, ProgramStartState,
    ::testing::Values(
        StartState{0, 1, 0x0207, 0x43FC, 0x0B, 0x00, 0x00, 0x02, 0x40, 0x9B, 0x40, 0x99,
                   0xF8, 0xA9, 0x00, 0x00, 0x00, 0x2B, 0x00, 0x00, 0x0281, 0x1E, 0xA4, {0x76, 0x06, 0x00, 0x3E}},
        // 3 KiB is the largest ZX81 with the small-RAM registers.
        StartState{0, 3, 0x0207, 0x4BFC, 0x0B, 0x00, 0x00, 0x02, 0x40, 0x9B, 0x40, 0x99,
                   0xF8, 0xA9, 0x00, 0x00, 0x00, 0x2B, 0x00, 0x00, 0x0281, 0x1E, 0xA4, {0x76, 0x06, 0x00, 0x3E}},
        StartState{0, 4, 0x0207, 0x4FFC, 0x0B, 0x00, 0x00, 0x02, 0x43, 0x9B, 0x43, 0x99,
                   0xEC, 0xA9, 0x81, 0x02, 0x00, 0x2B, 0x00, 0x00, 0x0281, 0x1E, 0xA9, {0x76, 0x06, 0x00, 0x3E}},
        StartState{0, 16, 0x0207, 0x7FFC, 0x0B, 0x00, 0x00, 0x02, 0x43, 0x9B, 0x43, 0x99,
                   0xEC, 0xA9, 0x81, 0x02, 0x00, 0x2B, 0x00, 0x00, 0x0281, 0x1E, 0xA9, {0x76, 0x06, 0x00, 0x3E}},
        StartState{0, 56, 0x0207, 0x7FFC, 0x0B, 0x00, 0x00, 0x02, 0x43, 0x9B, 0x43, 0x99,
                   0xEC, 0xA9, 0x81, 0x02, 0x00, 0x2B, 0x00, 0x00, 0x0281, 0x1E, 0xA9, {0x76, 0x06, 0x00, 0x3E}},
        StartState{1, 1, 0x0283, 0x43FC, 0x00, 0x44, 0x00, 0x00, 0x07, 0xAE, 0x40, 0x2A,
                   0x00, 0x00, 0x00, 0x21, 0xD8, 0xF0, 0xD8, 0xF0, 0x0000, 0x0E, 0x6A, {0x47, 0x04, 0xBA, 0x3F}},
        StartState{1, 4, 0x0283, 0x4FFC, 0x00, 0x44, 0x00, 0x00, 0x07, 0xAE, 0x40, 0x2A,
                   0x00, 0x00, 0x00, 0x21, 0xD8, 0xF0, 0xD8, 0xF0, 0x0000, 0x0E, 0x6A, {0x47, 0x04, 0xBA, 0x3F}},
        StartState{1, 16, 0x0283, 0x7FFC, 0x00, 0x44, 0x00, 0x00, 0x07, 0xAE, 0x40, 0x2A,
                   0x00, 0x00, 0x00, 0x21, 0xD8, 0xF0, 0xD8, 0xF0, 0x0000, 0x0E, 0x6A, {0x47, 0x04, 0x22, 0x3F}},
        // Only exactly 16 KiB has the other third stack byte.
        StartState{1, 32, 0x0283, 0x7FFC, 0x00, 0x44, 0x00, 0x00, 0x07, 0xAE, 0x40, 0x2A,
                   0x00, 0x00, 0x00, 0x21, 0xD8, 0xF0, 0xD8, 0xF0, 0x0000, 0x0E, 0x6A, {0x47, 0x04, 0xBA, 0x3F}}),
    [](const ::testing::TestParamInfo<StartState> &info) { return start_state_label(info.param); });

// ---------------------------------------------------------------------------

class ProgramSave : public vemix_test::LoadSaveFixture {
 protected:
  // E_LINE is the first address that is not saved. The name is put at 0x7000, well above the
  // E_LINE values used here, so it never becomes part of the saved program.
  int save_named(const char *name, int eline) {
    poke16(0x4014, eline);
    poke_name(0x7000, name);
    return save_file(0x7000, SAVE_VIA_ROM_NAMED);
  }
  // A ZX80 program area from 0x4028 holding the given bytes; VARS after them.
  void zx80_program(const std::vector<unsigned char> &bytes, int eline = 0x4100) {
    set_model(1, 16);
    std::memcpy(mem + 0x4028, bytes.data(), bytes.size());
    // VARS ends the area searched for a name: a single byte at 0x4028 puts it at 0x4029. E_LINE
    // has to lie above the program, so a long one needs more than the default 0x4100.
    poke16(0x4008, 0x4028 + static_cast<int>(bytes.size()));
    poke16(0x400A, eline);
  }
};

// The file name is the typed one in lower case, with .p added only if it has no extension. The
// file runs from 0x4009 up to but not including E_LINE: 0x4100 - 0x4009 = 247 bytes.
TEST_F(ProgramSave, NamedSaveWritesTheProgramUpToELine) {
  struct Case {
    const char *typed, *file;
  };
  const Case cases[] = {{"GAME", "game.p"}, {"DEMO.81", "demo.81"}, {"X.P", "x.p"}};
  for (const Case &tc : cases) {
    for (int n = 0x4009; n < 0x4100; n++) mem[n] = static_cast<unsigned char>(n);
    ASSERT_EQ(save_named(tc.typed, 0x4100), 0) << tc.typed;
    std::vector<unsigned char> got = read_file(in_dir(tc.file));
    ASSERT_EQ(got.size(), 247u) << tc.file;
    // Compares with memory as it is after the save, because save_named() has put E_LINE itself
    // into the saved range.
    EXPECT_EQ(std::memcmp(got.data(), mem + 0x4009, 247), 0);
    EXPECT_EQ(std::string(load_file_dialog.last_loaded), in_dir(tc.file));
  }
}

// The ZX80 file starts at 0x4000, which makes 0x100 bytes. The program is a lone 0x76 with no name
// in it, so the file gets the first automatic name.
TEST_F(ProgramSave, Zx80SaveWritesFromTheSystemVariables) {
  zx80_program({0x76}, 0x4100);
  ASSERT_EQ(save_file(0, SAVE_VIA_ROM_ZX80), 0);
  EXPECT_EQ(read_file(in_dir("zx80prog0001.o")).size(), 256u);
}

TEST_F(ProgramSave, ReplacesAnEarlierFileAndLeavesNoTemporaryFile) {
  write_file(in_dir("game.p"), counting_bytes(5000));
  mem[0x4009] = 0xAB;
  // E_LINE one past the start saves a single byte, so anything left of the 5000 older bytes would
  // show in the comparison.
  ASSERT_EQ(save_named("GAME", 0x400A), 0);
  EXPECT_EQ(read_file(in_dir("game.p")), std::vector<unsigned char>{0xAB});
  // Counts regular files of whatever name, so a temporary file left beside game.p would make two.
  int entries = 0;
  for (const auto &entry : std::filesystem::directory_iterator(dir_)) entries += entry.is_regular_file();
  EXPECT_EQ(entries, 1);
}

TEST_F(ProgramSave, WrittenFileHasTheUsualPermissions) {
  // Fixes the mask so that the result does not depend on the environment: 0666 without the bits of
  // 022 is 0644.
  mode_t mask = umask(022);
  ASSERT_EQ(save_named("PERM", 0x4100), 0);
  umask(mask);
  struct stat st;
  ASSERT_EQ(stat(in_dir("perm.p").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// SAVE over a private file keeps it private, over a read-only one is
// refused with the reason, and through the user's link to the user's file
// writes that file and keeps the link.
TEST_F(ProgramSave, SavingOverAFileKeepsItsModeItsReadOnlyBitAndItsLink) {
  write_file(in_dir("private.p"), {1});
  chmod(in_dir("private.p").c_str(), 0600);
  ASSERT_EQ(save_named("PRIVATE", 0x4100), 0);
  struct stat st;
  ASSERT_EQ(stat(in_dir("private.p").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(read_file(in_dir("private.p")).size(), 0x4100u - 0x4009u);

  write_file(in_dir("kept.p"), {1});
  // Renaming a new file over an old one needs write permission for the directory only, so the
  // saver has to look at the file's own mode to refuse this.
  chmod(in_dir("kept.p").c_str(), 0444);
  testing::internal::CaptureStderr();
  EXPECT_EQ(save_named("KEPT", 0x4100), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "sdl_save_file: Cannot write to " + in_dir("kept.p") + ": it is read-only\n");
  EXPECT_EQ(read_file(in_dir("kept.p")), std::vector<unsigned char>{1});

  std::filesystem::create_directory(in_dir("games"));
  write_file(in_dir("games/real.p"), {1});
  // The link's target is relative and counts from the directory that holds the link, so it leads
  // to games/real.p in the scratch directory.
  ASSERT_EQ(symlink("games/real.p", in_dir("linked.p").c_str()), 0);
  ASSERT_EQ(save_named("LINKED", 0x4100), 0);
  // lstat() looks at the link itself; stat() would follow it and could not tell whether the link
  // had been replaced by a file.
  ASSERT_EQ(lstat(in_dir("linked.p").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(read_file(in_dir("games/real.p")).size(), 0x4100u - 0x4009u);
}

TEST_F(ProgramSave, RefusesWhatCannotBeWrittenSafely) {
  // An earlier file that must survive each refused save.
  const std::vector<unsigned char> earlier = counting_bytes(300);
  write_file(in_dir("game.p"), earlier);
  struct Case {
    const char *why;
    int eline;
    std::string dir;
  };
  // With E_LINE at 0x4009 the program would have no bytes, and below that a negative length. The
  // last two cases have a usable E_LINE and fail on the path alone.
  const Case cases[] = {
      {"E_LINE at the first address", 0x4009, dir_},
      {"E_LINE below the first address", 0x1000, dir_},
      {"E_LINE of zero", 0x0000, dir_},
      {"path too long", 0x4100, "/" + std::string(250, 'd')},
      {"directory missing", 0x4100, dir_ + "/missing"},
  };
  for (const Case &tc : cases) {
    snprintf(load_file_dialog.dir, sizeof load_file_dialog.dir, "%s", tc.dir.c_str());
    // Emptied before each case, because a refused save must not record a path as the last one
    // used.
    load_file_dialog.last_loaded[0] = '\0';
    EXPECT_EQ(save_named("GAME", tc.eline), 1) << tc.why;
    EXPECT_EQ(read_file(in_dir("game.p")), earlier) << tc.why;
    EXPECT_EQ(load_file_dialog.last_loaded[0], '\0') << tc.why;
  }
  // A directory in the file's place cannot be replaced; nothing is left behind.
  snprintf(load_file_dialog.dir, sizeof load_file_dialog.dir, "%s", dir_.c_str());
  std::filesystem::create_directory(in_dir("busy.p"));
  write_file(in_dir("busy.p/keep"), {1});
  EXPECT_EQ(save_named("BUSY", 0x4100), 1);
  EXPECT_TRUE(std::filesystem::exists(in_dir("busy.p/keep")));
  // The iterator does not descend into busy.p, so the file in it is not counted and the one
  // regular file is the earlier game.p.
  int entries = 0;
  for (const auto &entry : std::filesystem::directory_iterator(dir_)) entries += entry.is_regular_file();
  EXPECT_EQ(entries, 1);
}

TEST_F(ProgramSave, NameWithSlashStaysInTheDirectory) {
  // Does by hand what save_named() does, because this name is given as raw character codes.
  poke16(0x4014, 0x4100);
  const unsigned char name[] = {27, 27, 24, 61 | 0x80};  // ../X
  std::memcpy(mem + 0x7000, name, sizeof name);
  ASSERT_EQ(save_file(0x7000, SAVE_VIA_ROM_NAMED), 0);
  EXPECT_TRUE(std::filesystem::exists(in_dir(".._x.p")));
}

// Saves a program, wipes memory and loads the file back. E_LINE is 0x4000 + 900 = 0x4384, which
// still fits the 1 KiB cases, where RAM ends at 0x4400.
TEST_F(ProgramSave, RoundTripGivesTheSameBytes) {
  struct Case {
    int is_zx80, ramsize;
  };
  const Case cases[] = {{0, 1}, {0, 16}, {1, 1}, {1, 16}};
  for (const Case &tc : cases) {
    SCOPED_TRACE(std::string(tc.is_zx80 ? "ZX80 " : "ZX81 ") + std::to_string(tc.ramsize) + " KiB");
    set_model(tc.is_zx80, tc.ramsize);
    const int first = tc.is_zx80 ? 0x4000 : 0x4009;
    const int eline = 0x4000 + 900;
    const std::vector<unsigned char> program = counting_bytes(eline - first);
    std::memcpy(mem + first, program.data(), program.size());
    poke16(tc.is_zx80 ? 0x400A : 0x4014, eline);
    // VARS at the start of the program area leaves nothing to search for a name, so the counting
    // bytes cannot supply one by chance and the automatic name is used.
    if (tc.is_zx80) poke16(0x4008, 0x4028);
    poke_name(0x4300, "ROUND");
    ASSERT_EQ(save_file(0x4300, tc.is_zx80 ? SAVE_VIA_ROM_ZX80 : SAVE_VIA_ROM_NAMED), 0);
    std::string saved = load_file_dialog.last_loaded;
    // Taken from memory and not from the generated bytes, since E_LINE, VARS and the name at
    // 0x4300 were written into this range after the copy.
    std::vector<unsigned char> in_memory(mem + first, mem + eline);
    std::vector<unsigned char> file = read_file(saved);
    EXPECT_EQ(file, in_memory);

    // Wipes memory, so that what is compared afterwards can only have come from the file.
    std::memset(mem, 0, MEM_SIZE);
    std::snprintf(com_line.filename, sizeof com_line.filename, "%s", saved.c_str());
    ASSERT_EQ(load_file(0, LOAD_VIA_COMMAND_LINE), 0);
    // The file covers the system variables, so ERR_SP, RAMTOP and the like
    // come from the file, not from the start state.
    EXPECT_EQ(std::vector<unsigned char>(mem + first, mem + eline), in_memory);
    std::filesystem::remove(saved);
  }
}

// ZX80 program bytes: REM, SAVE, quote.
const std::vector<unsigned char> REM_SAVE = {0xFE, 0xEA, 0x01};

std::vector<unsigned char> concat(std::initializer_list<std::vector<unsigned char>> parts) {
  std::vector<unsigned char> all;
  for (const auto &part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The name follows the bytes FE EA 01 in the program and ends at the closing quote (1), at NEWLINE
// (0x76), at an inverse byte or at VARS. In the first case 56, 53, 38, 40, 42 between the quotes
// give space.o. A match with no character before its end is passed over, and without any name the
// automatic one is used.
TEST_F(ProgramSave, Zx80NameComesFromRemSave) {
  const unsigned char S = 56, P = 53, A = 38, C = 40, E = 42, X = 61, DOT = 27, EIGHT = 36, ZERO = 28;
  struct Case {
    const char *what;
    std::vector<unsigned char> program;
    const char *file;
  };
  // In the last case the match at offset 0 has no name, because the next byte, 0xFE, is inverse.
  // The search goes on at offset 4, inside the second FE EA 01, and so never sees it.
  const Case cases[] = {
      {"quoted name", concat({{0x00, 0x0A, 0x00}, REM_SAVE, {S, P, A, C, E, 0x01, 0x76}}), "space.o"},
      {"name with .80", concat({REM_SAVE, {X, DOT, EIGHT, ZERO, 0x01, 0x76}}), "x.80"},
      {"empty quotes passed over", concat({REM_SAVE, {0x01, 0x76}, REM_SAVE, {X, 0x01}}), "x.o"},
      {"name up to NEWLINE", concat({REM_SAVE, {A, C, 0x76}}), "ac.o"},
      {"name up to an inverse byte", concat({REM_SAVE, {A, C | 0x80, E}}), "a.o"},
      {"name up to VARS", concat({REM_SAVE, {A, C}}), "ac.o"},
      {"no REM SAVE", {0x00, 0x0A, 0xFE, 0x01, A, 0x76}, "zx80prog0001.o"},
      {"quote at VARS", REM_SAVE, "zx80prog0001.o"},
      {"NEWLINE after the quote passed over", concat({REM_SAVE, {0x76}, REM_SAVE, {X, 0x01}}), "x.o"},
      {"inverse byte after the quote passed over", concat({REM_SAVE, {A | 0x80}, REM_SAVE, {X, 0x01}}), "x.o"},
      // A match without a name resumes four bytes on, past a REM SAVE " that
      // starts right where the name would have.
      {"scan resumes four bytes on", concat({REM_SAVE, REM_SAVE, {X, 0x01, 0x76}}), "zx80prog0001.o"},
  };
  for (const Case &tc : cases) {
    SCOPED_TRACE(tc.what);
    std::memset(mem + 0x4000, 0, 0x400);
    zx80_program(tc.program);
    // A copy of all memory shows that finding and converting the name only reads the program.
    std::vector<unsigned char> before(mem, mem + MEM_SIZE);
    ASSERT_EQ(save_file(0, SAVE_VIA_ROM_ZX80), 0);
    EXPECT_EQ(std::string(load_file_dialog.last_loaded), in_dir(tc.file));
    EXPECT_TRUE(std::filesystem::exists(in_dir(tc.file)));
    // Compared inside EXPECT_TRUE so that a failure prints one short message and not two whole
    // memory images.
    EXPECT_TRUE(std::vector<unsigned char>(mem, mem + MEM_SIZE) == before) << "memory changed";
    // Removed so that the next case expecting zx80prog0001.o does not find that number already
    // taken.
    std::filesystem::remove(in_dir(tc.file));
  }
}

TEST_F(ProgramSave, Zx80NameWithSlashOrWithoutEndStaysBounded) {
  // These are ZX80 codes: the slash is 21 here, where the ZX81 has 24.
  const unsigned char A = 38, SLASH = 21, DOT = 27;
  zx80_program(concat({REM_SAVE, {DOT, DOT, SLASH, A, 0x01}}));
  ASSERT_EQ(save_file(0, SAVE_VIA_ROM_ZX80), 0);
  EXPECT_TRUE(std::filesystem::exists(in_dir(".._a.o")));

  load_file_dialog.last_loaded[0] = '\0';
  // The 1003 bytes reach from 0x4028 to 0x4413, beyond the default E_LINE, hence 0x4500.
  zx80_program(concat({REM_SAVE, std::vector<unsigned char>(1000, A)}), 0x4500);
  ASSERT_EQ(save_file(0, SAVE_VIA_ROM_ZX80), 1);  // 255 characters and ".o" do not fit a path
  EXPECT_EQ(load_file_dialog.last_loaded[0], '\0');
}

// The new number is the highest one present plus one, so gaps stay unfilled: 3 and 12 give 13.
// Files ending in .80 count as well, while another prefix or a name without digits does not. After
// 9999 no number of four digits is left, and the save is refused.
TEST_F(ProgramSave, Zx80AutomaticNamesCountUp) {
  struct Case {
    std::vector<std::string> present;
    const char *expected;  // nullptr: the save is refused
  };
  const Case cases[] = {
      {{}, "zx80prog0001.o"},
      {{"zx80prog0007.o"}, "zx80prog0008.o"},
      {{"zx80prog0003.o", "zx80prog0012.80", "other0099.o", "zx80progxx.o"}, "zx80prog0013.o"},
      {{"zx80prog9998.o"}, "zx80prog9999.o"},
      {{"zx80prog9999.o"}, nullptr},
  };
  for (const Case &tc : cases) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directory(dir_);
    for (const std::string &name : tc.present) write_file(in_dir(name), {0});
    zx80_program({0x76});
    load_file_dialog.last_loaded[0] = '\0';
    EXPECT_EQ(save_file(0, SAVE_VIA_ROM_ZX80), tc.expected ? 0 : 1);
    EXPECT_EQ(std::string(load_file_dialog.last_loaded), tc.expected ? in_dir(tc.expected) : "");
  }
  // Two saves in a row give two files.
  std::filesystem::remove_all(dir_);
  // The program set up by the last case is still in memory, so both saves write it and differ only
  // in the number.
  std::filesystem::create_directory(dir_);
  ASSERT_EQ(save_file(0, SAVE_VIA_ROM_ZX80), 0);
  ASSERT_EQ(save_file(0, SAVE_VIA_ROM_ZX80), 0);
  EXPECT_TRUE(std::filesystem::exists(in_dir("zx80prog0002.o")));
}

// The result is the highest number found plus one, or 0 with a message if the directory cannot be
// read. The pattern carries no extension, so .pbm and .bmp files both count, each under its own
// prefix: 0004 gives 5 and 0009 gives 10, the leading zeros notwithstanding.
TEST_F(ProgramSave, NextHighestReportsAnUnreadableDirectory) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(get_filename_next_highest("/nonexistent/vemix", "prtout%4d"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "get_filename_next_highest: Cannot read from directory /nonexistent/vemix\n");
  write_file(in_dir("prtout0004.pbm"), {0});
  write_file(in_dir("scnsht0009.bmp"), {0});
  EXPECT_EQ(get_filename_next_highest(dir_.c_str(), "prtout%4d"), 5);
  EXPECT_EQ(get_filename_next_highest(dir_.c_str(), "scnsht%4d"), 10);
}

}  // namespace
