// The ZXpand+ interface, driven by ZX81 programs of tests/machine/zxpand
// that use its port and its overlay's entry points as real programs do, and
// by BASIC typed at the ROM. The card is a scratch folder with a file and a
// folder beside it outside the card, and links that lead there; every test
// checks that nothing outside the card changed. Each screen is written as
// a PNG to the build tree (tests/zxpand/) for a person to look at.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/headless.h"
#include "engine/sdl_start_up.h"
#include "files/program_files.h"
#include "files/zxpand_card.h"
#include "input/sdl_input.h"
#include "machine/common.h"
#include "machine/screen.h"
#include "machine/z80.h"
#include "machine/zxpand.h"
#include "support/png_image.h"
#include "support/roms.h"
#include "tests/engine/engine_fixture.h"
#include "ui/remap.h"
#include "files/file_list.h"
#include "files/save_states.h"
#include "ui/keys.h"

namespace {

namespace fs = std::filesystem;

using bytes_t = std::vector<unsigned char>;

// Frames for a program to be loaded and finish (the joystick's clears the
// screen first, which the ROM takes a few seconds for in SLOW mode); the
// ROM's start-up before typing; a key held and released.
constexpr int RUN_FRAMES = 100;
constexpr int CLS_FRAMES = 250;
constexpr int BOOT_FRAMES = 200;
constexpr int HOLD_FRAMES = 5;
constexpr int GAP_FRAMES = 5;

std::string program_path(const std::string &name) {
  return std::string(VEMIX_BINARY_DIR) + "/tests/zxpand/" + name + ".p";
}

bytes_t read_bytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return bytes_t(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const fs::path &path, const bytes_t &bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void write_text(const fs::path &path, const std::string &text) { write_bytes(path, bytes_t(text.begin(), text.end())); }

bytes_t memory(int address, int count) {
  bytes_t out;
  for (int k = 0; k < count; k++) out.push_back(mem_peek(address + k));
  return out;
}

// Everything below a folder: each entry's kind, permissions, link target
// or contents, by its path.
std::map<std::string, std::string> tree(const fs::path &root, const fs::path &leave_out = {}) {
  std::map<std::string, std::string> entries;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path &path = it->path();
    if (!leave_out.empty() && path == leave_out) {
      it.disable_recursion_pending();
      continue;
    }
    struct stat st;
    lstat(path.c_str(), &st);
    std::string what = std::to_string(st.st_mode) + ":";
    if (S_ISLNK(st.st_mode)) {
      what += fs::read_symlink(path).string();
    } else if (S_ISREG(st.st_mode)) {
      const bytes_t b = read_bytes(path);
      what += std::string(b.begin(), b.end());
    }
    entries[fs::relative(path, root).string()] = what;
  }
  return entries;
}

// A chord of keys held, then released.
using chord = std::vector<int>;

// Presses one chord after another from a given frame on.
struct typist {
  std::vector<chord> chords;
  int start = BOOT_FRAMES;
  int frame = 0;

  static void per_frame(void *ctx) {
    typist &t = *static_cast<typist *>(ctx);
    const int at = t.frame++ - t.start;
    if (at < 0) return;
    const std::size_t index = static_cast<std::size_t>(at / (HOLD_FRAMES + GAP_FRAMES));
    if (index >= t.chords.size()) return;
    const int phase = at % (HOLD_FRAMES + GAP_FRAMES);
    if (phase == 0 || phase == HOLD_FRAMES)
      for (int key : t.chords[index]) keyboard_buffer[key] = phase == 0;
  }
  int frames_needed() const { return start + static_cast<int>(chords.size()) * (HOLD_FRAMES + GAP_FRAMES); }
};

// The chords of a command typed at the K cursor: its keyword's key, then a
// quoted text (letters, digits, ".", ";", ",").
std::vector<chord> command_line(int keyword_key, const std::string &text) {
  std::vector<chord> chords = {{keyword_key}, {SDLK_LSHIFT, SDLK_p}};
  for (char ch : text) {
    if (ch >= 'A' && ch <= 'Z') chords.push_back({SDLK_a + (ch - 'A')});
    else if (ch >= '0' && ch <= '9') chords.push_back({SDLK_0 + (ch - '0')});
    else if (ch == '.') chords.push_back({SDLK_PERIOD});
    else if (ch == ';') chords.push_back({SDLK_LSHIFT, SDLK_x});
    else if (ch == ',') chords.push_back({SDLK_LSHIFT, SDLK_PERIOD});
  }
  chords.push_back({SDLK_LSHIFT, SDLK_p});
  return chords;
}

// NEWLINE, and the time the ROM takes to carry the command out and show its
// report (or run a program loaded) before it reads the next key.
std::vector<chord> newline(void) {
  std::vector<chord> chords = {{SDLK_RETURN}};
  for (int wait = 0; wait < 15; wait++) chords.push_back({});
  return chords;
}

class Zxpand : public vemix_test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    saved_rom_ = zx81rom;
    ASSERT_TRUE(scratch_.ok());
    root_ = fs::path(scratch_.path());
    card_ = root_ / "card";
    fs::create_directories(card_);
    write_text(root_ / "outside.txt", "outside the card");
    fs::create_directories(root_ / "outdir");
    write_text(root_ / "outdir" / "secret.txt", "outside too");
    fs::create_symlink("../outside.txt", card_ / "link.txt");
    fs::create_symlink("../outdir", card_ / "outdir");
    VEMIX_INSTALL_ZX81_ROM();
    zxpand_settings = ZXPAND_SETTINGS_DEFAULT;
    zxpand_settings.fitted = 1;
    std::snprintf(zxpand_card_dir, sizeof zxpand_card_dir, "%s", card_.c_str());
    zxpand_card_install(0);
    emulator.state = 1;
    emulator.paused = 0;
    emulator.autoload = 0;
    std::memset(keyboard_buffer, 0, sizeof keyboard_buffer);
    outside_before_ = tree(root_, card_);
    headless_enable();
  }

  void TearDown() override {
    if (!HasFatalFailure() && !IsSkipped()) {
      EXPECT_EQ(tree(root_, card_), outside_before_) << "outside the card";
    }
    headless_disable();
    std::memset(keyboard_buffer, 0, sizeof keyboard_buffer);
    zxpand_settings = ZXPAND_SETTINGS_DEFAULT;
    zxpand_card_dir[0] = '\0';
    zxpand_host = zxpand_host_t{};
    zxpand_ports = 0;
    zx81rom = saved_rom_;
    EngineFixture::TearDown();
  }

  // Loads the program as from the command line and runs it.
  void run_program(const std::string &name, int frames = RUN_FRAMES) {
    const std::string path = program_path(name);
    ASSERT_TRUE(fs::exists(path)) << path << " is missing from the build tree (is pasmo installed?)";
    ASSERT_EQ(com_line_set_filename(path.c_str()), 0);
    load_file_dialog.method = LOAD_VIA_COMMAND_LINE;
    emulator.autoload = 1;
    headless_run_frames(frames);
  }

  // Types the chords into the machine left by the last run.
  static void type(const std::vector<chord> &chords) {
    typist keys;
    keys.start = 0;
    keys.chords = chords;
    headless_continue_frames(keys.frames_needed() + GAP_FRAMES, typist::per_frame, &keys);
  }

  // Types LOAD or SAVE with a quoted text at the booted ROM, shows the line
  // typed (shot NAME_typed) and enters it.
  void type_command(int keyword_key, const std::string &text, const std::string &shot) {
    type(command_line(keyword_key, text));
    const std::string line = std::string(keyword_key == SDLK_j ? "LOAD" : "SAVE") + " \"" + text + "\"";
    EXPECT_EQ(screen(shot + "_typed")[23].substr(0, line.size()), line);
    type(newline());
  }

  // The screen's rows as text, without trailing spaces; the picture is
  // written to tests/zxpand/NAME.png.
  std::vector<std::string> screen(const std::string &name) {
    write_picture(name);
    screen_grid_t grid;
    screen_read(scrnbmp, &grid);
    std::vector<std::string> rows;
    for (int row = 0; row < SCREEN_ROWS; row++) {
      std::string text = screen_row_text(grid, row, 0);
      text.erase(text.find_last_not_of(' ') + 1);
      rows.push_back(text);
    }
    return rows;
  }

  void expect_rows(const std::string &name, const std::vector<std::string> &want) {
    const std::vector<std::string> rows = screen(name);
    for (std::size_t k = 0; k < want.size(); k++) EXPECT_EQ(rows[k], want[k]) << name << ", row " << k;
  }

  static void write_picture(const std::string &name) {
    const fs::path dir = fs::path(VEMIX_BINARY_DIR) / "tests" / "zxpand";
    fs::create_directories(dir);
    vemix_test::rgb_image image;
    image.width = PICTURE_WINDOW_BYTES * 8;
    image.height = PICTURE_WINDOW_LINES;
    image.pixels.assign(static_cast<std::size_t>(image.width * image.height * 3), 0xFF);
    for (int y = 0; y < image.height; y++)
      for (int x = 0; x < image.width; x++) {
        const unsigned char byte =
            scrnbmp[(PICTURE_WINDOW_FIRST_LINE + y) * SCRNBMP_LINE_BYTES + PICTURE_WINDOW_FIRST_BYTE + x / 8];
        if (byte & (0x80 >> (x % 8)))
          for (int c = 0; c < 3; c++) image.pixels[static_cast<std::size_t>((y * image.width + x) * 3 + c)] = 0;
      }
    vemix_test::png_write((dir / (name + ".png")).string(), image);
  }

  vemix_test::ScratchDir scratch_;
  fs::path root_, card_;
  std::map<std::string, std::string> outside_before_;
  zx81rom_t saved_rom_;
};

TEST_F(Zxpand, APresenceTestAndTheIdentityAnswerAsTheZxpandPlus) {
  run_program("zxpand_identify");
  expect_rows("identify", {"0F F0 05"});
}

TEST_F(Zxpand, TheDirectoryListsTheCardsFilesAndFoldersAndASubfolder) {
  write_text(card_ / "hello.p", "0123456789");
  write_text(card_ / "Mixed.Case", "abc");
  write_text(card_ / "README.TXT", "hello");
  fs::create_directories(card_ / "docs");
  fs::create_directories(card_ / "games" / "sub");
  write_text(card_ / "games" / "snake.p", "01234567890123456789");
  // Not listed: a name the card cannot hold, a hidden file, a pipe, and
  // the links (to a file and a folder outside the card).
  write_text(card_ / "averyverylongname.p", "q");
  write_text(card_ / ".hidden", "h");
  ASSERT_EQ(mkfifo((card_ / "fifo").c_str(), 0644), 0);
  run_program("zxpand_directory");
  expect_rows("directory", {"40", "DOCS        10 00 00 00", "GAMES       10 00 00 00", "HELLO.P     00 00 00 0A",
                            "MIXED.CASE  00 00 00 03", "README.TXT  00 00 00 05", "3F", "40",
                            "SNAKE.P     00 00 00 14", "SUB         10 00 00 00", "3F"});
}

TEST_F(Zxpand, AFileIsOpenedReadIntoMemoryInBlocksAndClosed) {
  bytes_t data(300);
  for (std::size_t k = 0; k < data.size(); k++) data[k] = static_cast<unsigned char>(k * 7 + 3);
  write_bytes(card_ / "Data.Bin", data);  // the program asks for DATA.BIN
  const auto card_before = tree(card_);
  run_program("zxpand_read");
  expect_rows("read", {"40 2C 01 00 00", "40 3F 40 49"});
  EXPECT_EQ(memory(0x8000, 300), data);
  EXPECT_EQ(memory(0x8000 + 300, 256 - 44), bytes_t(256 - 44, 0)) << "past the end of the file";
  EXPECT_EQ(tree(card_), card_before);
}

TEST_F(Zxpand, AFileIsWrittenRenamedAndDeletedAndARenameOntoATakenNameIsRefused) {
  write_text(card_ / "old.txt", "old");
  run_program("zxpand_write");
  expect_rows("write", {"40 40 40 40 48 40 44"});
  EXPECT_EQ(read_bytes(card_ / "renamed.txt"), (bytes_t{'W', 'r', 'i', 't', 't', 'e', 'n', ' ', 'o', 'n', ' ', 't', 'h',
                                                        'e', ' ', 'c', 'a', 'r', 'd', '.'}));
  EXPECT_FALSE(fs::exists(card_ / "new.txt"));
  EXPECT_FALSE(fs::exists(card_ / "old.txt"));
  for (const auto &entry : fs::directory_iterator(card_))
    EXPECT_NE(entry.path().filename().string().rfind(".zxpand-", 0), 0u) << "a temporary file is left";
}

TEST_F(Zxpand, TheJoystickIsTheDPadAndFireButtonAsTheRemapperAssignsThem) {
  struct {
    const char *name;
    int handheld;
    chord held;
    const char *shown;
  } cases[] = {
      {"nothing held", 1, {}, "FF FF"},
      {"up (the D-pad types 7)", 1, {SDLK_7}, "7F 7F"},
      {"up and fire (A types 0)", 1, {SDLK_7, SDLK_0}, "77 77"},
      {"down and left (6 and 5)", 1, {SDLK_6, SDLK_5}, "9F 9F"},
      {"right (8)", 1, {SDLK_8}, "EF EF"},
      {"fire on the desktop (Left Ctrl)", 0, {SDLK_LCTRL}, "F7 F7"},
  };
  int shot = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ctrl_remaps_install_defaults(c.handheld);
    std::memset(keyboard_buffer, 0, sizeof keyboard_buffer);
    run_program("zxpand_joystick", CLS_FRAMES);
    for (int key : c.held) keyboard_buffer[key] = 1;
    headless_continue_frames(10);
    EXPECT_EQ(screen("joystick_" + std::to_string(shot++))[0], c.shown);
  }
}

TEST_F(Zxpand, TheRamMapSwitchMovesTheBankAt8KTo40KAndBack) {
  struct {
    int ram_high;
    const char *shown;
  } cases[] = {
      {0, "55 D3 40 D3 55 40 AA"},  // 8-40K: the bank at 8K reads back, 40K shows the ROM
      {1, "D3 00 40 D3 00 40 AA"},  // 16-48K at power-on: 8K is ROM, the bank (empty) at 40K
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.ram_high ? "RAM at 16-48K" : "RAM at 8-40K");
    zxpand_settings.ram_high = c.ram_high;
    run_program("zxpand_map");
    expect_rows(c.ram_high ? "map_16_48" : "map_8_40", {c.shown});
  }
}

TEST_F(Zxpand, EachEntryPointOfTheOverlayRomIsServed) {
  run_program("zxpand_entries");
  expect_rows("entries", {"40 40 40", "40 40 40 40", "40 40 40 3F 90 08", "FF"});
  const bytes_t eight = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  EXPECT_EQ(memory(0x8000, 8), eight) << "loaded by 0x1FF8";
  EXPECT_EQ(memory(0x9000, 8), eight) << "streamed by 0x1FF4";
  EXPECT_EQ(read_bytes(card_ / "ren.bin"), eight);
  EXPECT_FALSE(fs::exists(card_ / "ent.bin"));
  EXPECT_FALSE(fs::exists(card_ / "sav.bin"));
}

TEST_F(Zxpand, BasicLoadsAndSavesBytesOnTheCard) {
  const bytes_t eight = {1, 2, 3, 4, 5, 6, 7, 8};
  write_bytes(card_ / "BYTES.BIN", eight);
  headless_run_frames(BOOT_FRAMES);
  type_command(SDLK_j, "BYTES.BIN;32768", "basic_load_bytes");  // LOAD
  EXPECT_EQ(screen("basic_load_bytes")[23].substr(0, 3), "0/0");
  EXPECT_EQ(memory(0x8000, 8), eight);
  type_command(SDLK_s, "COPY.BIN;32768,8", "basic_save_bytes");  // SAVE
  EXPECT_EQ(screen("basic_save_bytes")[23].substr(0, 3), "0/0");
  EXPECT_EQ(read_bytes(card_ / "copy.bin"), eight);
}

TEST_F(Zxpand, BasicLoadsAProgramFromTheCardInAnyLetterCaseAndSavesOne) {
  const std::string hello = std::string(VEMIX_SOURCE_DIR) + "/../shared/programs/zx81/hello.p";
  ASSERT_TRUE(fs::exists(hello));
  fs::copy_file(hello, card_ / "PROG.P");
  headless_run_frames(BOOT_FRAMES);
  type_command(SDLK_j, "PROG", "basic_load_program");  // LOAD "PROG": prog.p, on the card as PROG.P
  // It runs on from the line after the SAVE that made it, as from a tape.
  const std::vector<std::string> rows = screen("basic_load_program");
  EXPECT_EQ(rows[0], "A=123");
  EXPECT_EQ(rows[1], "HELLO");
  EXPECT_EQ(rows[23], "9/20");
  EXPECT_EQ(std::string(load_file_dialog.last_loaded), (card_ / "prog.p").string()) << "the program last loaded";

  type_command(SDLK_s, "COPY", "basic_save_program");  // SAVE "COPY"
  screen("basic_save_program");
  EXPECT_EQ(std::string(load_file_dialog.last_loaded), (card_ / "copy.p").string()) << "the program last saved";
  // The lines of the program are those loaded; the system variables before
  // them are as the machine had them when it saved.
  const bytes_t original = read_bytes(card_ / "PROG.P"), copy = read_bytes(card_ / "copy.p");
  const std::size_t lines = 0x407D - 0x4009, d_file = static_cast<std::size_t>(original[3] | original[4] << 8) - 0x4009;
  ASSERT_GT(copy.size(), d_file);
  EXPECT_EQ(bytes_t(copy.begin() + lines, copy.begin() + d_file), bytes_t(original.begin() + lines, original.begin() + d_file));
}

// A tape named in LOAD goes to the tape loader, not into memory as a
// program's bytes: here one that holds no program loads nothing.
TEST_F(Zxpand, ATapeNamedInBasicGoesToTheTapeLoader) {
  write_bytes(card_ / "noise.tzx", bytes_t(4000, 0x5A));
  std::snprintf(load_file_dialog.dir, sizeof load_file_dialog.dir, "%s", card_.c_str());
  headless_run_frames(BOOT_FRAMES);
  type_command(SDLK_j, "NOISE.TZX", "basic_load_tape");
  screen("basic_load_tape");
  EXPECT_NE(memory(0x4009, 16), bytes_t(16, 0x5A)) << "the tape's bytes were loaded as a program";
  EXPECT_EQ(load_file_dialog.last_loaded[0], '\0');
}

TEST_F(Zxpand, MenuIsLoadedFromTheCardAtPowerOnWhenTheAutoloadIsSet) {
  fs::copy_file(program_path("zxpand_identify"), card_ / "MENU.P");
  for (int autoload : {1, 0}) {
    SCOPED_TRACE(autoload ? "autoload" : "no autoload");
    zxpand_settings.menu_autoload = autoload;
    headless_run_frames(BOOT_FRAMES + RUN_FRAMES);
    const std::vector<std::string> rows = screen(autoload ? "menu_autoload" : "menu_no_autoload");
    if (autoload) {
      EXPECT_EQ(rows[0], "0F F0 05");
    } else {
      EXPECT_EQ(rows[0], "");
      EXPECT_EQ(rows[23].substr(0, 1), "k") << "the K cursor";
    }
  }
}

TEST_F(Zxpand, TheRamtopSettingIsWhereTheRomsMemoryTestStops) {
  struct {
    int ram_high, ramtop_kib, ramtop;
  } cases[] = {{0, 32, 0x8000}, {0, 20, 0x5000}, {1, 48, 0xC000}, {0, 48, 0xA000}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.ramtop_kib) + " KiB, RAM at " + (c.ram_high ? "16-48K" : "8-40K"));
    zxpand_settings.ram_high = c.ram_high;
    zxpand_settings.ramtop_kib = c.ramtop_kib;
    headless_run_frames(BOOT_FRAMES);
    EXPECT_EQ(mem_peek(0x4004) | mem_peek(0x4005) << 8, c.ramtop);
    EXPECT_EQ(screen("ramtop_" + std::to_string(c.ramtop_kib))[23].substr(0, 1), "k");
  }
}

TEST_F(Zxpand, NamesLeadingOutOfTheCardOrTooLongAreRefused) {
  write_text(card_ / "ok.txt", "ok");
  const auto card_before = tree(card_);
  run_program("zxpand_refuse");
  expect_rows("refuse", {"46 46 46 46 46 44 45", "45 46 46 46 46"});
  EXPECT_EQ(tree(card_), card_before);
}

// The overlay's entry points are seen by opcode fetches only: the
// character set's last glyphs there stay the ROM's for the picture and
// for programs that read them.
TEST_F(Zxpand, TheEntryPointsLeaveTheCharacterSetAsTheRomHasIt) {
  headless_run_frames(1);
  for (int address = 0x1FF4; address < 0x2000; address++) {
    EXPECT_EQ(mem_peek(address), zx81rom.data[address]) << std::hex << address;
    EXPECT_EQ(memptr_fetch[address >> 10][address & 0x3FF], address % 2 ? 0xFE : 0xED) << std::hex << address;
  }
}

// The port driven as a program drives it: the function's high byte, then
// the result read back.
int port_command(int function, int value) {
  out(function, 0x07, value);
  return in(function, 0x07);
}

// A name put into the buffer in the ZX81's codes (letters, digits, ".").
void port_put_name(const std::string &name) {
  out(0x00, 0x07, 0);
  for (std::size_t k = 0; k < name.size(); k++) {
    const char ch = name[k];
    int code = ch == '.' ? 27 : ch >= '0' && ch <= '9' ? 28 + (ch - '0') : 38 + (ch - 'A');
    out(0x40, 0x07, code | (k + 1 == name.size() ? 0x80 : 0));
  }
}

void port_put_bytes(const bytes_t &bytes) {
  out(0x00, 0x07, 0);
  for (unsigned char byte : bytes) out(0x40, 0x07, byte);
}

bytes_t port_get_bytes(int count) {
  out(0x00, 0x07, 0);
  bytes_t got;
  for (int k = 0; k < count; k++) got.push_back(static_cast<unsigned char>(in(0x00, 0x07)));
  return got;
}

constexpr int PORT_FILE = 0x80, PORT_READ = 0xA0, PORT_WRITE = 0xC0, PORT_COMMAND = 0xE0;

TEST_F(Zxpand, ASaveStateKeepsTheBufferTheOpenFileAndTheRamMap) {
  bytes_t data(300);
  for (std::size_t k = 0; k < data.size(); k++) data[k] = static_cast<unsigned char>(k * 5 + 1);
  write_bytes(card_ / "data.bin", data);
  headless_run_frames(1);
  port_put_name("DATA.BIN");
  ASSERT_EQ(port_command(PORT_FILE, 0), 0x40);
  ASSERT_EQ(port_command(PORT_READ, 10), 0x40);
  ASSERT_EQ(port_command(PORT_COMMAND, 0xB3), 0x40);  // RAM at 16-48K
  bytes_t state(SAVE_STATE_FILE_SIZE);
  save_state_encode(state.data());

  // The machine goes on: the file is closed, the map and the buffer change.
  EXPECT_EQ(port_command(PORT_FILE, 0x80), 0x40);
  EXPECT_EQ(port_command(PORT_COMMAND, 0xB2), 0x40);
  port_put_bytes(bytes_t(10, 0xEE));

  save_state_decode(state.data());
  EXPECT_EQ(memattr[0x2000 >> 10], 0) << "RAM at 16-48K again";
  EXPECT_EQ(memattr[0xA000 >> 10], 1);
  EXPECT_EQ(port_get_bytes(10), bytes_t(data.begin(), data.begin() + 10)) << "the buffer";
  EXPECT_EQ(port_command(PORT_READ, 5), 0x40) << "the file is open again";
  EXPECT_EQ(port_get_bytes(5), bytes_t(data.begin() + 10, data.begin() + 15)) << "at its position";
}

// Rewind and run-ahead take the machine back while a program writes: the
// file then loses what was written since, and the program writes it again.
TEST_F(Zxpand, AStateTakenDuringAWriteCutsTheFileBackWhenRestored) {
  headless_run_frames(1);
  port_put_name("OUT.BIN");
  ASSERT_EQ(port_command(PORT_FILE, 1), 0x40);
  port_put_bytes(bytes_t(10, 'a'));
  ASSERT_EQ(port_command(PORT_WRITE, 10), 0x40);
  bytes_t state(SAVE_STATE_FILE_SIZE);
  save_state_encode(state.data());
  port_put_bytes(bytes_t(10, 'x'));
  ASSERT_EQ(port_command(PORT_WRITE, 10), 0x40);
  save_state_decode(state.data());
  port_put_bytes(bytes_t(5, 'b'));
  ASSERT_EQ(port_command(PORT_WRITE, 5), 0x40);
  ASSERT_EQ(port_command(PORT_FILE, 0x80), 0x40);
  EXPECT_EQ(read_bytes(card_ / "out.bin"), (bytes_t{'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'b', 'b', 'b', 'b', 'b'}));
}

// A state whose file was being written, loaded when that write is over (the
// machine was built again since), does not write it again: the old file
// stays, and the program's next write finds no file open.
TEST_F(Zxpand, AStateOfAnEarlierWriteLeavesTheOldFile) {
  write_text(card_ / "out.bin", "old");
  headless_run_frames(1);
  port_put_name("OUT.BIN");
  ASSERT_EQ(port_command(PORT_FILE, 1), 0x40);
  port_put_bytes(bytes_t(10, 'a'));
  ASSERT_EQ(port_command(PORT_WRITE, 10), 0x40);
  bytes_t state(SAVE_STATE_FILE_SIZE);
  save_state_encode(state.data());
  headless_run_frames(1);
  save_state_decode(state.data());
  port_put_bytes(bytes_t(5, 'b'));
  EXPECT_EQ(port_command(PORT_WRITE, 5), 0x49);
  EXPECT_EQ(read_bytes(card_ / "out.bin"), (bytes_t{'o', 'l', 'd'}));
  EXPECT_EQ(std::distance(fs::directory_iterator(card_), fs::directory_iterator()), 3) << "out.bin and the links";
}

TEST_F(Zxpand, WithTheInterfaceOffItsPortsAndMemoryAreTheMachinesOwn) {
  zxpand_settings.fitted = 0;
  machine_settings.ramsize = 16;
  headless_run_frames(1);
  EXPECT_EQ(in(0xE0, 0x07), 0xFF);
  EXPECT_EQ(in(0x00, 0x17), 0xFF);
  out(0xE0, 0x07, 0x55);
  EXPECT_EQ(in(0xE0, 0x07), 0xFF);
  EXPECT_EQ(memattr[0x2000 >> 10], 0) << "no RAM at 8K";
  EXPECT_EQ(memptr_fetch[0x1FF4 >> 10][0x1FF4 & 0x3FF], zx81rom.data[0x1FF4]);
  EXPECT_FALSE(zxpand_on());
}

}  // namespace
