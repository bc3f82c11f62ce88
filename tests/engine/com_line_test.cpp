/*
 * Runs com_line_process on one argument list per case and compares its result, all it prints and
 * the global settings it leaves behind. Each table entry holds the arguments, the expected text
 * and a function that checks the settings; one parameterised test takes every entry through the
 * same steps: build argv, capture both output streams, call, compare, check. The checks read
 * globals, so they come after the call and count on a start in full screen at scale 1 and 320x240.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/sdl_start_up.h"
#include "files/program_files.h"
#include "files/file_list.h"
#include "video/sdl_video.h"

namespace {

// Output is compared whole, so a change to the program's usage text has to be made here too. The
// version follows by itself through VEMIX_VERSION, which must be a string literal to join its
// neighbours.
const std::string USAGE =
    "vemix " VEMIX_VERSION "\n"
    "A Sinclair ZX80/ZX81 emulator for SDL 1.2 handhelds and desktops\n"
    "\n"
    "usage: vemix [-fhw] [-XRESxYRES] [--type FILE] [filename.{o|p|80|81|p81|tzx|wav}]\n\n"
    "  -f  run the program fullscreen\n"
    "  -h  this usage help\n"
    "  -w  run the program in a window\n"
    "  -XRESxYRES e.g. -800x480\n"
    "  --type FILE  type the BASIC listing in FILE once the machine is ready\n\n";

// Printed before the usage for an argument that is neither an option nor a
// program file name.
const std::string NOT_A_PROGRAM = "Not a program or tape file (.o, .80, .p, .81, .tzx or .wav): ";

const char RESOLUTION_MESSAGE[] = "Invalid resolution: a minimum of 240x240 is required.\n";

struct ComLineCase {
  const char *name;
  std::vector<std::string> args;
  // 0 when the arguments are taken, 1 when one is refused, COM_LINE_USAGE_SHOWN after -h.
  int result;
  std::string out;                // expected standard output, whole
  bool err_expected;              // something on standard error
  std::function<void()> check;    // the settings after the call
};

// The length includes the ending and must be at least 2: 255 gives 253 letters and ".p".
std::string long_name(std::size_t length) { return std::string(length - 2, 'a') + ".p"; }

// What video holds while no option has changed it; a malformed resolution such as -800x must leave
// it so.
void expect_untouched_video() {
  EXPECT_TRUE(video.flags & SDL_FULLSCREEN);
  EXPECT_EQ(video.scale, 1);
  EXPECT_EQ(video.xres, 320);
  EXPECT_EQ(video.yres, 240);
}

void expect_no_program() {
  EXPECT_STREQ(com_line.filename, "");
  EXPECT_EQ(emulator.autoload, 0);
  EXPECT_EQ(load_file_dialog.method, LOAD_VIA_NONE);
}

// The name, the autoload flag and the load method have to agree, or the named program would not be
// the one loaded at the start.
void expect_program(const std::string &name) {
  EXPECT_EQ(std::string(com_line.filename), name);
  EXPECT_EQ(emulator.autoload, 1);
  EXPECT_EQ(load_file_dialog.method, LOAD_VIA_COMMAND_LINE);
}

const std::vector<ComLineCase> &cases() {
  static const std::vector<ComLineCase> table = {
      {"NoArguments", {}, 0, "", false,
       [] {
         expect_untouched_video();
         expect_no_program();
         // -1 stands for neither -f nor -w given; they set 1 and 0.
         EXPECT_EQ(com_line.fullscreen, -1);
         EXPECT_EQ(machine_settings.model, 0);
         EXPECT_EQ(machine_settings.ramsize, 16);
       }},
      {"SmallerScaleWins", {"-800x480"}, 0, "", false,
       [] {
         // 800 / 240 gives 3 and 480 / 240 gives 2; the smaller is taken, so the enlarged picture
         // fits both ways.
         EXPECT_EQ(com_line.scale, 2);
         EXPECT_EQ(video.scale, 2);
         EXPECT_EQ(video.xres, 800);
         EXPECT_EQ(video.yres, 480);
       }},
      {"MinimumResolution", {"-240x240"}, 0, "", false, [] { EXPECT_EQ(video.scale, 1); }},
      {"WidthTooSmall", {"-239x600"}, 1, RESOLUTION_MESSAGE, false, [] {}},
      {"HeightTooSmall", {"-640x200"}, 1, RESOLUTION_MESSAGE, false, [] {}},
      {"HalfResolutionIsUsage", {"-800x"}, 1, std::string("Unknown option: -800x\n") + USAGE, false, expect_untouched_video},
      {"TrailingTextIsUsage", {"-800x480abc"}, 1, std::string("Unknown option: -800x480abc\n") + USAGE, false,
       expect_untouched_video},
      {"UpperCaseExtension", {"prog.P"}, 0, "", false, [] { expect_program("prog.P"); }},
      {"ZX80Extensions", {"game.O", "game.80"}, 0, "", false, [] { expect_program("game.80"); }},
      {"TapeExtensions", {"side1.TZX", "side2.wav"}, 0, "", false, [] { expect_program("side2.wav"); }},
      {"OtherExtensionIsUsage", {"prog.txt"}, 1, NOT_A_PROGRAM + "prog.txt\n" + USAGE, false, expect_no_program},
      {"BareExtensionLettersAreUsage", {"prog81"}, 1, NOT_A_PROGRAM + "prog81\n" + USAGE, false, expect_no_program},
      {"LaterFileReplacesEarlier", {"first.p", "second.81"}, 0, "", false,
       [] { expect_program("second.81"); }},
      {"Help", {"-h"}, COM_LINE_USAGE_SHOWN, USAGE, false, [] {}},
      {"UnknownOption", {"-x"}, 1, std::string("Unknown option: -x\n") + USAGE, false, [] {}},
      {"UnknownOptionAfterGoodOnes", {"-w", "--help"}, 1, std::string("Unknown option: --help\n") + USAGE, false, [] {}},
      {"WindowClearsFullScreen", {"-w"}, 0, "", false,
       [] {
         EXPECT_EQ(com_line.fullscreen, 0);
         EXPECT_FALSE(video.flags & SDL_FULLSCREEN);
       }},
      {"LastOfWindowAndFullScreenWins", {"-w", "-f"}, 0, "", false,
       [] {
         // Full screen is also the starting state, so -w goes first: the flag can only be set
         // afterwards if -f puts it back.
         EXPECT_EQ(com_line.fullscreen, 1);
         EXPECT_TRUE(video.flags & SDL_FULLSCREEN);
       }},
      {"FullScreenThenWindow", {"-f", "-w"}, 0, "", false,
       [] { EXPECT_FALSE(video.flags & SDL_FULLSCREEN); }},
      {"LongestNameFits", {long_name(255)}, 0, "", false, [] { expect_program(long_name(255)); }},
      {"NameOf256Refused", {long_name(256)}, 1, "", true, expect_no_program},
      {"LongNameAfterGoodOneRefused", {"ok.p", long_name(300)}, 1, "", true,
       [] { EXPECT_STREQ(com_line.filename, "ok.p"); }},
      {"EverythingTogether", {"-w", "-640x480", "demo.81"}, 0, "", false,
       [] {
         EXPECT_FALSE(video.flags & SDL_FULLSCREEN);
         EXPECT_EQ(video.scale, 2);
         expect_program("demo.81");
       }},
  };
  return table;
}

// googletest finds this through the type of its argument, so it stays in that type's namespace;
// without it a failure would print the case as raw bytes.
void PrintTo(const ComLineCase &c, std::ostream *os) { *os << c.name; }

class ComLineTest : public vemix_test::EngineFixture, public ::testing::WithParamInterface<ComLineCase> {};

TEST_P(ComLineTest, ResultOutputAndSettings) {
  const ComLineCase &tc = GetParam();
  std::vector<std::string> storage = {"vemix"};
  storage.insert(storage.end(), tc.args.begin(), tc.args.end());
  std::vector<char *> argv;
  // These pointers lead into the strings of storage, so storage must be complete before this loop
  // and stay unchanged until the call returns.
  for (std::string &s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int result = com_line_process(static_cast<int>(storage.size()), argv.data());
  std::fflush(stdout);
  std::fflush(stderr);
  std::string out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();

  EXPECT_EQ(result, tc.result);
  EXPECT_EQ(out, tc.out);
  if (tc.err_expected) {
    // rfind from position 0 can match only at the very start, so this asks for the prefix and
    // leaves the wording after it open.
    EXPECT_EQ(err.rfind("sdl_com_line_process: ", 0), 0u) << err;
    EXPECT_EQ(err.back(), '\n');
  } else {
    EXPECT_EQ(err, "");
  }
  tc.check();
}

// The case names become part of the test names, so each must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ComLineTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<ComLineCase> &info) { return info.param.name; });

}  // namespace
