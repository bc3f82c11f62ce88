/*
 * Runs the settings file's reader and writer against real files in a throwaway directory and
 * checks the text, the messages, the return values and the global settings that result. A typical
 * case puts the globals in their start-up state, plants file text with write_rc, calls read_rc,
 * then compares the globals. Writing tests go the other way, from globals through write_rc_file to
 * the bytes on disk. The settings, the control table and the rcfile state are process-wide, so
 * loops over cases that read must restore them before each one. Later tests limit descriptors,
 * file size or permissions to make reads and writes fail, and check that the old file survives.
 */
#include "engine/rcfile.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sdl_start_up.h"
#include "files/zxpand_card.h"
#include "machine/common.h"
#include "machine/zxpand.h"
#include "sound/sdl_sound.h"
#include "support/start_state.h"
#include "ui/remap.h"
#include "video/sdl_images.h"
#include "video/sdl_video.h"
#include "base/front_end.h"

namespace {

// Relative path: it names the test's own file only because SetUp has changed the working
// directory.
const char *const RC_PATH = RCFILE_PATH;
const std::string HEADER = "\nversion=" VEMIX_VERSION "\n";

// An unused slot of the control table. The writer leaves such slots out, and the reader fills the
// slots after the last block with it.
constexpr ctrl_remap_t FREE_ENTRY = vemix_test::FREE_REMAP;

// Puts every setting the file touches into its start-up value.
void set_startup_settings() {
  // Must come first: the control entries and the path set below are laid over the state it
  // establishes.
  vemix_test::start_state();
  // Two stand-ins for the default controls, so that keeping or replacing
  // them is visible.
  ctrl_remaps[0] = {COMP_EMU, 1, DEVICE_KEYBOARD, SDLK_UP, DEVICE_KEYBOARD, SDLK_7, -1};
  ctrl_remaps[1] = {COMP_VKEYB, 1, DEVICE_KEYBOARD, SDLK_LALT, DEVICE_CURSOR, CURSOR_HIT, -1};
  // Forgets the path an earlier test left behind, so that reader and writer must each work without
  // the other having run first.
  rcfile.filename[0] = '\0';
}

// Compares the entry's seven fields one by one, so a difference in any of them, the protection
// flag included, counts.
bool same_remap(const ctrl_remap_t &a, const ctrl_remap_t &b) {
  return a.components == b.components && a.protected_ == b.protected_ && a.device == b.device &&
         a.id == b.id && a.remap_device == b.remap_device && a.remap_id == b.remap_id &&
         a.remap_mod_id == b.remap_mod_id;
}

// Binary mode keeps carriage returns and NUL bytes as they are on disk. A file that cannot be
// opened gives an empty string, so a missing file shows up as a failed comparison in the caller.
std::string read_text(const char *path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The names in local/, sorted and joined by spaces.
std::string local_entries() {
  // A missing directory gives an empty string. With a backup present the result would be
  // "vemixrc.4 vemixrc.4.bak", so one comparison also catches stray temporary files.
  std::vector<std::string> names;
  if (DIR *d = opendir("local")) {
    while (dirent *entry = readdir(d))
      if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, "..")) names.push_back(entry->d_name);
    closedir(d);
  }
  // readdir promises no order, so the names are sorted to make the joined string comparable.
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const std::string &name : names) joined += (joined.empty() ? "" : " ") + name;
  return joined;
}

// Every test runs in a fresh working directory with an empty local/.
class RcfileTest : public ::testing::Test {
 protected:
  // The old directory is recorded before anything changes, because TearDown returns to it. mkdtemp
  // writes the final name into its argument, which is why the pattern is a local array and not a
  // string literal.
  void SetUp() override {
    ASSERT_NE(getcwd(old_cwd, sizeof old_cwd), nullptr);
    char pattern[] = "/tmp/vemix-rcfile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    ASSERT_EQ(chdir(dir.c_str()), 0);
    ASSERT_EQ(mkdir("local", 0755), 0);
    set_startup_settings();
  }
  // Leaves the directory before deleting it. The recursive removal also copes with the
  // directories, pipes and links that some tests plant.
  void TearDown() override {
    ASSERT_EQ(chdir(old_cwd), 0);
    std::string command = "rm -rf '" + dir + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  // Replaces any earlier content. The stream closes at the end of the function, so the text is on
  // disk before the caller starts the reader.
  static void write_rc(const std::string &text) {
    std::ofstream out(RC_PATH, std::ios::binary);
    out << text;
  }
  // Reads the file and returns what the reader wrote to standard error.
  static std::string read_rc(int *result = nullptr) {
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    // Both streams are already being captured here, so everything the reader prints is collected
    // and nothing reaches the test log.
    int r = rcfile_read();
    // Standard output is released before the check below, since a failed expectation reports there
    // and would otherwise be swallowed by the capture.
    std::string out = ::testing::internal::GetCapturedStdout();
    // Only a file that is there and opens is said to be read.
    struct stat st;
    // lstat looks at the name itself, so a link is not counted as readable here, and neither is a
    // directory or a pipe. For these the reader must not announce that it is reading.
    const bool readable = lstat(RC_PATH, &st) == 0 && S_ISREG(st.st_mode) && access(RC_PATH, R_OK) == 0;
    EXPECT_EQ(out, readable ? "Reading from local/vemixrc.4\n" : "");
    if (result) *result = r;
    return ::testing::internal::GetCapturedStderr();
  }
  // Writes the current settings and returns what went to standard error. The announcement on
  // standard output is expected even when the write fails, because the failure tests that use this
  // helper get it too.
  static std::string write_rc_file(int *result = nullptr) {
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    int r = rcfile_write();
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Writing to local/vemixrc.4\n");
    if (result) *result = r;
    return ::testing::internal::GetCapturedStderr();
  }

  char old_cwd[4096];
  // Absolute path of the temporary directory, needed once the test has left it and for link
  // targets that must not depend on where the link lies.
  std::string dir;
};

// ---------------------------------------------------------------------------
// Round trip and the exact layout

TEST_F(RcfileTest, WrittenFileHasTheExactLayout) {
  // Empties the table so that the expected text depends only on the two entries set next, not on
  // the default controls.
  for (ctrl_remap_t &entry : ctrl_remaps) entry = FREE_ENTRY;
  // Slots 3 and 9 are used with gaps around them. The file shows two consecutive blocks, so slot
  // numbers are not stored.
  ctrl_remaps[3] = {COMP_EMU | COMP_VKEYB, 1, DEVICE_KEYBOARD, SDLK_RETURN, DEVICE_KEYBOARD, SDLK_a,
                    SDLK_LSHIFT};
  ctrl_remaps[9] = {COMP_ALL, 0, DEVICE_JOYSTICK, 7, DEVICE_CURSOR, CURSOR_HIT, -1};
  // The file holds a percentage, not the frame time: 20 ms is 100, so 30 ms is 2000 / 30 = 66
  // after rounding down.
  emulator.speed = 30;
  emulator.frameskip = 1;
  vemix_test::set_model(1);
  sdl_sound.device = DEVICE_VSYNC;
  // A small value shows the zero padding: colours are always six lower-case hexadecimal digits,
  // here 00000a.
  colours.emu_fg = 0x00000a;

  // Starts at a value that is not the expected one, so a result that was never stored cannot pass
  // as success.
  int result = -1;
  EXPECT_EQ(write_rc_file(&result), "");
  EXPECT_EQ(result, 0);
  // Compares the whole file byte for byte, so adding, renaming or moving a setting means changing
  // this text too. An absent modifier, -1, is written as an empty value, but its line is still
  // there, because the reader needs that line to accept the remappings.
  EXPECT_EQ(read_text(RC_PATH),
            "\n"
            "version=" VEMIX_VERSION "\n"
            "show_input_id=FALSE\n"
            "joystick_dead_zone=75\n"
            "key_repeat.delay=320\n"
            "key_repeat.interval=120\n"
            "emulator.speed=66\n"
            "emulator.frameskip=1\n"
            "emulator.model=MODEL_ZX80\n"
            "emulator.ramsize=16\n"
            "emulator.invert=FALSE\n"
            "emulator.wrx=TRUE\n"
            "emulator.chr128=FALSE\n"
            "emulator.lowram=FALSE\n"
            "emulator.chroma=FALSE\n"
            "emulator.qsudg=FALSE\n"
            "emulator.zxpand=FALSE\n"
            "emulator.zxpand_ram=8-40K\n"
            "emulator.zxpand_autoload=FALSE\n"
            "emulator.zxpand_ramtop=32\n"
            "sound.volume=30\n"
            "sound.device=DEVICE_VSYNC\n"
            "sound.stereo=FALSE\n"
            "vkeyb.alpha=255\n"
            "vkeyb.autohide=FALSE\n"
            "vkeyb.toggle_shift=FALSE\n"
            "emulator.zxpand_dir=\n"
            "\n"
            "colour.emu_fg=00000a\n"
            "colour.emu_bg=f0f0e8\n"
            "colour.hs_load_selected=00ff00\n"
            "colour.hs_load_pressed=ffc000\n"
            "colour.hs_vkeyb_zx80_selected=00ff00\n"
            "colour.hs_vkeyb_zx80_pressed=ffff00\n"
            "colour.hs_vkeyb_zx80_toggle_pressed=ff4000\n"
            "colour.hs_vkeyb_zx81_selected=00ff00\n"
            "colour.hs_vkeyb_zx81_pressed=ffc000\n"
            "colour.hs_vkeyb_zx81_toggle_pressed=ff4000\n"
            "colour.hs_ctb_selected=00ff00\n"
            "colour.hs_ctb_pressed=ffc000\n"
            "colour.hs_options_selected=00ff00\n"
            "colour.hs_options_pressed=ffc000\n"
            "\n"
            "ctrl_remap.components=COMP_EMU | COMP_VKEYB\n"
            "ctrl_remap.protected=TRUE\n"
            "ctrl_remap.device=DEVICE_KEYBOARD\n"
            "ctrl_remap.id=SDLK_RETURN\n"
            "ctrl_remap.remap_device=DEVICE_KEYBOARD\n"
            "ctrl_remap.remap_id=SDLK_a\n"
            "ctrl_remap.remap_mod_id=SDLK_LSHIFT\n"
            "\n"
            "ctrl_remap.components=COMP_ALL\n"
            "ctrl_remap.protected=FALSE\n"
            "ctrl_remap.device=DEVICE_JOYSTICK\n"
            "ctrl_remap.id=7\n"
            "ctrl_remap.remap_device=DEVICE_CURSOR\n"
            "ctrl_remap.remap_id=CURSOR_HIT\n"
            "ctrl_remap.remap_mod_id=\n"
            "\n");
  EXPECT_EQ(rcfile.rewrite, 0) << "writing leaves the rewrite flag alone";
}

// A value without a name in the file format is written as an empty value instead of a number, and
// its line stays.
TEST_F(RcfileTest, UnknownEnumerationValuesAreWrittenEmpty) {
  // Only 10, 20, 30 and 40 have a percentage in the file, so 25 has nothing to be written as.
  emulator.speed = 25;
  vemix_test::set_model(7);
  sdl_sound.device = 9;
  for (ctrl_remap_t &entry : ctrl_remaps) entry = FREE_ENTRY;
  // The identifier 13 would be valid for a keyboard. It is written empty because an identifier is
  // named according to its device, and neither 5 nor -1 is a known one.
  ctrl_remaps[0] = {COMP_EMU, 0, 5, 13, -1, 13, -1};
  write_rc_file();
  std::string text = read_text(RC_PATH);
  // The line feeds on both sides make each search match a complete line with nothing after the
  // equals sign.
  for (const char *line : {"\nemulator.speed=\n", "\nemulator.model=\n", "\nsound.device=\n",
                           "\nctrl_remap.device=\n", "\nctrl_remap.id=\n",
                           "\nctrl_remap.remap_device=\n", "\nctrl_remap.remap_id=\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

// The values are kept away from the start-up ones, such as a dead zone of 40 against 75, so a
// setting that is not read back is noticed. Several also sit on a limit: 80 and 520 for the key
// repeat, 9 for the frame skip, 0 for the volume.
TEST_F(RcfileTest, WrittenFileReadsBackToTheSameSettings) {
  show_input_id = 1;
  joystick_dead_zone = 40;
  key_repeat.delay = 80;
  key_repeat.interval = 520;
  emulator.speed = 40;
  emulator.frameskip = 9;
  vemix_test::set_model(1);
  machine_settings.ramsize = 56;
  emulator.invert = 1;
  machine_settings.wrx = 0;
  machine_settings.chr128 = 1;
  machine_settings.lowram = 1;
  machine_settings.chroma = 1;
  machine_settings.qsudg = 1;
  zxpand_settings = {1, 1, 1, 20};
  // The blank in the path shows that this value runs to the end of its line, unlike the version,
  // which ends at the first blank.
  std::snprintf(zxpand_card_dir, sizeof zxpand_card_dir, "%s", "/cards/one card");
  sdl_sound.volume = 0;
  sdl_sound.device = DEVICE_ZONX;
  sdl_sound.stereo = 1;
  vkeyb.alpha = 0;
  vkeyb.autohide = 1;
  vkeyb.toggle_shift = 1;
  colours.emu_fg = 0x123456;
  colours.hs_options_pressed = 0xffffff;
  for (ctrl_remap_t &entry : ctrl_remaps) entry = FREE_ENTRY;
  // The entries cover the less usual forms: a component mask made of several groups (0x7f4 is
  // 0x700 + 0x0f0 + 0x004), a mask of 0, a modifier, and joystick identifiers, which are written
  // as plain numbers.
  const ctrl_remap_t used[] = {
      {COMP_EMU, 1, DEVICE_KEYBOARD, SDLK_UP, DEVICE_KEYBOARD, SDLK_7, -1},
      {0x7f4, 1, DEVICE_KEYBOARD, SDLK_LEFT, DEVICE_CURSOR, CURSOR_W, -1},
      {COMP_LOAD, 0, DEVICE_KEYBOARD, SDLK_TAB, DEVICE_KEYBOARD, SDLK_q, SDLK_LSHIFT},
      {COMP_ALL, 0, DEVICE_JOYSTICK, 7, DEVICE_KEYBOARD, SDLK_RETURN, -1},
      {0, 0, DEVICE_CURSOR, CURSOR_REMAP, DEVICE_JOYSTICK, 300, -1},
      {COMP_VKEYB, 1, DEVICE_KEYBOARD, SDLK_KP_ENTER, DEVICE_KEYBOARD, SDLK_SPACE, -1},
  };
  // Used entries with free ones between them: the file keeps them in order.
  const int slots[] = {0, 2, 3, 11, 40, 63};
  for (int n = 0; n < 6; n++) ctrl_remaps[slots[n]] = used[n];
  // Copies are needed because the globals are about to be reset and then overwritten by the
  // reader.
  const emulator_t emulator_written = emulator;
  const machine_settings_t settings_written = machine_settings;
  const key_repeat_t repeat_written = key_repeat;
  const sdl_sound_t sound_written = sdl_sound;
  const vkeyb_t vkeyb_written = vkeyb;
  const colours_t colours_written = colours;

  ASSERT_EQ(write_rc_file(), "");
  // Wipes the values just written, so whatever matches afterwards can only have come from the
  // file.
  set_startup_settings();
  int result = -1;
  EXPECT_EQ(read_rc(&result), "");
  EXPECT_EQ(result, 0);

  EXPECT_EQ(show_input_id, 1);
  EXPECT_EQ(joystick_dead_zone, 40);
  EXPECT_EQ(key_repeat.delay, repeat_written.delay);
  EXPECT_EQ(key_repeat.interval, repeat_written.interval);
  EXPECT_EQ(emulator.speed, emulator_written.speed);
  EXPECT_EQ(emulator.frameskip, emulator_written.frameskip);
  EXPECT_EQ(machine_settings.model, 1);
  EXPECT_EQ(machine_settings.ramsize, settings_written.ramsize);
  EXPECT_EQ(emulator.invert, emulator_written.invert);
  EXPECT_EQ(machine_settings.wrx, 0);
  EXPECT_EQ(machine_settings.chr128, 1);
  EXPECT_EQ(machine_settings.lowram, 1);
  EXPECT_EQ(machine_settings.chroma, 1);
  EXPECT_EQ(machine_settings.qsudg, 1);
  EXPECT_EQ(zxpand_settings.fitted, 1);
  EXPECT_EQ(zxpand_settings.ram_high, 1);
  EXPECT_EQ(zxpand_settings.menu_autoload, 1);
  EXPECT_EQ(zxpand_settings.ramtop_kib, 20);
  EXPECT_STREQ(zxpand_card_dir, "/cards/one card");
  EXPECT_EQ(sdl_sound.volume, sound_written.volume);
  EXPECT_EQ(sdl_sound.device, sound_written.device);
  EXPECT_EQ(sdl_sound.stereo, sound_written.stereo);
  EXPECT_EQ(vkeyb.alpha, vkeyb_written.alpha);
  EXPECT_EQ(vkeyb.autohide, vkeyb_written.autohide);
  EXPECT_EQ(vkeyb.toggle_shift, vkeyb_written.toggle_shift);
  // Compares the whole structure at once, so all the colours are covered and not just the two
  // changed above.
  EXPECT_EQ(std::memcmp(&colours, &colours_written, sizeof colours), 0);
  // The entries come back packed from the start: what was in slots 0, 2, 3, 11, 40 and 63 is now
  // in 0 to 5.
  for (int n = 0; n < 6; n++)
    EXPECT_TRUE(same_remap(ctrl_remaps[n], used[n])) << "entry " << n;
  // A device of -1 marks a slot as free.
  for (int n = 6; n < MAX_CTRL_REMAPS; n++) EXPECT_EQ(ctrl_remaps[n].device, -1) << "entry " << n;
  EXPECT_EQ(rcfile.rewrite, 0);
}

// ---------------------------------------------------------------------------
// Single settings

struct SettingCase {
  // One line as it would stand in the file, without its line feed.
  const char *line;
  // Points at the global the line should set, so one loop can check settings that live in
  // different structures.
  int *field;
  int start;     // the field's value before reading
  int expected;  // its value after
  // The exact text expected on standard error, empty when the line must be taken or ignored
  // without a word.
  const char *message;
};

// Kept as a named string because the table stores only a pointer to its characters, which must
// stay valid while the tests run. It must also be defined before the table that uses it.
const std::string RAMSIZE_INVALID_TEXT =
    std::string("sdl_rcfile_read: emulator.ramsize within rcfile is invalid: try ") + RAM_SIZES_TEXT + "\n";
const char *const RAMSIZE_INVALID = RAMSIZE_INVALID_TEXT.c_str();

// A number may be decimal, hexadecimal or octal, so 0x10 is 16 and 060 is 48, and text after the
// digits is ignored. Text that is no number, a number beyond int's range and -1 all count as not
// given and pass silently. Other values outside the accepted ones, such as -2 or a volume of 129,
// bring a message. In both cases the field keeps its earlier value. Switches accept only TRUE,
// FALSE, 1 and 0, exactly spelt.
const SettingCase SETTING_CASES[] = {
    {"emulator.ramsize=8", &machine_settings.ramsize, 16, 16, RAMSIZE_INVALID},
    {"emulator.ramsize=0x10", &machine_settings.ramsize, 4, 16, ""},
    {"emulator.ramsize=060", &machine_settings.ramsize, 4, 48, ""},
    {"emulator.ramsize=-2", &machine_settings.ramsize, 4, 4, RAMSIZE_INVALID},
    {"emulator.ramsize=32abc", &machine_settings.ramsize, 4, 32, ""},
    {"emulator.ramsize=abc", &machine_settings.ramsize, 4, 4, ""},
    {"emulator.ramsize=", &machine_settings.ramsize, 4, 4, ""},
    {"emulator.ramsize=99999999999999999999", &machine_settings.ramsize, 4, 4, ""},
    // Past int's range a number is not given: wrapped, these would read as
    // 1, 16, 32 and 48.
    {"emulator.ramsize=4294967297", &machine_settings.ramsize, 4, 4, ""},
    {"emulator.ramsize=-4294967280", &machine_settings.ramsize, 4, 4, ""},
    {"emulator.ramsize=0x100000020", &machine_settings.ramsize, 4, 4, ""},
    {"emulator.ramsize=2147483648", &machine_settings.ramsize, 4, 4, ""},
    {"emulator.ramsize=-2147483649", &machine_settings.ramsize, 4, 4, ""},
    {"emulator.ramsize=18446744073709551664", &machine_settings.ramsize, 4, 4, ""},
    {"sound.volume=4294967306", &sdl_sound.volume, 30, 30, ""},
    {"sound.volume=2147483647", &sdl_sound.volume, 30, 30,
     "sdl_rcfile_read: sound.volume within rcfile is invalid: try 0 to 128\n"},
    {"colour.emu_bg=1000000ff", &colours.emu_bg, 0xF0F0E8, 0xF0F0E8, ""},
    {"emulator.ramsize=2\r", &machine_settings.ramsize, 4, 2, ""},
    {"emulator.ramsize=2\r\r", &machine_settings.ramsize, 4, 2, ""},
    {"#emulator.ramsize=2", &machine_settings.ramsize, 4, 4, ""},
    {" emulator.ramsize=2", &machine_settings.ramsize, 4, 4, ""},
    {"emulator.ramsize =2", &machine_settings.ramsize, 4, 4, ""},
    {"emulator.ramsizes=2", &machine_settings.ramsize, 4, 4, ""},
    {"sound.volume=-1", &sdl_sound.volume, 30, 30, ""},
    {"sound.volume=128", &sdl_sound.volume, 30, 128, ""},
    {"sound.volume=129", &sdl_sound.volume, 30, 30,
     "sdl_rcfile_read: sound.volume within rcfile is invalid: try 0 to 128\n"},
    {"joystick_dead_zone=-1", &joystick_dead_zone, 75, 75, ""},
    {"joystick_dead_zone=0", &joystick_dead_zone, 75, 75,
     "sdl_rcfile_read: joystick_dead_zone within rcfile is invalid: try 1 to 99\n"},
    {"joystick_dead_zone=99", &joystick_dead_zone, 75, 99, ""},
    {"key_repeat.delay=79", &key_repeat.delay, 320, 320,
     "sdl_rcfile_read: key_repeat.delay within rcfile is invalid: try 80 to 520\n"},
    {"key_repeat.delay=520", &key_repeat.delay, 320, 520, ""},
    {"key_repeat.interval=521", &key_repeat.interval, 120, 120,
     "sdl_rcfile_read: key_repeat.interval within rcfile is invalid: try 80 to 520\n"},
    {"emulator.frameskip=0", &emulator.frameskip, 1, 0, ""},
    {"emulator.frameskip=10", &emulator.frameskip, 1, 1,
     "sdl_rcfile_read: emulator.frameskip within rcfile is invalid: try 0 to 9\n"},
    {"vkeyb.alpha=256", &vkeyb.alpha, 255, 255,
     "sdl_rcfile_read: vkeyb.alpha within rcfile is invalid: try 0 to 255\n"},
    {"vkeyb.alpha=0", &vkeyb.alpha, 255, 0, ""},
    {"emulator.zxpand_ramtop=16", &zxpand_settings.ramtop_kib, 32, 32,
     "sdl_rcfile_read: emulator.zxpand_ramtop within rcfile is invalid: try 17 to 48\n"},
    {"emulator.zxpand_ramtop=48", &zxpand_settings.ramtop_kib, 32, 48, ""},
    {"emulator.zxpand_ram=16-48K", &zxpand_settings.ram_high, 0, 1, ""},
    {"emulator.zxpand_ram=16-48", &zxpand_settings.ram_high, 0, 0, ""},
    {"emulator.invert=true", &emulator.invert, 0, 0, ""},
    {"emulator.invert=1", &emulator.invert, 0, 1, ""},
    {"emulator.invert=TRUE ", &emulator.invert, 0, 0, ""},
    {"emulator.invert=FALSE", &emulator.invert, 1, 0, ""},
    {"emulator.invert=0", &emulator.invert, 1, 0, ""},
    {"show_input_id=TRUE", &show_input_id, 0, 1, ""},
    {"sound.stereo=1", &sdl_sound.stereo, 0, 1, ""},
    {"vkeyb.autohide=TRUE", &vkeyb.autohide, 0, 1, ""},
    {"vkeyb.toggle_shift=1", &vkeyb.toggle_shift, 0, 1, ""},
    {"emulator.speed=200", &emulator.speed, 20, 10, ""},
    {"emulator.speed=66", &emulator.speed, 20, 30, ""},
    {"emulator.speed=50", &emulator.speed, 20, 40, ""},
    {"emulator.speed=100", &emulator.speed, 40, 20, ""},
    {"emulator.speed=75", &emulator.speed, 20, 20, ""},
    {"emulator.model=MODEL_ZX80", &machine_settings.model, 0, 1, ""},
    {"emulator.model=MODEL_ZX81", &machine_settings.model, 1, 0, ""},
    {"emulator.model=model_zx80", &machine_settings.model, 0, 0, ""},
    {"sound.device=DEVICE_ZONX", &sdl_sound.device, DEVICE_NONE, DEVICE_ZONX, ""},
    {"sound.device=DEVICE_QUICKSILVA", &sdl_sound.device, DEVICE_NONE, DEVICE_QUICKSILVA, ""},
    {"sound.device=DEVICE_NONE", &sdl_sound.device, DEVICE_VSYNC, DEVICE_NONE, ""},
    {"sound.device=DEVICE_zonx", &sdl_sound.device, DEVICE_NONE, DEVICE_NONE, ""},
    {"colour.emu_bg=ffffff", &colours.emu_bg, 0xF0F0E8, 0xFFFFFF, ""},
    {"colour.emu_bg=0x000010", &colours.emu_bg, 0xF0F0E8, 0x10, ""},
    {"colour.emu_bg=ffffffff", &colours.emu_bg, 0xF0F0E8, 0xF0F0E8, ""},
    {"colour.emu_bg=xyz", &colours.emu_bg, 0xF0F0E8, 0xF0F0E8, ""},
    {"colour.hs_options_pressed=123abc", &colours.hs_options_pressed, 0xFFC000, 0x123ABC, ""},
};

TEST_F(RcfileTest, EachSettingIsTakenOnlyInItsFormAndRange) {
  for (const SettingCase &c : SETTING_CASES) {
    // Must come before the field gets its start value, which the reset would overwrite. It also
    // undoes what the previous line changed.
    set_startup_settings();
    *c.field = c.start;
    write_rc(HEADER + c.line + "\n");
    EXPECT_EQ(read_rc(), c.message) << c.line;
    EXPECT_EQ(*c.field, c.expected) << c.line;
  }
}

// The model is a setting of the next machine: the running one keeps its own
// until the executive has a new one built.
TEST_F(RcfileTest, ModelIsStoredInTheSettingsNotInTheRunningMachine) {
  // Starts both the setting and the running machine as a ZX81, so that a change in either can be
  // told apart.
  vemix_test::set_model(0);
  write_rc(HEADER + "emulator.model=MODEL_ZX80\n");
  read_rc();
  EXPECT_EQ(machine_settings.model, 1);
  EXPECT_EQ(zx80, 0);
}

// Lines are applied in file order. The ramsize of 32 survives the later "abc", which counts as not
// given, while the volume goes from 5 to 6.
TEST_F(RcfileTest, LaterLineOfTheSameKeyWinsAndBadOneKeepsTheEarlier) {
  write_rc(HEADER + "emulator.ramsize=32\nemulator.ramsize=abc\nsound.volume=5\nsound.volume=6\n");
  EXPECT_EQ(read_rc(), "");
  EXPECT_EQ(machine_settings.ramsize, 32);
  EXPECT_EQ(sdl_sound.volume, 6);
}

// ---------------------------------------------------------------------------
// Missing file and other versions

// Files written before the memory and video board settings existed read as
// before, and those settings keep their defaults.
TEST_F(RcfileTest, FileWithoutTheBoardSettingsReadsAsBeforeWithTheirDefaults) {
  write_rc("\nversion=" VEMIX_VERSION "\nemulator.ramsize=32\nemulator.invert=TRUE\nsound.volume=99\n");
  int result = -1;
  EXPECT_EQ(read_rc(&result), "");
  EXPECT_EQ(result, 0);
  // Absent settings are no reason to write the file again; only another version or a changed
  // setting is.
  EXPECT_EQ(rcfile.rewrite, 0);
  EXPECT_EQ(machine_settings.ramsize, 32);
  EXPECT_EQ(emulator.invert, 1);
  EXPECT_EQ(sdl_sound.volume, 99);
  EXPECT_EQ(machine_settings.wrx, 1);
  EXPECT_EQ(machine_settings.chr128, 0);
  EXPECT_EQ(machine_settings.lowram, 0);
}

// The first start: no file yet is no failure to report, and with no
// setting changed nothing is written at exit.
TEST_F(RcfileTest, MissingFileKeepsDefaultsQuietlyAndAsksForNoRewrite) {
  int result = -1;
  EXPECT_EQ(read_rc(&result), "");
  // The result is 1 although nothing is reported: it says that no settings were taken, not that
  // something went wrong.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(rcfile.rewrite, 0);
  // The path is filled in even when there is no file, and so is known when the settings are
  // written at exit.
  EXPECT_STREQ(rcfile.filename, "local/vemixrc.4");
  EXPECT_EQ(machine_settings.ramsize, 16);
}

TEST_F(RcfileTest, OtherVersionIsDiscardedWholeAndRewrittenWithCurrentSettings) {
  // Every line here would be accepted under the right version. The remapping block is complete
  // down to its modifier line, so only the version check keeps it from replacing the default
  // controls.
  const std::string body =
      "emulator.ramsize=32\nsound.volume=99\ncolour.emu_bg=ffffff\n"
      "ctrl_remap.components=COMP_ALL\nctrl_remap.device=DEVICE_JOYSTICK\nctrl_remap.id=3\n"
      "ctrl_remap.remap_device=DEVICE_KEYBOARD\nctrl_remap.remap_id=SDLK_a\nctrl_remap.remap_mod_id=\n";
  // An older version, no version line, a longer version that begins with the current one, an empty
  // value, and a key in the wrong case. The comparison must therefore be exact, not by prefix.
  const char *const versions[] = {"version=0.9\n", "", "version=" VEMIX_VERSION ".1\n", "version=\n",
                                  "Version=" VEMIX_VERSION "\n"};
  for (const char *version : versions) {
    set_startup_settings();
    const ctrl_remap_t first_default = ctrl_remaps[0];
    write_rc("\n" + std::string(version) + body);
    int result = -1;
    EXPECT_EQ(read_rc(&result),
              "sdl_rcfile_read: Discarding rcfile from previous version (kept as local/vemixrc.4.bak).\n")
        << version;
    EXPECT_EQ(result, 1);
    EXPECT_EQ(rcfile.rewrite, 1) << version;
    EXPECT_EQ(machine_settings.ramsize, 16) << version;
    EXPECT_EQ(sdl_sound.volume, 30) << version;
    EXPECT_EQ(colours.emu_bg, 0xF0F0E8) << version;
    EXPECT_TRUE(same_remap(ctrl_remaps[0], first_default)) << version;
  }
  // At exit the flag has the file written again, stamped with this version;
  // the discarded one is kept beside it.
  machine_settings.ramsize = 48;
  // The file on disk is still the one from the loop's last round, which is why the backup below is
  // expected to start with "Version=".
  EXPECT_EQ(write_rc_file(), "");
  std::string text = read_text(RC_PATH);
  // Searching backwards from position 0 can only match at the very start, so this checks that the
  // file begins with the current header.
  EXPECT_EQ(text.rfind(HEADER, 0), 0u);
  EXPECT_NE(text.find("\nemulator.ramsize=48\n"), std::string::npos);
  EXPECT_EQ(read_text("local/vemixrc.4.bak"), "\nVersion=" VEMIX_VERSION "\n" + body);
}

// Two instances started on the same file of another version: the first to
// end keeps it as the backup and writes this version's file; the second
// replaces that file, and the backup still holds the old settings.
TEST_F(RcfileTest, SecondInstanceKeepsTheFirstsBackupOfTheOldFile) {
  const std::string old_file = "\nversion=0.9\nemulator.ramsize=32\n";
  write_rc(old_file);
  read_rc();  // both instances read the old file
  // Reading only notes that a backup is due. The old file stays in place until the write, which is
  // why the rename below still finds it.
  ASSERT_EQ(rcfile.backup, 1);
  ASSERT_EQ(std::rename(RC_PATH, "local/vemixrc.4.bak"), 0);  // the first instance's exit
  // Stands for the file the first instance wrote. The flag noted at reading is still 1, so the
  // writer has to look again at what lies there now: going by the flag alone, it would move this
  // file over the backup and lose the ramsize of 32.
  write_rc(HEADER + "emulator.ramsize=8\n");
  machine_settings.ramsize = 48;
  EXPECT_EQ(write_rc_file(), "");
  EXPECT_EQ(read_text("local/vemixrc.4.bak"), old_file);
  EXPECT_NE(read_text(RC_PATH).find("\nemulator.ramsize=48\n"), std::string::npos);
}

// What the reader found decides what the writer does at exit when a setting
// changed: a missing file is written; a file that was there but not taken
// is kept as local/vemixrc.4.bak first; one that cannot be opened is left.
struct FoundCase {
  const char *name;
  // Creates whatever the reader is to find, inside an empty local/.
  void (*plant)();
  const char *message;
  // Whether the write goes through and a regular file with the new settings takes the place.
  bool written;
  mode_t backup_type;  // S_IFREG, S_IFDIR, S_IFIFO, or 0 for no backup
};

// A pipe has to be recognised by its type: an ordinary open for reading would wait for a writer
// that never comes. The link to itself can be neither opened nor judged, so it is the one case
// that is left in place, with saving given up.
const FoundCase FOUND_CASES[] = {
    {"missing", [] {}, "", true, 0},
    {"other version", [] { std::ofstream(RC_PATH) << "\nversion=0.9\nemulator.ramsize=32\n"; },
     "sdl_rcfile_read: Discarding rcfile from previous version (kept as local/vemixrc.4.bak).\n", true, S_IFREG},
    {"directory", [] { mkdir(RC_PATH, 0755); },
     "sdl_rcfile_read: Cannot read from local/vemixrc.4 (kept as local/vemixrc.4.bak)\n", true, S_IFDIR},
    {"pipe", [] { mkfifo(RC_PATH, 0644); },
     "sdl_rcfile_read: Cannot read from local/vemixrc.4 (kept as local/vemixrc.4.bak)\n", true, S_IFIFO},
    {"link to itself", [] { symlink("vemixrc.4", RC_PATH); },
     "sdl_rcfile_read: Cannot read from local/vemixrc.4: Too many levels of symbolic links (left as it is: "
     "settings are not saved)\n",
     false, 0},
};

TEST_F(RcfileTest, WhatTheReaderFoundDecidesWhatIsWrittenAndKept) {
  for (const FoundCase &c : FOUND_CASES) {
    SCOPED_TRACE(c.name);
    // Clears the backup of the previous case, which would otherwise be taken for this one's.
    ASSERT_EQ(std::system("rm -rf local && mkdir local"), 0);
    set_startup_settings();
    c.plant();
    struct stat before;
    // lstat again, because following the link to itself would fail and make it look as if nothing
    // were there.
    const bool was_there = lstat(RC_PATH, &before) == 0;
    EXPECT_EQ(read_rc(), c.message);
    rcfile.rewrite = 1;  // a setting changed
    machine_settings.ramsize = 48;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(rcfile_write(), c.written ? 0 : 1);
    ::testing::internal::GetCapturedStdout();

    struct stat after;
    // The name must exist afterwards if it was written or was there before, so a refused write
    // must not remove it either.
    ASSERT_EQ(lstat(RC_PATH, &after) == 0, c.written || was_there);
    if (c.written) {
      EXPECT_TRUE(S_ISREG(after.st_mode));
      EXPECT_NE(read_text(RC_PATH).find("\nemulator.ramsize=48\n"), std::string::npos);
    } else {
      // The same inode number shows that the link itself was left, not replaced by an equal one.
      EXPECT_EQ(after.st_ino, before.st_ino) << "written over";
      EXPECT_EQ(after.st_mode, before.st_mode);
    }
    struct stat backup;
    const bool has_backup = lstat("local/vemixrc.4.bak", &backup) == 0;
    EXPECT_EQ(has_backup, c.backup_type != 0);
    if (has_backup) {
      // The mode also holds the permission bits, so they are masked off before the type is
      // compared.
      EXPECT_EQ(backup.st_mode & S_IFMT, c.backup_type);
      // A rename keeps the inode, a copy would not. Moving is also what lets a directory or a pipe
      // be kept as it was.
      EXPECT_EQ(backup.st_ino, before.st_ino) << "the backup is the file that was there";
    }
  }
}

// A file the user may not read is not replaced by defaults. The check runs
// in a child without root's privileges, which would open the file anyway.
TEST_F(RcfileTest, FileThatCannotBeOpenedIsNeverWrittenOver) {
  const std::string kept = HEADER + "emulator.ramsize=32\n";
  write_rc(kept);
  ASSERT_EQ(chmod(RC_PATH, 0), 0);
  // mkdtemp creates the directory for its owner alone. The child may run as another user, who must
  // be able to enter it and create stderr.txt there.
  ASSERT_EQ(chmod(".", 0777), 0);
  // With local/ writable by everyone, replacing the file would succeed, so the file can only
  // survive because the writer declines.
  ASSERT_EQ(chmod("local", 0777), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group is given up first, since after setuid the process no longer has the right to
    // change it. Each exit code names a different failure: 3 for this step, 4 for the redirection,
    // 2 for wrong results.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(3);
    // The child's messages go to a file because memory is not shared after fork, and the parent
    // can only read them from disk.
    if (!std::freopen("stderr.txt", "w", stderr)) std::_Exit(4);
    std::freopen("/dev/null", "w", stdout);
    int read_result = rcfile_read();
    rcfile.rewrite = 1;
    int write_result = rcfile_write();
    // _Exit does not flush stdio buffers, so the message would be lost without this. It is used
    // all the same so that the child ends without running the test program's exit handlers.
    std::fflush(stderr);
    // The rewrite flag must still be 1: a write that was refused has not saved the change.
    std::_Exit(read_result == 1 && write_result == 1 && rcfile.rewrite == 1 ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_text("stderr.txt"),
            "sdl_rcfile_read: Cannot read from local/vemixrc.4: Permission denied (left as it is: settings are not "
            "saved)\n");
  // The parent may not be root either, and then could not read the file back with mode 0.
  ASSERT_EQ(chmod(RC_PATH, 0644), 0);
  EXPECT_EQ(read_text(RC_PATH), kept);
  // The file is alone in local/, so neither a backup nor a temporary file was made.
  EXPECT_EQ(local_entries(), "vemixrc.4");
}

TEST_F(RcfileTest, VersionIsReadAsOneWord) {
  // The version is scanned as a word: leading blanks and a trailing comment
  // after a blank do not matter.
  write_rc("\nversion= " VEMIX_VERSION " old\nemulator.ramsize=32\n");
  EXPECT_EQ(read_rc(), "");
  EXPECT_EQ(machine_settings.ramsize, 32);
}

// ---------------------------------------------------------------------------
// Remapping blocks

std::string block(const std::string &components, const std::string &device, const std::string &id,
                  const std::string &remap_device, const std::string &remap_id,
                  const std::string &remap_mod_id, const std::string &protect = "FALSE") {
  // Gives the seven lines of an entry in the writer's order and a blank line, eight in all, which
  // the line numbers in the overflow test rely on. The modifier line is there even when its value
  // is empty, so a block always has the table replaced.
  return "ctrl_remap.components=" + components + "\nctrl_remap.protected=" + protect +
         "\nctrl_remap.device=" + device + "\nctrl_remap.id=" + id +
         "\nctrl_remap.remap_device=" + remap_device + "\nctrl_remap.remap_id=" + remap_id +
         "\nctrl_remap.remap_mod_id=" + remap_mod_id + "\n\n";
}

struct ComponentsCase {
  const char *text;
  int bits;
};

// The value is searched for each known name, and the bits found are combined with OR. Separators
// and order do not matter, and a name given twice counts once: COMP_EMU | COMP_EMU is still 0x001.
// Unknown text, such as names in lower case, adds nothing.
TEST_F(RcfileTest, ComponentNamesAreReadAnywhereInTheValue) {
  const ComponentsCase cases[] = {
      {"COMP_EMU | COMP_VKEYB", 0x005},
      {"COMP_ALL", 0x7FF},
      {"COMP_EMU | COMP_EMU", 0x001},
      {"COMP_VKEYB|COMP_EMU", 0x005},
      {"COMP_RUNOPTS_ALL", 0x0F0},
      {"COMP_LDFILE | COMP_SSTATE | COMP_DIALOG", 0x700},
      {"COMP_LOAD COMP_CTB", 0x00A},
      {"", 0},
      {"comp_emu", 0},
  };
  for (const ComponentsCase &c : cases) {
    set_startup_settings();
    write_rc(HEADER + block(c.text, "DEVICE_KEYBOARD", "SDLK_a", "DEVICE_KEYBOARD", "SDLK_b", ""));
    EXPECT_EQ(read_rc(), "") << c.text;
    EXPECT_EQ(ctrl_remaps[0].components, c.bits) << c.text;
  }
}

// The names come in a fixed order, not in order of their bits. As an example, 0x7F4 splits into
// 0x700 for the three dialog-like groups, 0x004 for COMP_VKEYB and 0x0F0 for COMP_RUNOPTS_ALL. The
// -1 that the reader leaves when no components line was given is written as COMP_ALL.
TEST_F(RcfileTest, ComponentsAreWrittenAsGroupNames) {
  const ComponentsCase cases[] = {
      {"COMP_EMU | COMP_VKEYB", 0x005},
      {"COMP_ALL", 0x7FF},
      {"COMP_ALL", -1},
      {"COMP_LDFILE | COMP_SSTATE | COMP_DIALOG | COMP_VKEYB | COMP_RUNOPTS_ALL", 0x7F4},
      {"COMP_EMU | COMP_LOAD | COMP_LDFILE | COMP_SSTATE | COMP_DIALOG | COMP_VKEYB | COMP_CTB", 0x70F},
      {"", 0x010},  // one runtime-options page alone has no name of its own
      {"", 0},
  };
  for (const ComponentsCase &c : cases) {
    for (ctrl_remap_t &entry : ctrl_remaps) entry = FREE_ENTRY;
    ctrl_remaps[0] = {c.bits, 0, DEVICE_KEYBOARD, SDLK_a, DEVICE_KEYBOARD, SDLK_b, -1};
    write_rc_file();
    std::string line = "\nctrl_remap.components=" + std::string(c.text) + "\n";
    EXPECT_NE(read_text(RC_PATH).find(line), std::string::npos) << c.bits;
  }
}

// The presence of a modifier line decides, not its value: an empty one is enough to replace the
// table.
TEST_F(RcfileTest, RemappingsReplaceTheWholeTableOnlyWithAModifierLine) {
  // Without any remap_mod_id line the default controls stay.
  const ctrl_remap_t first_default = ctrl_remaps[0];
  write_rc(HEADER +
           "ctrl_remap.components=COMP_ALL\nctrl_remap.device=DEVICE_JOYSTICK\nctrl_remap.id=3\n");
  EXPECT_EQ(read_rc(), "");
  EXPECT_TRUE(same_remap(ctrl_remaps[0], first_default));
  EXPECT_EQ(ctrl_remaps[1].remap_device, DEVICE_CURSOR);

  // With one, the file's entries replace the table and the rest are free.
  write_rc(HEADER + block("COMP_ALL", "DEVICE_JOYSTICK", "3", "DEVICE_KEYBOARD", "SDLK_a", "SDLK_LSHIFT",
                          "TRUE"));
  EXPECT_EQ(read_rc(), "");
  const ctrl_remap_t expected = {COMP_ALL, 1, DEVICE_JOYSTICK, 3, DEVICE_KEYBOARD, SDLK_a, SDLK_LSHIFT};
  EXPECT_TRUE(same_remap(ctrl_remaps[0], expected));
  for (int n = 1; n < MAX_CTRL_REMAPS; n++) EXPECT_TRUE(same_remap(ctrl_remaps[n], FREE_ENTRY)) << n;
}

TEST_F(RcfileTest, FieldsBeforeAnyComponentsLineFillTheFirstEntry) {
  write_rc(HEADER + "ctrl_remap.device=DEVICE_KEYBOARD\nctrl_remap.id=SDLK_z\n" +
           "ctrl_remap.remap_device=DEVICE_KEYBOARD\nctrl_remap.remap_id=SDLK_x\n" +
           "ctrl_remap.remap_mod_id=\n");
  EXPECT_EQ(read_rc(), "");
  // The -1 in components and protection means not given: the reader does not make up a value for
  // lines that are absent.
  const ctrl_remap_t expected = {-1, -1, DEVICE_KEYBOARD, SDLK_z, DEVICE_KEYBOARD, SDLK_x, -1};
  EXPECT_TRUE(same_remap(ctrl_remaps[0], expected));
}

TEST_F(RcfileTest, TooManyBlocksOverwriteTheLastEntryWithAMessage) {
  std::string text = HEADER;
  for (int n = 0; n < MAX_CTRL_REMAPS + 2; n++)
    text += block("COMP_EMU", "DEVICE_JOYSTICK", std::to_string(n), "DEVICE_KEYBOARD", "SDLK_a", "");
  write_rc(text);
  // Block n's components line is line 3 + 8n: blocks 64 and 65 are too many.
  EXPECT_EQ(read_rc(),
            "sdl_rcfile_read: Too many remapped controls within rcfile:515: max 64\n"
            "sdl_rcfile_read: Too many remapped controls within rcfile:523: max 64\n");
  // Entry 62 shows that the overflow touches the last slot only. Blocks 64 and 65 are both put
  // into slot 63 in turn, so the last one read remains.
  EXPECT_EQ(ctrl_remaps[62].id, 62);
  EXPECT_EQ(ctrl_remaps[63].id, 65);
}

struct IdCase {
  const char *device;
  const char *id;
  int expected;
};

// Identifiers that no device of the system produces are taken as not given,
// so that nothing indexes the key buffer or the tables with them.
TEST_F(RcfileTest, IdentifiersOutsideTheirDeviceRangeAreNotGiven) {
  // Many cases sit on either side of a limit: 357 and 358 for keys, 511 and 512 for the joystick.
  // Between the two accepted key ranges lies a gap, in which 329 falls. A name counts only under
  // its own device, so CURSOR_HIT is refused for a keyboard, and with no device nothing is
  // accepted.
  const IdCase cases[] = {
      {"DEVICE_KEYBOARD", "SDLK_RETURN", SDLK_RETURN},
      {"DEVICE_KEYBOARD", "0", 0},
      {"DEVICE_KEYBOARD", "322", 322},
      {"DEVICE_KEYBOARD", "SDLK_LAST", -1},
      {"DEVICE_KEYBOARD", "329", -1},
      {"DEVICE_KEYBOARD", "330", 330},
      {"DEVICE_KEYBOARD", "357", 357},
      {"DEVICE_KEYBOARD", "358", -1},
      {"DEVICE_KEYBOARD", "-5", -1},
      {"DEVICE_KEYBOARD", "CURSOR_HIT", -1},
      {"DEVICE_KEYBOARD", "2147483647", -1},
      {"DEVICE_KEYBOARD", "sdlk_return", -1},
      {"DEVICE_CURSOR", "CURSOR_HIT", CURSOR_HIT},
      {"DEVICE_CURSOR", "32762", CURSOR_REMAP},
      {"DEVICE_CURSOR", "32761", -1},
      {"DEVICE_CURSOR", "32768", -1},
      {"DEVICE_CURSOR", "SDLK_a", -1},
      {"DEVICE_JOYSTICK", "0", 0},
      {"DEVICE_JOYSTICK", "7", 7},
      {"DEVICE_JOYSTICK", "511", 511},
      {"DEVICE_JOYSTICK", "512", -1},
      {"DEVICE_JOYSTICK", "-2", -1},
      {"", "SDLK_a", -1},
  };
  for (const IdCase &c : cases) {
    set_startup_settings();
    // The same identifier as incoming id, as produced id and as modifier.
    write_rc(HEADER + block("COMP_EMU", c.device, c.id, c.device, c.id, c.id));
    // A refused identifier brings no message: it is treated like an absent one.
    EXPECT_EQ(read_rc(), "") << c.device << " " << c.id;
    EXPECT_EQ(ctrl_remaps[0].id, c.expected) << c.device << " " << c.id;
    EXPECT_EQ(ctrl_remaps[0].remap_id, c.expected) << c.device << " " << c.id;
  }
}

struct ModifierCase {
  const char *remap_device;
  const char *mod_id;
  int expected;
};

TEST_F(RcfileTest, ModifierMustBeAKeyboardKey) {
  // The modifier is judged as a key whatever device the entry produces. With a joystick, 304 is
  // therefore taken as SDLK_LSHIFT, and a cursor name is refused even beside DEVICE_CURSOR.
  const ModifierCase cases[] = {
      {"DEVICE_KEYBOARD", "SDLK_LSHIFT", SDLK_LSHIFT},
      {"DEVICE_KEYBOARD", "", -1},
      {"DEVICE_KEYBOARD", "400", -1},
      {"DEVICE_CURSOR", "CURSOR_N", -1},
      {"DEVICE_JOYSTICK", "304", SDLK_LSHIFT},
      {"DEVICE_JOYSTICK", "99999", -1},
  };
  for (const ModifierCase &c : cases) {
    set_startup_settings();
    write_rc(HEADER + block("COMP_EMU", "DEVICE_KEYBOARD", "SDLK_a", c.remap_device, "1", c.mod_id));
    read_rc();
    EXPECT_EQ(ctrl_remaps[0].remap_mod_id, c.expected) << c.remap_device << " " << c.mod_id;
  }
}

// ---------------------------------------------------------------------------
// Overlong lines

TEST_F(RcfileTest, OverlongLinesAreIgnoredWholeAndTheNextLineIsStillRead) {
  // Long enough to push any line past the 255 characters the reader accepts.
  const std::string padding(300, ' ');
  // The setting has 20 characters and the blanks fill it up to 255. Blanks after the number do not
  // disturb it, so 3 is read as long as the line fits.
  const std::string line255 = "emulator.frameskip=3" + std::string(255 - 20, ' ');
  // Guards the count of 20 above: if the setting's text changes, the limit cases would no longer
  // test the limit.
  ASSERT_EQ(line255.size(), 255u);
  struct Case {
    std::string text;
    int ramsize;
    int frameskip;
  } cases[] = {
      // A long comment whose tail looks like a setting.
      {"#" + padding + "emulator.ramsize=32\n", 16, FRAMESKIP_DEFAULT},
      // A setting cut off after 255 characters would read a wrong value.
      {"emulator.ramsize=3" + padding + "2\n", 16, FRAMESKIP_DEFAULT},
      // The line after an overlong one is a line of its own.
      {"#" + padding + "\nemulator.ramsize=32\n", 32, FRAMESKIP_DEFAULT},
      // Exactly 255 characters still fit.
      {line255 + "\nemulator.ramsize=32\n", 32, 3},
      {line255 + "x\nemulator.ramsize=32\n", 32, FRAMESKIP_DEFAULT},
      // An overlong last line without a line feed.
      {"emulator.ramsize=32\n#" + padding, 32, FRAMESKIP_DEFAULT},
  };
  // A ramsize of 16 or the default frame skip in a case means that the line was ignored and the
  // start-up value stayed.
  for (const Case &c : cases) {
    set_startup_settings();
    write_rc(HEADER + c.text);
    EXPECT_EQ(read_rc(), "") << c.text;
    EXPECT_EQ(machine_settings.ramsize, c.ramsize) << c.text;
    EXPECT_EQ(emulator.frameskip, c.frameskip) << c.text;
  }
}

TEST_F(RcfileTest, OverlongLineCountsAsOneLineInMessages) {
  std::string text = HEADER + "#" + std::string(600, 'x') + "\n";  // line 3
  for (int n = 0; n <= MAX_CTRL_REMAPS; n++) text += "ctrl_remap.components=COMP_EMU\n";
  write_rc(text);
  EXPECT_EQ(read_rc(), "sdl_rcfile_read: Too many remapped controls within rcfile:068: max 64\n");
}

TEST_F(RcfileTest, NulBytesEndTheLineTheyAreIn) {
  // The length is given because the string would otherwise end at the NUL: 19 characters, the NUL,
  // 4 of junk, a line feed, 14 characters and a line feed make 40.
  write_rc(HEADER + std::string("emulator.ramsize=32\0junk\nsound.volume=7\n", 40));
  EXPECT_EQ(read_rc(), "");
  EXPECT_EQ(machine_settings.ramsize, 32);
  EXPECT_EQ(sdl_sound.volume, 7);
}

// ---------------------------------------------------------------------------
// Failed writes

const std::string OLD_SETTINGS = HEADER + "emulator.ramsize=32\n";
// The same message covers a missing directory, a lack of descriptors and a full disk.
const char *const CANNOT_WRITE = "rcfile_write: Cannot write to local/vemixrc.4\n";

TEST_F(RcfileTest, SuccessfulWriteReplacesTheFileAndLeavesNoTemporary) {
  write_rc(OLD_SETTINGS);
  int result = -1;
  EXPECT_EQ(write_rc_file(&result), "");
  EXPECT_EQ(result, 0);
  EXPECT_NE(read_text(RC_PATH).find("\nemulator.ramsize=16\n"), std::string::npos);
  EXPECT_EQ(local_entries(), "vemixrc.4") << "a temporary file was left";
}

TEST_F(RcfileTest, UncreatableFileKeepsTheOldOne) {
  write_rc(OLD_SETTINGS);
  // No file descriptor left: the temporary file cannot be created.
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old_limit), 0);
  // dup returns the lowest free descriptor number. With the limit set to that number, no new file
  // can be opened, while those already open go on working.
  int lowest_free = dup(0);
  ASSERT_GE(lowest_free, 0);
  close(lowest_free);
  struct rlimit none_left = old_limit;
  none_left.rlim_cur = static_cast<rlim_t>(lowest_free);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none_left), 0);
  int result = rcfile_write();
  // The limit is lifted before the captured text is fetched, because fetching it opens files of
  // its own. For the same reason the captures were started before the limit was set, and the
  // write_rc_file helper is not used here.
  setrlimit(RLIMIT_NOFILE, &old_limit);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), CANNOT_WRITE);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(read_text(RC_PATH), OLD_SETTINGS);
}

// The temporary file has a name of its own each time: whatever waits at a
// name made up from the file's (a link to a victim, a directory, a pipe)
// is neither followed nor in the way, and stays as it was.
TEST_F(RcfileTest, ThingsPlantedBesideTheFileAreNeitherFollowedNorInTheWay) {
  const char *const planted_names[] = {"local/vemixrc.4.new", "local/vemixrc.4.tmp", "local/vemixrc.4~"};
  enum plant { LINK, DIRECTORY, PIPE };
  for (plant kind : {LINK, DIRECTORY, PIPE}) {
    SCOPED_TRACE(kind == LINK ? "link" : kind == DIRECTORY ? "directory" : "pipe");
    // Lies outside local/ and is written afresh for each kind. Had the writer followed one of the
    // links, the settings would stand here instead.
    std::ofstream("victim") << "precious";
    for (const char *name : planted_names) {
      // The link gets an absolute target, since a relative one would be looked up from local/,
      // where the link lies.
      const int made = kind == LINK        ? symlink((dir + "/victim").c_str(), name)
                       : kind == DIRECTORY ? mkdir(name, 0755)
                                           : mkfifo(name, 0644);
      ASSERT_EQ(made, 0) << name;
    }
    write_rc(OLD_SETTINGS);
    int result = -1;
    EXPECT_EQ(write_rc_file(&result), "");
    EXPECT_EQ(result, 0);
    EXPECT_NE(read_text(RC_PATH).find("\nemulator.ramsize=16\n"), std::string::npos);
    EXPECT_EQ(read_text("victim"), "precious");
    for (const char *name : planted_names) {
      struct stat st;
      ASSERT_EQ(lstat(name, &st), 0) << name;
      // The type is taken from the name itself without following it, so a link replaced by a
      // regular file would be noticed.
      EXPECT_TRUE(kind == LINK ? S_ISLNK(st.st_mode) : kind == DIRECTORY ? S_ISDIR(st.st_mode) : S_ISFIFO(st.st_mode))
          << name;
      // Removes a link, a pipe or an empty directory alike, which frees the names for the next
      // kind.
      std::remove(name);
    }
  }
}

TEST_F(RcfileTest, WriteFailingHalfwayKeepsTheOldFile) {
  write_rc(OLD_SETTINGS);
  // Files may not grow past 64 bytes: the settings run out of room on the
  // way, as on a full disk.
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  struct rlimit small = old_limit;
  // Only the soft limit is lowered, so that it can be raised again without special rights.
  small.rlim_cur = 64;
  // Passing the limit raises SIGXFSZ, which ends the process by default. With the signal ignored,
  // the write returns an error that the writer can handle.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int result = -1;
  // The captured output is under the same limit, but its two messages, of 27 and 46 characters,
  // each stay below 64 bytes.
  std::string message = write_rc_file(&result);
  // Limit and handler are restored before the checks, so that a failure report or a later test is
  // not cut short.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(message, CANNOT_WRITE);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(read_text(RC_PATH), OLD_SETTINGS);
  EXPECT_EQ(local_entries(), "vemixrc.4") << "a temporary file was left";
}

TEST_F(RcfileTest, MissingDirectoryIsReported) {
  // Succeeds only while local/ is still empty, so no file may be written before it.
  ASSERT_EQ(rmdir("local"), 0);
  int result = -1;
  // The writer does not create the directory itself; it reports the failure and returns 1.
  EXPECT_EQ(write_rc_file(&result), CANNOT_WRITE);
  EXPECT_EQ(result, 1);
}

}  // namespace
