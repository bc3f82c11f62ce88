// Real programs loaded into the running machine: from the command line, and
// through LOAD "NAME" typed on the emulated keyboard; the screen shows what
// they show, and LIST shows their reference listings.
#include "tests/files/loadsave_fixture.h"
#include "machine/common.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "base/roms.h"
#include "engine/headless.h"
#include "base/front_end.h"
#include "machine/screen.h"
#include "tests/support/listing.h"
#include "tests/support/roms.h"
#include "files/file_list.h"
#include "files/program_files.h"
#include "files/program_names.h"
#include "tests/files/tape_fixture.h"

namespace {

using vemix_test::listing_codes;
using vemix_test::read_file;
using vemix_test::read_lines;
using vemix_test::write_file;

const std::string PROGRAMS = std::string(VEMIX_SOURCE_DIR) + "/../shared/programs/zx81/";
const std::string ZX80_PROGRAM_DIR = std::string(VEMIX_SOURCE_DIR) + "/../shared/programs/zx80/";

// Frames the ROM needs to start up with 16 KiB before it reads the keyboard.
constexpr int BOOT_FRAMES = 200;
// Frames a program gets to draw its first screen.
constexpr int RUN_FRAMES = 300;
// A key is held and released long enough for the ROM's debounce, and not
// so long that it repeats.
constexpr int HOLD_FRAMES = 5;
constexpr int GAP_FRAMES = 5;

using chord = std::vector<int>;

// Presses one chord after another from a given frame on.
struct typist {
  std::vector<chord> chords;
  int start = BOOT_FRAMES;
  int frame = 0;

  static void per_frame(void *ctx) {
    typist &t = *static_cast<typist *>(ctx);
    int at = t.frame++ - t.start;
    if (at < 0) return;
    std::size_t index = static_cast<std::size_t>(at / (HOLD_FRAMES + GAP_FRAMES));
    if (index >= t.chords.size()) return;
    int phase = at % (HOLD_FRAMES + GAP_FRAMES);
    if (phase == 0 || phase == HOLD_FRAMES)
      for (int key : t.chords[index]) keyboard_buffer[key] = phase == 0;
  }
  int frames_needed() const {
    return start + static_cast<int>(chords.size()) * (HOLD_FRAMES + GAP_FRAMES);
  }
};

// The chords that type LOAD "NAME" NEWLINE on the ZX81 (LOAD is J in K mode).
std::vector<chord> load_command(const std::string &name) {
  std::vector<chord> chords = {{SDLK_j}, {SDLK_LSHIFT, SDLK_p}};
  for (char ch : name) chords.push_back({ch >= '0' && ch <= '9' ? SDLK_0 + (ch - '0') : SDLK_a + (ch - 'A')});
  chords.push_back({SDLK_LSHIFT, SDLK_p});
  chords.push_back({SDLK_RETURN});
  return chords;
}

class RunningProgram : public vemix_test::LoadSaveFixture {
 protected:
  // The scratch directory and the saved records come first, so TearDown
  // has the same to undo whether the test ran, was skipped or failed.
  void SetUp() override {
    LoadSaveFixture::SetUp();
    saved_rom_ = zx81rom;
    VEMIX_INSTALL_ZX81_ROM();
    emulator.state = 1;
    emulator.paused = 0;
    emulator.autoload = 0;
    std::memset(keyboard_buffer, 0, sizeof keyboard_buffer);
    headless_enable();
  }
  void TearDown() override {
    headless_disable();
    std::memset(keyboard_buffer, 0, sizeof keyboard_buffer);
    zx81rom = saved_rom_;
    LoadSaveFixture::TearDown();
  }

  // Runs a fresh machine with the file given as on the command line.
  void run_from_command_line(const std::string &path, int frames, typist *keys = nullptr) {
    std::snprintf(com_line.filename, sizeof com_line.filename, "%s", path.c_str());
    load_file_dialog.method = LOAD_VIA_COMMAND_LINE;
    emulator.autoload = 1;
    headless_run_frames(frames, keys ? typist::per_frame : nullptr, keys);
  }

  // Runs a fresh machine and types LOAD "name" at it.
  void run_typed_load(const std::string &name) {
    typist keys;
    keys.chords = load_command(name);
    headless_run_frames(keys.frames_needed() + RUN_FRAMES, typist::per_frame, &keys);
  }

  screen_grid_t screen() {
    screen_grid_t grid;
    screen_read(scrnbmp, &grid);
    return grid;
  }

  std::vector<std::string> screen_rows() {
    screen_grid_t grid = screen();
    std::vector<std::string> rows;
    for (int row = 0; row < SCREEN_ROWS; row++) rows.push_back(screen_row_text(grid, row, zx80));
    return rows;
  }

 private:
  zx81rom_t saved_rom_;
};

// What each program shows once it runs: text expected at the start of rows.
struct ProgramScreen {
  const char *file;
  std::map<int, std::string> rows;
};

const ProgramScreen PROGRAM_SCREENS[] = {
    {"1K_Tetris.p", {{0, "0000 0000"}, {1, "▒       ▒"}, {23, "▄▄▄▄▄▄▄▄▄"}}},
    {"TEST1.p", {{23, "0/0"}}},  // loads without running
    {"TEST2.p", {{23, "0/0"}}},
    {"clock.p", {{11, "TIME=    00:0"}}},
    {"hello.p", {{0, "A=123"}, {1, "HELLO"}, {23, "9/20"}}},
    {"hires_test.p", {{7, "HIGH-RES TEST"}, {10, "PRESS ANY KEY TO START"}}},
    {"minimal.p", {{0, "DEMO DR.BEEP"}}},
    {"snake16K.p", {{3, "x          ZX81 SNAKE          x"}, {16, "x       BY A PILKINGTON        x"}}},
    {"tetris16K.p", {{0, "SCORE"}, {23, "▙▄▄▄▄▄▄▄▟"}}},
};

std::string trimmed(const std::string &text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Compares the rows without their leading and trailing spaces: on a screen
// with wide empty margins the reader cannot tell which blank cell is the
// first column.
void expect_screen(const std::vector<std::string> &rows, const ProgramScreen &want) {
  std::string shown;
  for (const std::string &row : rows) shown += row + "\n";
  for (const auto &[row, text] : want.rows)
    EXPECT_EQ(trimmed(rows[row]).substr(0, text.size()), text) << want.file << ", row " << row << " of:\n" << shown;
}

TEST_F(RunningProgram, EveryProgramRunsFromTheCommandLine) {
  for (const ProgramScreen &program : PROGRAM_SCREENS) {
    SCOPED_TRACE(program.file);
    run_from_command_line(PROGRAMS + program.file, RUN_FRAMES);
    EXPECT_EQ(std::string(load_file_dialog.last_loaded), PROGRAMS + program.file);
    expect_screen(screen_rows(), program);
  }
}

TEST_F(RunningProgram, SmallProgramsRunIn1KiB) {
  set_model(0, 1);
  for (const ProgramScreen &program : PROGRAM_SCREENS) {
    if (std::strcmp(program.file, "1K_Tetris.p") && std::strcmp(program.file, "minimal.p")) continue;
    SCOPED_TRACE(program.file);
    run_from_command_line(PROGRAMS + program.file, RUN_FRAMES);
    expect_screen(screen_rows(), program);
  }
}

TEST_F(RunningProgram, EveryProgramLoadsThroughTheLoadCommand) {
  // The name typed is PROG; the file is looked for as prog.p, then PROG.P.
  for (const char *host_name : {"prog.p", "PROG.P"}) {
    for (const ProgramScreen &program : PROGRAM_SCREENS) {
      SCOPED_TRACE(std::string(program.file) + " as " + host_name);
      std::filesystem::remove_all(dir_);
      std::filesystem::create_directory(dir_);
      write_file(in_dir(host_name), read_file(PROGRAMS + program.file));
      run_typed_load("PROG");
      EXPECT_EQ(std::string(load_file_dialog.last_loaded), in_dir(host_name));
      expect_screen(screen_rows(), program);
    }
  }
}

TEST_F(RunningProgram, LoadOfAMissingFileLeavesTheMachineWaiting) {
  run_typed_load("NONE");
  EXPECT_EQ(load_file_dialog.last_loaded[0], '\0');
  // The ROM goes on with an empty program and reports that it is ready.
  std::vector<std::string> rows = screen_rows();
  EXPECT_EQ(rows[23].substr(0, 3), "0/0");
}

// Types the chords into the machine left by the previous run, then lets it
// settle.
void type_more(const std::vector<chord> &chords, int settle_frames = RUN_FRAMES) {
  typist keys;
  keys.start = 0;
  keys.chords = chords;
  headless_continue_frames(keys.frames_needed() + settle_frames, typist::per_frame, &keys);
}

int word_at(const std::vector<unsigned char> &bytes, int first, int address) {
  std::size_t at = static_cast<std::size_t>(address - first);
  return at + 1 < bytes.size() ? bytes[at] | (bytes[at + 1] << 8) : -1;
}

// The file runs from first to its E_LINE (the word at eline_var), and its
// BASIC program, from program_start up to the word at end_var, is the one
// in memory. (The system variables and the display keep changing after
// the save.)
void expect_program_saved(const std::vector<unsigned char> &saved, int first, int program_start, int end_var,
                          int eline_var) {
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(static_cast<int>(saved.size()), word_at(saved, first, eline_var) - first);
  const int end = word_at(saved, first, end_var);
  ASSERT_GT(end, program_start);
  ASSERT_LE(end - first, static_cast<int>(saved.size()));
  EXPECT_TRUE(std::equal(saved.begin() + (program_start - first), saved.begin() + (end - first), mem + program_start));
}

std::vector<chord> quoted_name(int command_key, const std::string &name) {
  std::vector<chord> chords = load_command(name);
  chords.front() = {command_key};
  return chords;
}

TEST_F(RunningProgram, Zx81SaveThenLoadRunsTheSameProgram) {
  run_from_command_line(PROGRAMS + "hello.p", RUN_FRAMES);
  type_more(quoted_name(SDLK_s, "COPY"));  // SAVE is S in K mode
  std::vector<unsigned char> saved = read_file(in_dir("copy.p"));
  expect_program_saved(saved, 0x4009, 0x407D, 0x400C, 0x4014);
  EXPECT_EQ(std::string(load_file_dialog.last_loaded), in_dir("copy.p"));

  // A fresh machine loads it by name and runs it.
  run_typed_load("COPY");
  type_more({{SDLK_r}, {SDLK_RETURN}});  // RUN
  std::vector<std::string> rows = screen_rows();
  EXPECT_EQ(trimmed(rows[0]), "HELLO");
  EXPECT_EQ(trimmed(rows[23]), "9/20");  // STOP in line 20
}

class RunningZx80 : public RunningProgram {
 protected:
  void SetUp() override {
    saved_rom_ = zx80rom;
    RunningProgram::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    VEMIX_REQUIRE_ROM("zx80.rom");
    ASSERT_EQ(vemix_test::read_rom("zx80.rom", zx80rom.data, sizeof zx80rom.data),
              sizeof zx80rom.data);
    zx80rom.state = 1;
    set_model(1, 16);
  }
  void TearDown() override {
    zx80rom = saved_rom_;
    RunningProgram::TearDown();
  }

 private:
  zx80rom_t saved_rom_;
};

TEST_F(RunningZx80, SaveNumbersTheFileAndItLoadsFromTheCommandLine) {
  // 10 PRINT "HI", then SAVE (E) twice: the ZX80 names no file.
  const std::vector<chord> program = {{SDLK_1}, {SDLK_0}, {SDLK_o}, {SDLK_LSHIFT, SDLK_y}, {SDLK_h},
                                      {SDLK_i}, {SDLK_LSHIFT, SDLK_y}, {SDLK_RETURN}};
  typist keys;
  keys.start = 100;
  keys.chords = program;
  headless_run_frames(keys.frames_needed() + 50, typist::per_frame, &keys);
  type_more({{SDLK_e}, {SDLK_RETURN}}, 50);
  type_more({{SDLK_e}, {SDLK_RETURN}}, 50);
  std::vector<unsigned char> saved = read_file(in_dir("zx80prog0001.o"));
  expect_program_saved(saved, 0x4000, 0x4028, 0x4008, 0x400A);
  expect_program_saved(read_file(in_dir("zx80prog0002.o")), 0x4000, 0x4028, 0x4008, 0x400A);

  // A fresh ZX80 started with the file lists the program and runs it.
  run_from_command_line(in_dir("zx80prog0001.o"), 100);
  EXPECT_EQ(trimmed(screen_rows()[0]), "10>PRINT \"HI\"");
  type_more({{SDLK_r}, {SDLK_RETURN}}, 50);  // RUN
  std::vector<std::string> rows = screen_rows();
  EXPECT_EQ(trimmed(rows[0]), "HI");
  EXPECT_EQ(trimmed(rows[23]), "0/10");
}

// With 48 and 56 KiB 0xC000-0xFFFF is RAM of its own; the loaded program's
// display file at 0x4000 is still drawn, read here from the picture.
TEST_F(RunningZx80, BothModelsShowALoadedProgramWithTheLargeRamSizes) {
  const std::string ZX80_PROGRAMS = std::string(VEMIX_SOURCE_DIR) + "/../shared/programs/zx80/";
  const struct {
    int is_zx80;
    std::string path;
    ProgramScreen want;
  } cases[] = {
      {0, PROGRAMS + "hello.p", {"hello.p", {{0, "A=123"}, {1, "HELLO"}, {23, "9/20"}}}},
      {0, PROGRAMS + "snake16K.p", {"snake16K.p", {{3, "x          ZX81 SNAKE          x"}}}},
      {1, ZX80_PROGRAMS + "life.o", {"life.o", {{0, "1010 RANDOMISE USR(18996)"}, {2, "1020 GO TO 1010"}}}},
  };
  for (const auto &c : cases) {
    for (int ram : {48, 56}) {
      SCOPED_TRACE(c.want.file + std::string(" with ") + std::to_string(ram) + " KiB");
      set_model(c.is_zx80, ram);
      run_from_command_line(c.path, RUN_FRAMES);
      expect_screen(screen_rows(), c.want);
    }
  }
}

// ---------------------------------------------------------------------------
// Listings.

// Compares the program lines that LIST put on the screen with the reference
// listing. skip: line numbers whose text in the reference differs from the
// program file itself.
// Returns the number of lines compared.
int expect_listing(const screen_grid_t &grid, const std::string &listing_path, const std::set<int> &skip) {
  std::vector<std::string> reference = read_lines(listing_path);
  EXPECT_FALSE(reference.empty()) << listing_path;
  int row = 0;
  int compared = 0;
  for (const std::string &line : reference) {
    if (row >= SCREEN_ROWS - 2) break;
    int number = std::atoi(line.substr(0, 4).c_str());
    if (skip.count(number)) {
      // Step over the screen rows of this line: up to the next row that
      // starts with the following line number.
      row++;
      while (row < SCREEN_ROWS - 2 && !(grid.codes[row][4] == 0 && grid.codes[row][3] >= 28 && grid.codes[row][3] <= 37))
        row++;
      continue;
    }
    std::vector<int> want = listing_codes(line);
    int rows_needed = (static_cast<int>(want.size()) + SCREEN_COLUMNS - 1) / SCREEN_COLUMNS;
    if (row + rows_needed > SCREEN_ROWS - 2) break;  // below the listing's last full line
    want.resize(static_cast<std::size_t>(rows_needed * SCREEN_COLUMNS), 0);
    for (std::size_t n = 0; n < want.size(); n++) {
      int got = grid.codes[row + n / SCREEN_COLUMNS][n % SCREEN_COLUMNS];
      if (got != want[n]) {
        ADD_FAILURE() << "line " << number << ", column " << n << ": code " << got << " on screen, " << want[n]
                      << " in " << listing_path << "\n  screen: " << screen_row_text(grid, row + n / 32, 0)
                      << "\n  listed: " << line;
        break;
      }
    }
    row += rows_needed;
    compared++;
  }
  return compared;
}

TEST_F(RunningProgram, ListShowsTheReferenceListing) {
  struct Case {
    const char *program;
    std::set<int> skip;
    int lines_on_screen;  // compared lines that fill the screen
  };
  const Case cases[] = {
      {"TEST1", {}, 22},
      // The reference of TEST2 was made from another revision of the program:
      // lines 11, 20, 21, 50, 70 and 71 read differently in TEST2.p itself.
      // Line 1 writes raw codes as escapes ("\{96}") that these listings use
      // nowhere else.
      {"TEST2", {1, 11, 20, 21, 50, 70, 71}, 9},
  };
  for (const Case &tc : cases) {
    SCOPED_TRACE(tc.program);
    typist keys;
    keys.start = 100;
    keys.chords = {{SDLK_k}, {SDLK_RETURN}};  // LIST
    run_from_command_line(PROGRAMS + tc.program + ".p", keys.frames_needed() + 800, &keys);
    screen_grid_t grid = screen();
    ASSERT_EQ(grid.located, 1);
    EXPECT_EQ(screen_row_text(grid, 23, 0).substr(0, 3), "5/0");  // the screen is full
    EXPECT_EQ(expect_listing(grid, PROGRAMS + tc.program + ".listing.txt", tc.skip), tc.lines_on_screen);
  }
}

}  // namespace

// The edges of the speaker level, which is also the tape output (VSYNC),
// at the machine's clock.
std::vector<vemix_test::mic_edge> mic_edges;
void record_mic(int on) { mic_edges.push_back({static_cast<std::uint64_t>(frames) * tsmax + tstates, on}); }

TEST_F(RunningZx80, ARecordingOfItsOwnSaveLoadsAndTellsItsModel) {
  const std::vector<unsigned char> file = read_file(ZX80_PROGRAM_DIR + "zeller.o");
  const int e_line = word_at(file, 0x4000, 0x400A);
  ASSERT_GT(e_line, 0x4028);
  ASSERT_LE(static_cast<std::size_t>(e_line - 0x4000), file.size());
  run_from_command_line(ZX80_PROGRAM_DIR + "zeller.o", 100);
  const std::vector<std::string> listing = screen_rows();
  ASSERT_NE(trimmed(listing[0]), "");

  // The ROM's own SAVE (E), its patch undone, into the tape output.
  std::memcpy(mem, zx80rom.data, sizeof zx80rom.data);
  mic_edges.clear();
  const auto beeper = machine_host.beeper;
  machine_host.beeper = record_mic;
  type_more({{SDLK_e}, {SDLK_RETURN}}, 3500);
  machine_host.beeper = beeper;
  ASSERT_GT(mic_edges.size(), 1000u);

  const vemix_test::degradation worn{"level down, offset, noisy, 22.05 kHz, 8% slow", -20, 0.05, false, -20,
                                     22050, 0.92};
  // A sound card's coupling (5 ms), and a tape head's, which passes little
  // more than the edges (0.2 ms).
  const vemix_test::recording saved = vemix_test::recording_of_edges(mic_edges, 0.005, 1);
  const struct {
    const char *name;
    vemix_test::recording tape;
  } cases[] = {
      {"as saved", saved},
      {"played from a tape", vemix_test::recording_of_edges(mic_edges, 0.0002, 1)},
      {"played from a tape, inverted", vemix_test::recording_of_edges(mic_edges, 0.0002, -1)},
      // The tests' own ZX80 recordings, made at the timing measured here.
      {"made by the tests",
       vemix_test::recording_of_edges(
           vemix_test::zx80_save_edges(std::vector<unsigned char>(file.begin(), file.begin() + (e_line - 0x4000))),
           0.005, 1)},
      {"worn", vemix_test::degrade(saved, worn)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string wav = in_dir("zeller.wav");
    write_file(wav, vemix_test::wav_of(c.tape));
    // The model follows the file, for the command line, vemix-run and the
    // selector alike.
    EXPECT_EQ(program_file_model(wav.c_str()), 1);

    set_model(1, 16);
    run_from_command_line(wav, 100);
    // The bytes arrived: the program and its variables as saved, and the
    // listing it shows.
    EXPECT_EQ(std::vector<unsigned char>(mem + 0x4028, mem + e_line),
              std::vector<unsigned char>(file.begin() + 0x28, file.begin() + (e_line - 0x4000)));
    EXPECT_EQ(screen_rows(), listing);
    EXPECT_EQ(std::string(load_file_dialog.last_loaded), wav);
  }

  // The ZX81 refuses it, saying why; cut short, neither machine's program
  // is on it, and the message tells what each reading met.
  const std::string wav = in_dir("zeller.wav");
  write_file(wav, vemix_test::wav_of(saved));
  const struct {
    const char *name;
    int is_zx80;
    std::size_t samples;
    std::string words;
  } refusals[] = {
      {"ZX80 tape on a ZX81", 0, saved.samples.size(), "holds a ZX80 program, which the ZX81 cannot load"},
      {"cut in its bytes", 1, saved.rate * 6u,
       "holds neither a ZX81 nor a ZX80 program: as a ZX81 tape, the program from 5."},
  };
  for (const auto &c : refusals) {
    SCOPED_TRACE(c.name);
    vemix_test::recording cut = saved;
    cut.samples.resize(c.samples);
    write_file(wav, vemix_test::wav_of(cut));
    set_model(c.is_zx80, 16);
    testing::internal::CaptureStderr();
    run_from_command_line(wav, 10);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.words), std::string::npos) << err;
  }
}
