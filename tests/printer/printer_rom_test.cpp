// The real ZX81 ROM drives the printer: LPRINT, LLIST and COPY typed on
// the emulated keyboard print rows that, read with the ROM's own character
// set, say what was printed or shown.
#include <fstream>

#include "base/roms.h"
#include "engine/headless.h"
#include "engine/sdl_start_up.h"
#include "base/front_end.h"
#include "input/typing.h"
#include "machine/common.h"
#include "machine/screen.h"
#include "tests/printer/printer_fixture.h"
#include "tests/support/listing.h"
#include "tests/support/roms.h"

namespace {

using vemix_test::printout_t;
using vemix_test::read_printout;

const std::string PROGRAMS = std::string(VEMIX_SOURCE_DIR) + "/../shared/programs/zx81/";

// The ZX81's character patterns: 64 characters of 8 bytes.
constexpr int CHARSET = 0x1E00;
constexpr int CHARACTER_CODES = 64;
constexpr int INVERSE = 0x80;
constexpr int ROWS_PER_CHARACTER = 8;
constexpr int UNKNOWN_CODE = -1;

// Frames the ROM needs to start up with 16 KiB before it reads the keyboard.
constexpr int KEY_START = 200;
// Frames after a command's last key for the ROM to carry it out (a COPY
// takes some 300, listing TEST1 on the screen some 200).
constexpr int COMMAND_FRAMES = 900;

class RomPrinter : public vemix_test::PrinterFixture {
 protected:
  void SetUp() override {
    PrinterFixture::SetUp();
    saved_rom_ = zx81rom;
    VEMIX_INSTALL_ZX81_ROM();
    machine_settings.ramsize = 16;
  }
  void TearDown() override {
    headless_disable();
    std::memset(keyboard_buffer, 0, sizeof keyboard_buffer);
    zx81rom = saved_rom_;
    com_line.filename[0] = '\0';
    PrinterFixture::TearDown();
  }

  // Boots a fresh ZX81 (with the program file, when given) and types each
  // command in turn, giving the ROM time to finish it; then the run's
  // printing is closed.
  printout_t run_and_print(const std::vector<std::string> &commands, const std::string &program = "") {
    if (!program.empty()) {
      EXPECT_EQ(com_line_set_filename(program.c_str()), 0);
      com_line_queue_load();
    }
    headless_run_frames(KEY_START);
    for (const std::string &keys : commands) {
      typing_t typing;
      std::string bad;
      EXPECT_EQ(typing_parse(keys, &typing, &bad), 0) << bad;
      headless_continue_frames(static_cast<int>(typing_end_frame(typing)) + COMMAND_FRAMES, typing_per_frame, &typing);
    }
    zxpclose();
    keep_for_viewing(printout_path(1));
    return read_printout(printout_path(1));
  }

  // A copy of the printout in the build tree's test output, named after the
  // test, for a person to look at.
  static void keep_for_viewing(const std::string &path) {
    if (!std::filesystem::exists(path)) return;
    const std::string out_dir = std::string(VEMIX_BINARY_DIR) + "/test-output/printer";
    std::filesystem::create_directories(out_dir);
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::copy_file(path, out_dir + "/" + name + ".pbm", std::filesystem::copy_options::overwrite_existing);
  }

  // The character whose pattern (or inverse pattern) the eight printed rows
  // from first_row show in the given column.
  static int printed_code(const printout_t &p, std::size_t first_row, int column) {
    for (int code = 0; code < CHARACTER_CODES; code++) {
      for (int inverse : {0, INVERSE}) {
        bool same = true;
        for (int y = 0; y < ROWS_PER_CHARACTER && same; y++) {
          const unsigned char pattern = zx81rom.data[CHARSET + code * 8 + y] ^ (inverse ? 0xFF : 0);
          for (int x = 0; x < 8 && same; x++)
            same = (p.rows[first_row + y][column * 8 + x] == '#') == ((pattern & (0x80 >> x)) != 0);
        }
        if (same) return code | inverse;
      }
    }
    return UNKNOWN_CODE;
  }

  // Every printed line of characters, as codes.
  static std::vector<std::vector<int>> printed_lines(const printout_t &p) {
    std::vector<std::vector<int>> lines;
    for (std::size_t row = 0; row + ROWS_PER_CHARACTER <= p.rows.size(); row += ROWS_PER_CHARACTER) {
      std::vector<int> line;
      for (int column = 0; column < SCREEN_COLUMNS; column++) line.push_back(printed_code(p, row, column));
      lines.push_back(line);
    }
    return lines;
  }

  static std::string line_text(const std::vector<int> &codes) {
    std::string text;
    for (int code : codes) text += code == UNKNOWN_CODE ? "?" : screen_cell_text(code, 0);
    return text;
  }

 private:
  zx81rom_t saved_rom_;
};

TEST_F(RomPrinter, LprintPrintsEightRowsThatShowTheText) {
  // LPRINT is SHIFT+S in K mode; the quote is SHIFT+P.
  const printout_t p = run_and_print({"SHIFT+S SHIFT+P H E L L O SHIFT+P NEWLINE"});
  ASSERT_TRUE(p.well_formed);
  ASSERT_EQ(p.rows.size(), 8u);
  EXPECT_EQ(p.header_height, 8);
  EXPECT_EQ(line_text(printed_lines(p)[0]), "HELLO" + std::string(27, ' '));
}

TEST_F(RomPrinter, CopyPrintsTheScreenDotForDot) {
  // TEST1 listed fills the screen; COPY (Z in K mode) prints its 22 rows.
  const printout_t p = run_and_print({"K NEWLINE", "Z NEWLINE"}, PROGRAMS + "TEST1.p");
  screen_grid_t grid;
  screen_read(scrnbmp, &grid);
  ASSERT_EQ(grid.located, 1);
  constexpr int COPIED_ROWS = 22;
  int characters = 0;
  for (int row = 0; row < COPIED_ROWS; row++)
    for (int column = 0; column < SCREEN_COLUMNS; column++) characters += grid.codes[row][column] != 0;
  ASSERT_GT(characters, 300) << "the screen to copy is nearly empty";

  ASSERT_TRUE(p.well_formed);
  ASSERT_EQ(p.rows.size(), static_cast<std::size_t>(COPIED_ROWS * ROWS_PER_CHARACTER));
  EXPECT_EQ(p.header_height, COPIED_ROWS * ROWS_PER_CHARACTER);
  for (int row = 0; row < COPIED_ROWS * ROWS_PER_CHARACTER; row++) {
    std::string want;
    for (int column = 0; column < SCREEN_COLUMNS; column++) {
      const int code = grid.codes[row / 8][column];
      unsigned char pattern = zx81rom.data[CHARSET + (code & 0x3F) * 8 + row % 8];
      if (code & INVERSE) pattern = static_cast<unsigned char>(~pattern);
      for (int x = 0; x < 8; x++) want += (pattern & (0x80 >> x)) ? '#' : '.';
    }
    ASSERT_EQ(p.rows[row], want) << "dot row " << row << ", screen row: " << screen_row_text(grid, row / 8, 0);
  }
}

TEST_F(RomPrinter, LlistPrintsTheReferenceListing) {
  // LLIST is SHIFT+G in K mode.
  const printout_t p = run_and_print({"SHIFT+G NEWLINE"}, PROGRAMS + "TEST1.p");
  ASSERT_TRUE(p.well_formed);
  const std::vector<std::vector<int>> printed = printed_lines(p);
  std::size_t at = 0;
  for (const std::string &line : vemix_test::read_lines(PROGRAMS + "TEST1.listing.txt")) {
    std::vector<int> want = vemix_test::listing_codes(line);
    want.resize((want.size() + SCREEN_COLUMNS - 1) / SCREEN_COLUMNS * SCREEN_COLUMNS, 0);
    for (std::size_t from = 0; from < want.size(); from += SCREEN_COLUMNS, at++) {
      ASSERT_LT(at, printed.size()) << "the printout ends before: " << line;
      const std::vector<int> part(want.begin() + from, want.begin() + from + SCREEN_COLUMNS);
      ASSERT_EQ(line_text(printed[at]), line_text(part)) << "printed line " << at << " for: " << line;
      ASSERT_EQ(printed[at], part) << "printed line " << at << " for: " << line;
    }
  }
  EXPECT_EQ(at, printed.size()) << "more printed than listed";
}

}  // namespace
