// Tapes through the program loader: LOAD "NAME" finds NAME.tzx and
// NAME.wav after the program file and takes the program of that name; the
// command line and the file selector take a tape's first program; a tape
// that cannot give the program changes nothing and says why.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/program_files.h"
#include "files/file_list.h"
#include "files/tape.h"
#include "machine/common.h"
#include "machine/z80.h"
#include "tests/files/loadsave_fixture.h"
#include "tests/files/tape_fixture.h"
#include "base/notification.h"
#include "support/allocation_failure.h"
#include "ui/traps.h"

using namespace vemix_test;

namespace {

// The tests write tape files to a scratch directory, pass them to load_file as a typed name, a
// command line or a selector row, and then compare memory, pc and messages with what was there
// before. Most fill RAM with a marker byte first, so both a stray write and a missing one show. A
// typed name is poked here, above the 0x300 bytes from 0x4000 that are filled and compared, so
// placing it does not count as a change.
constexpr int NAME_AT = 0x4300;

class TapeLoad : public LoadSaveFixture {
 protected:
  // An image or recording holding the named programs one after another.
  static std::vector<unsigned char> tape_of(tape_kind_t kind,
                                            const std::vector<std::pair<const char *, std::vector<unsigned char>>> &programs) {
    // Holds a complete file after each round, so the next program is joined to something that
    // already has its header.
    std::vector<unsigned char> all;
    for (const auto &[name, data] : programs) {
      const std::vector<unsigned char> codes = tape_name_from_text(name);
      if (kind == TAPE_TZX) {
        std::vector<unsigned char> image = tape_encode_tzx(codes, data.data(), data.size());
        // A TZX header is 10 bytes and belongs at the front once. Later images drop theirs, since
        // in mid-file it would be read as blocks.
        all.insert(all.end(), all.empty() ? image.begin() : image.begin() + 10, image.end());
      } else {
        recording r = recording_of(tape_encode_wav(codes, data.data(), data.size()));
        // Recordings cannot be joined byte by byte, because the WAV header states the length of
        // its data. The earlier samples go in front of the new ones, and wav_of then writes one
        // header for the total.
        if (!all.empty()) {
          recording first = recording_of(all);
          r.samples.insert(r.samples.begin(), first.samples.begin(), first.samples.end());
        }
        all = wav_of(r);
      }
    }
    return all;
  }

  // Returns what load_file returns: 0 for a loaded program, 1 for a failure that has been reported
  // on standard error.
  int load_named(const char *name) {
    poke_name(NAME_AT, name);
    return load_file(NAME_AT, LOAD_VIA_ROM_NAMED);
  }

  // The whole of memory but the name, which the load reads.
  std::vector<unsigned char> memory() const { return std::vector<unsigned char>(mem + 0x4000, mem + NAME_AT); }
};

// ONE and TWO share the same counting pattern, so their first 30 bytes differ just in the low byte
// of E_LINE at 0x4014: 0x4009 + 30 gives 0x27, 0x4009 + 60 gives 0x45. That byte and the length
// tell which one was loaded.
const std::vector<unsigned char> ONE = tape_test_program(30);

std::vector<unsigned char> joined_bytes(std::vector<unsigned char> a, const std::vector<unsigned char> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
const std::vector<unsigned char> TWO = tape_test_program(60);

TEST_F(TapeLoad, NamedLoadFindsTheTapeAndTheProgram) {
  // Where two files could answer, they hold different bytes, so the memory shows which was taken:
  // the program file comes before the image, and the image before the recording. A typed extension
  // keeps the search to that kind, so ONE.P does not fall back to one.tzx.
  struct test_case {
    const char *typed;
    std::vector<std::pair<const char *, std::vector<unsigned char>>> files;  // file name, contents
    const std::vector<unsigned char> *loaded;  // null: the load fails
    // Spelled as on disk, since last_loaded must give the file's own case and not the typed one.
    const char *path;
  } cases[] = {
      {"TWO", {{"two.tzx", tape_of(TAPE_TZX, {{"ONE", ONE}, {"TWO", TWO}})}}, &TWO, "two.tzx"},
      {"TWO", {{"TWO.WAV", tape_of(TAPE_WAV, {{"ONE", ONE}, {"TWO", TWO}})}}, &TWO, "TWO.WAV"},
      {"ONE", {{"one.tzx", tape_of(TAPE_TZX, {{"ONE", ONE}})}, {"one.wav", tape_of(TAPE_WAV, {{"ONE", TWO}})}},
       &ONE, "one.tzx"},
      {"ONE", {{"one.p", TWO}, {"one.tzx", tape_of(TAPE_TZX, {{"ONE", ONE}})}}, &TWO, "one.p"},
      {"ONE.WAV", {{"one.wav", tape_of(TAPE_WAV, {{"ONE", ONE}})}}, &ONE, "one.wav"},
      {"ONE", {{"one.tzx", tape_of(TAPE_TZX, {{"TWO", TWO}})}}, nullptr, ""},
      {"ONE.P", {{"one.tzx", tape_of(TAPE_TZX, {{"ONE", ONE}})}}, nullptr, ""},
  };
  for (const test_case &c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " with " + c.files[0].first);
    // Files of an earlier case would answer a later one: a leftover one.p would make the case that
    // expects no program named ONE succeed.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directory(dir_);
    for (const auto &[name, bytes] : c.files) write_file(in_dir(name), bytes);
    std::memset(mem + 0x4000, 0x66, NAME_AT - 0x4000);
    load_file_dialog.last_loaded[0] = '\0';
    const std::vector<unsigned char> before = memory();
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_named(c.typed), c.loaded ? 0 : 1);
    // Ends the capture; the text is dropped because other tests check the messages.
    testing::internal::GetCapturedStderr();
    if (c.loaded) {
      EXPECT_EQ(std::vector<unsigned char>(mem + 0x4009, mem + 0x4009 + c.loaded->size()), *c.loaded);
      // The byte just past the program, 0x4027 for ONE, still holds the fill, so the load stopped
      // at E_LINE.
      EXPECT_EQ(mem[0x4009 + c.loaded->size()], 0x66);
      EXPECT_EQ(std::string(load_file_dialog.last_loaded), in_dir(c.path));
    } else {
      EXPECT_EQ(memory(), before);
      EXPECT_EQ(load_file_dialog.last_loaded[0], '\0');
    }
  }
}

TEST_F(TapeLoad, CommandLineAndSelectorTakeTheFirstProgramWithTheStartState) {
  write_file(in_dir("both.wav"), tape_of(TAPE_WAV, {{"ONE", ONE}, {"TWO", TWO}}));
  std::snprintf(com_line.filename, sizeof com_line.filename, "%s", in_dir("both.wav").c_str());
  EXPECT_EQ(load_file(0, LOAD_VIA_COMMAND_LINE), 0);
  EXPECT_EQ(std::vector<unsigned char>(mem + 0x4009, mem + 0x4009 + ONE.size()), ONE);
  EXPECT_EQ(pc, 0x0207);

  // Rows lie in fixed slots of 258 characters, so row 1 starts at offset 258. Row 0 stands for the
  // parent directory.
  std::vector<char> list(2 * 258, '\0');
  std::snprintf(&list[0], 258, "(..)");
  std::snprintf(&list[258], 258, "BOTH.TZX");
  // The programs are in the opposite order to the recording's, so the ONE left in memory by the
  // first load cannot pass for this result.
  write_file(in_dir("BOTH.TZX"), tape_of(TAPE_TZX, {{"TWO", TWO}, {"ONE", ONE}}));
  load_file_dialog.list = list.data();
  load_file_dialog.entry_size = 258;
  load_file_dialog.entry_count = 2;
  load_file_dialog.selected_row = 1;
  // Without this reset the 0x0207 left by the command-line load would satisfy the last check.
  pc = 0;
  EXPECT_EQ(load_file(0, LOAD_VIA_SELECTOR), 0);
  // The list is local to this test, so the dialog must not keep a pointer to it.
  load_file_dialog.list = nullptr;
  EXPECT_EQ(std::vector<unsigned char>(mem + 0x4009, mem + 0x4009 + TWO.size()), TWO);
  EXPECT_EQ(pc, 0x0207);
}

// A program whose E_LINE lies beyond the RAM would be loaded into memory
// that is not there: it is refused, and the machine keeps what it holds.
TEST_F(TapeLoad, ProgramLargerThanTheRamIsRefused) {
  set_model(0, 1);
  // 2000 is 0x7D0, so E_LINE is 0x4009 + 0x7D0 = 0x47D9, while 1 KiB of RAM ends at 0x4400.
  const std::vector<unsigned char> big = tape_test_program(2000);
  write_file(in_dir("big.tzx"), tape_of(TAPE_TZX, {{"BIG", big}}));
  // The fill reaches 0x5000, past both the RAM and the program's end, so even a partial copy
  // beyond the RAM would be seen.
  std::memset(mem + 0x4000, 0x66, 0x1000);
  std::snprintf(com_line.filename, sizeof com_line.filename, "%s", in_dir("big.tzx").c_str());
  testing::internal::CaptureStderr();
  EXPECT_EQ(load_file(0, LOAD_VIA_COMMAND_LINE), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "sdl_load_file: Cannot load " + in_dir("big.tzx") + ": its E_LINE (0x47D9) lies beyond the 1 KiB of RAM\n");
  EXPECT_EQ(std::vector<unsigned char>(mem + 0x4000, mem + 0x5000), std::vector<unsigned char>(0x1000, 0x66));
}

TEST_F(TapeLoad, BadTapesChangeNothingAndSayWhereAndWhy) {
  const std::vector<unsigned char> image = tape_of(TAPE_TZX, {{"ONE", ONE}});
  // TWO is long enough to be cut at 6 s. After 5 s of silence its 3 name bytes and 60 data bytes
  // are 504 bits of at least 2.5 ms each, 1.26 s or more, so the cut falls inside the data.
  const std::vector<unsigned char> wav = tape_of(TAPE_WAV, {{"ONE", TWO}});
  struct test_case {
    const char *file;
    std::vector<unsigned char> bytes;
    int is_zx80;
    std::string message;  // after the path
  } cases[] = {
      {"cut.tzx", std::vector<unsigned char>(image.begin(), image.end() - 20), 0, "is cut short in block 2"},
      {"cut.wav", std::vector<unsigned char>(wav.begin(), wav.begin() + 44 + 2 * 44100 * 6), 0,
       "the program from 5.0 s (\"ONE\"): its data ends early at 6.0 s"},
      {"empty.tzx", {}, 0, "is empty"},
      {"magic.wav", image, 0, "is not a WAV recording (no RIFF WAVE header)"},
      {"silence.wav", wav_of(recording{8000, std::vector<double>(8000)}), 0, "holds no program (the tape ends at 1.0 s)"},
      // The ZX80 takes tapes too, but only those its own SAVE made.
      {"zx80.tzx", image, 1, "holds a ZX81 program, which the ZX80 cannot load"},
  };
  for (const test_case &c : cases) {
    SCOPED_TRACE(c.file);
    // Set for each case, as the ZX80 case needs another machine than the rest.
    set_model(c.is_zx80, 16);
    write_file(in_dir(c.file), c.bytes);
    std::snprintf(com_line.filename, sizeof com_line.filename, "%s", in_dir(c.file).c_str());
    std::memset(mem + 0x4000, 0x66, NAME_AT - 0x4000);
    // A value that no load sets, so a failed load that still moved on to 0x0207 would be noticed.
    pc = 0x1234;
    const std::vector<unsigned char> before = memory();
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_file(0, LOAD_VIA_COMMAND_LINE), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "sdl_load_file: " + in_dir(c.file) + " " + c.message + "\n");
    EXPECT_EQ(memory(), before);
    EXPECT_EQ(pc, 0x1234);
  }
}

// Memory that runs out while a file is read or decoded fails that load
// with the reason, and nothing else: the machine stays as it was and the
// next load works.
TEST_F(TapeLoad, MemoryRunningOutFailsTheLoadAlone) {
  // Blocks of a message succeed, those of a file's bytes do not.
  constexpr std::size_t SMALL_ALLOCATION = 1024;
  // A .p81 file starts with the program's name, whose last character has bit 7 set; this is the
  // one-letter name "A".
  const std::vector<unsigned char> p81 = {0x26 | 0x80};
  // At 2000 bytes the program is larger than the 1024-byte limit, so a buffer for it is refused;
  // ONE would fit and test nothing.
  const std::vector<unsigned char> program = tape_test_program(2000);
  struct test_case {
    const char *file;
    std::vector<unsigned char> bytes;
    std::string message;  // after the path
  } cases[] = {
      {"one.tzx", tape_of(TAPE_TZX, {{"ONE", program}}), " is too large to decode in the memory there is"},
      {"one.wav", tape_of(TAPE_WAV, {{"ONE", program}}), " is too large to decode in the memory there is"},
      {"one.p81", joined_bytes(p81, program), ": Cannot load ... there is not memory enough to read it"},
      {"one.p", program, ": Cannot load ... there is not memory enough to read it"},
  };
  for (const test_case &c : cases) {
    SCOPED_TRACE(c.file);
    write_file(in_dir(c.file), c.bytes);
    std::snprintf(com_line.filename, sizeof com_line.filename, "%s", in_dir(c.file).c_str());
    std::memset(mem + 0x4000, 0x66, NAME_AT - 0x4000);
    const std::vector<unsigned char> before = memory();
    testing::internal::CaptureStderr();
    int result;
    {
      // The inner scope lifts the limit before the checks, which allocate strings and vectors of
      // their own.
      const allocation_limit small(SMALL_ALLOCATION);
      result = load_file(0, LOAD_VIA_COMMAND_LINE);
    }
    EXPECT_EQ(result, 1);
    // Shows that the load failed because an allocation was refused and not for some other reason.
    EXPECT_TRUE(allocation_limit::refused());
    const std::string err = testing::internal::GetCapturedStderr();
    // A leading colon just marks the cases with the "Cannot load" wording, and the rest of such a
    // message is not compared. The others follow the path as they stand.
    const std::string want = c.message[0] == ':' ? "sdl_load_file: Cannot load " + in_dir(c.file) + ": there is not memory enough to read it\n"
                                                  : "sdl_load_file: " + in_dir(c.file) + c.message + "\n";
    EXPECT_EQ(err, want);
    EXPECT_EQ(memory(), before);
    // The same file now loads, so the refused attempt left nothing behind that blocks the next
    // one.
    EXPECT_EQ(load_file(0, LOAD_VIA_COMMAND_LINE), 0);
    EXPECT_EQ(std::vector<unsigned char>(mem + 0x4009, mem + 0x4009 + program.size()), program);
  }
}

// A load the user started shows why the tape gave no program, in a few
// words, where standard error has the whole reason.
// ... in the words standard error gives it.
TEST_F(TapeLoad, ALoadTheUserStartedShowsWhyTheTapeFailed) {
  const std::vector<unsigned char> wav = tape_of(TAPE_WAV, {{"ONE", TWO}});
  struct test_case {
    const char *file;
    std::vector<unsigned char> bytes;
    // A part of the reason to look for on standard error; the notification is compared with the
    // whole message below.
    const char *why;
  } cases[] = {
      {"one.tzx", tape_of(TAPE_TZX, {{"TWO", TWO}}), "holds no program named \"ONE\""},
      {"one.wav", wav_of(recording{8000, std::vector<double>(8000)}), "holds no program"},
      {"one.wav", std::vector<unsigned char>(wav.begin(), wav.begin() + 44 + 2 * 44100 * 6), "ends"},
      {"one.tzx", {}, "is empty"},
  };
  for (const test_case &c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.why);
    // The first case's one.tzx would otherwise be found before the one.wav of the next.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directory(dir_);
    write_file(in_dir(c.file), c.bytes);
    // Clears the notification of the case before, so the title "Load" must come from this load.
    notification_show("", "", 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_named("ONE"), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.why), std::string::npos) << err;
    EXPECT_EQ(std::string(notification_current().title), "Load");
    // The expected words are derived from the captured message, so the two reports cannot drift
    // apart.
    EXPECT_EQ(vemix_test::notification_words(), vemix_test::load_error_words(err));
  }
}

}  // namespace
