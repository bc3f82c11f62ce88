// The printer's mechanics driven through its port at chosen T-states, and
// the files it writes.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "base/notification.h"
#include "tests/printer/printer_fixture.h"

namespace {

using vemix_test::dots;
using vemix_test::printout_t;
using vemix_test::read_printout;

constexpr int NORMAL_DOT = 220;
constexpr int SLOW_DOT = 440;
constexpr int REVOLUTION = 384;
constexpr int MOTOR_ON = 0x00;
constexpr int MOTOR_ON_SLOW = ZXP_OUT_SLOW;

class Printer : public vemix_test::PrinterFixture {
 protected:
  // Moves the machine's clock to T-state t of the run (frames and tstates).
  void at(long long t) {
    frames = static_cast<int>(t / tsmax);
    tstates = static_cast<unsigned>(t % tsmax);
  }
  void out_at(long long t, int value) {
    at(t);
    printer_inout(1, value);
  }
  int in_at(long long t) {
    at(t);
    return printer_inout(0, 0);
  }
  // The T-state at which dot d of revolution r begins, for a motor started
  // at start with dot time dot_time.
  static long long dot_start(long long start, int dot_time, int r, int d) {
    return start + (static_cast<long long>(r) * REVOLUTION + 64 + d) * dot_time;
  }

  // One row as the ROM prints it: the motor started at start, the stylus
  // on from dot first to dot end - 1, the motor stopped beyond the paper.
  // Returns the moment after it.
  long long print_row(long long start, int first, int end, int speed_bits = MOTOR_ON) {
    const int dot_time = speed_bits & ZXP_OUT_SLOW ? SLOW_DOT : NORMAL_DOT;
    out_at(start, speed_bits);
    if (end > first) {
      out_at(dot_start(start, dot_time, 0, first), speed_bits | ZXP_OUT_STYLUS);
      out_at(dot_start(start, dot_time, 0, end), speed_bits);
    }
    out_at(dot_start(start, dot_time, 0, 300), ZXP_OUT_STOP);
    return dot_start(start, dot_time, 1, 0);
  }

  printout_t printout(int n = 1) { return read_printout(printout_path(n)); }
};

// A start that is neither at a frame's start nor at T-state 0.
constexpr long long START = 3LL * 65000 + 12345;

TEST_F(Printer, ADotLasts440TStatesSlowAnd220Normal) {
  struct Case {
    const char *name;
    int speed_bits;
    int dot_time;
  };
  const Case cases[] = {{"slow", MOTOR_ON_SLOW, SLOW_DOT}, {"normal", MOTOR_ON, NORMAL_DOT}};
  int file = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    file++;
    // The stylus goes off exactly when dot 250 begins, and once one T-state
    // earlier (still in dot 249): the dot boundaries fall where the dot
    // time puts them, 250 dots after the start.
    out_at(START, c.speed_bits);
    out_at(dot_start(START, c.dot_time, 0, 10), c.speed_bits | ZXP_OUT_STYLUS);
    out_at(dot_start(START, c.dot_time, 0, 250), c.speed_bits);
    out_at(dot_start(START, c.dot_time, 0, 300), ZXP_OUT_STOP);
    const long long next = dot_start(START, c.dot_time, 1, 0);
    out_at(next, c.speed_bits);
    out_at(dot_start(next, c.dot_time, 0, 10), c.speed_bits | ZXP_OUT_STYLUS);
    out_at(dot_start(next, c.dot_time, 0, 250) - 1, c.speed_bits);
    out_at(dot_start(next, c.dot_time, 0, 300), ZXP_OUT_STOP);
    zxpclose();
    const printout_t p = printout(file);
    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_EQ(p.rows[0], dots(10, 250));
    EXPECT_EQ(p.rows[1], dots(10, 249));
    zxprinter_init();  // the next case prints to a file of its own
  }
}

TEST_F(Printer, EveryRowIs32BytesAndTheHeaderCountsThemAtEachStop) {
  long long t = print_row(START, 0, 8);
  t = print_row(t, 100, 256);
  // The motor has stopped: the file on disk is complete and says 2 rows.
  printout_t p = printout();
  EXPECT_TRUE(p.well_formed);
  EXPECT_EQ(p.header_height, 2);
  EXPECT_EQ(std::filesystem::file_size(printout_path(1)), static_cast<std::uintmax_t>(ZXP_HEADER_SIZE + 2 * 32));

  print_row(t, 255, 256);
  zxpclose();
  p = printout();
  EXPECT_TRUE(p.well_formed);
  EXPECT_EQ(p.header_height, 3);
  EXPECT_EQ(std::filesystem::file_size(printout_path(1)), static_cast<std::uintmax_t>(ZXP_HEADER_SIZE + 3 * 32));
  EXPECT_EQ(p.rows, (std::vector<std::string>{dots(0, 8), dots(100, 256), dots(255, 256)}));
}

TEST_F(Printer, StoppingTheMotor) {
  struct Case {
    const char *name;
    int stylus_on, stylus_off;  // dots; off -1: the stylus stays on
    int stop_dot;
    std::vector<std::string> rows;  // empty: no file at all
  };
  const Case cases[] = {
      {"before the paper writes nothing", 0, 0, -10, {}},
      {"with the stylus off fills the row white", 50, 80, 100, {dots(50, 80)}},
      {"with the stylus on fills the row black", 50, -1, 100, {dots(50, 256)}},
      {"beyond the paper keeps the row", 50, 80, 300, {dots(50, 80)}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    out_at(START, MOTOR_ON);
    if (c.stylus_on < c.stylus_off || c.stylus_off < 0)
      out_at(dot_start(START, NORMAL_DOT, 0, c.stylus_on), ZXP_OUT_STYLUS);
    if (c.stylus_off > c.stylus_on) out_at(dot_start(START, NORMAL_DOT, 0, c.stylus_off), MOTOR_ON);
    out_at(dot_start(START, NORMAL_DOT, 0, c.stop_dot), ZXP_OUT_STOP);
    zxpclose();
    if (c.rows.empty()) {
      EXPECT_EQ(printouts(), 0);
    } else {
      const printout_t p = printout();
      EXPECT_EQ(p.header_height, 1);
      EXPECT_EQ(p.rows, c.rows);
    }
    std::filesystem::remove(printout_path(1));
    zxprinter_init();
  }
}

TEST_F(Printer, StatusReadsTheEncoderAndTheStartOfLine) {
  struct Case {
    const char *name;
    int start_value;  // -1: the motor is not started
    int dot;          // of the first revolution, counted from the start
    int status;
  };
  const Case cases[] = {
      {"motor stopped", -1, 0, 0x3E},
      {"belt at its first dot", MOTOR_ON, -64, 0x3E},
      {"just before the line signal", MOTOR_ON, -10, 0x3E},
      {"line signal begins", MOTOR_ON, -9, 0xBE},
      {"line signal ends", MOTOR_ON, -1, 0xBE},
      {"first dot moves the encoder", MOTOR_ON, 0, 0x3F},
      {"beyond the paper", MOTOR_ON, 319, 0x3F},
      {"next revolution", MOTOR_ON, REVOLUTION - 63, 0x3E},
      {"stylus on reads as line signal", ZXP_OUT_STYLUS, -30, 0xBE},
      {"slow belt one dot in", MOTOR_ON_SLOW, 0, 0x3F},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    zxp_reset();
    const int dot_time = c.start_value >= 0 && (c.start_value & ZXP_OUT_SLOW) ? SLOW_DOT : NORMAL_DOT;
    if (c.start_value >= 0) out_at(START, c.start_value);
    EXPECT_EQ(in_at(dot_start(START, dot_time, 0, c.dot)), c.status);
  }
}

TEST_F(Printer, AnOutputOnThePaperMovesTheEncoderOnlyPastIt) {
  out_at(START, MOTOR_ON);
  out_at(dot_start(START, NORMAL_DOT, 0, 40), MOTOR_ON);
  EXPECT_EQ(in_at(dot_start(START, NORMAL_DOT, 0, 40)), 0x3E);
  EXPECT_EQ(in_at(dot_start(START, NORMAL_DOT, 0, 41)), 0x3F);
}

TEST_F(Printer, AReadLongAfterASpeedChangeFollowsTheNewSpeed) {
  // Slow, then normal requested on the paper and never applied by a write:
  // 200 revolutions later a read finds the belt where the normal speed has
  // taken it, just before the paper.
  out_at(START, MOTOR_ON_SLOW);
  out_at(dot_start(START, SLOW_DOT, 0, 100), MOTOR_ON);
  const long long next = dot_start(START, SLOW_DOT, 1, -64);
  EXPECT_EQ(in_at(dot_start(next, NORMAL_DOT, 200, -5)), 0xBE);
  EXPECT_EQ(in_at(dot_start(next, NORMAL_DOT, 200, 5)), 0x3F);
}

TEST_F(Printer, ASpeedChangeOnThePaperWaitsForTheNextRevolution) {
  print_row(START, 0, 0);  // the file exists from here on
  const long long start = 40LL * 65000;
  out_at(start, MOTOR_ON);
  out_at(dot_start(start, NORMAL_DOT, 0, 100), MOTOR_ON_SLOW);
  // The rest of this revolution still runs at the normal speed.
  const long long next = dot_start(start, NORMAL_DOT, 1, -64);
  out_at(dot_start(next, SLOW_DOT, 0, 10), MOTOR_ON_SLOW | ZXP_OUT_STYLUS);
  out_at(dot_start(next, SLOW_DOT, 0, 20), MOTOR_ON_SLOW);
  out_at(dot_start(next, SLOW_DOT, 0, 300), ZXP_OUT_STOP);
  zxpclose();
  const printout_t p = printout();
  ASSERT_EQ(p.rows.size(), 3u);
  EXPECT_EQ(p.rows[1], dots());
  EXPECT_EQ(p.rows[2], dots(10, 20));
}

TEST_F(Printer, ASpeedChangeBeforeThePaperActsAtOnce) {
  print_row(START, 0, 0);
  const long long start = 40LL * 65000;
  out_at(start, MOTOR_ON);
  out_at(dot_start(start, NORMAL_DOT, 0, -40), MOTOR_ON_SLOW);
  // The belt's position is now counted in slow dots from the same start.
  out_at(dot_start(start, SLOW_DOT, 0, 10), MOTOR_ON_SLOW | ZXP_OUT_STYLUS);
  out_at(dot_start(start, SLOW_DOT, 0, 20), MOTOR_ON_SLOW);
  out_at(dot_start(start, SLOW_DOT, 0, 300), ZXP_OUT_STOP);
  zxpclose();
  const printout_t p = printout();
  ASSERT_EQ(p.rows.size(), 2u);
  EXPECT_EQ(p.rows[1], dots(10, 20));
}

TEST_F(Printer, ALongPrintoutKeepsEveryDotInPlace) {
  // Hundreds of revolutions with the motor running throughout, at the slow
  // speed whose revolution spans more than two frames: one dot per row,
  // moving along.
  print_row(START, 0, 0);
  constexpr int ROWS = 600;
  const long long start = 40LL * 65000;
  out_at(start, MOTOR_ON_SLOW);
  for (int r = 0; r < ROWS; r++) {
    const int d = (r * 7) % 256;
    out_at(dot_start(start, SLOW_DOT, r, d), MOTOR_ON_SLOW | ZXP_OUT_STYLUS);
    out_at(dot_start(start, SLOW_DOT, r, d + 1), MOTOR_ON_SLOW);
  }
  out_at(dot_start(start, SLOW_DOT, ROWS, -30), ZXP_OUT_STOP);
  zxpclose();
  const printout_t p = printout();
  ASSERT_EQ(p.rows.size(), static_cast<std::size_t>(ROWS + 1));
  EXPECT_EQ(p.header_height, ROWS + 1);
  for (int r = 0; r < ROWS; r++) {
    const int d = (r * 7) % 256;
    ASSERT_EQ(p.rows[r + 1], dots(d, d + 1)) << "row " << r;
  }
}

TEST_F(Printer, MoreThan400FramesBetweenOutputsCountAs400) {
  auto rows_after_gap = [this](int gap_frames) {
    print_row(START, 0, 0);
    const long long start = 40LL * 65000;
    out_at(start, MOTOR_ON);
    out_at(start + static_cast<long long>(gap_frames) * 65000, ZXP_OUT_STOP);
    zxpclose();
    const std::size_t rows = printout().rows.size();
    std::filesystem::remove(printout_path(1));
    zxprinter_init();
    return rows;
  };
  const std::size_t at_cap = rows_after_gap(400);
  // 400 frames are about 307 revolutions at the normal speed.
  EXPECT_GT(at_cap, 300u);
  EXPECT_EQ(rows_after_gap(1000), at_cap);
  EXPECT_LT(rows_after_gap(200), at_cap);
}

// A save state loaded while the motor runs may set the clock to any frame
// and T-state, before the revolution began as well as long after it: the
// time since counts as no time or as the longest gap.
TEST_F(Printer, AClockSetAnywhereByAStateCountsAsNoTimeOrTheLongestGap) {
  struct {
    const char *what;
    int frames;
    unsigned tstates;
    bool rows_written;
  } const cases[] = {
      {"far before", -2000000000, 0, false},
      {"a frame before", 39, 0, false},
      {"T-states past any frame", 40, 0xF0000000u, true},
      {"far after", 2000000000, 0xFFFFFFFFu, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    print_row(START, 0, 0);  // the file is open
    out_at(40LL * 65000, MOTOR_ON);
    frames = c.frames;
    tstates = c.tstates;
    printer_inout(0, 0);
    printer_inout(1, ZXP_OUT_STOP);
    zxpclose();
    const printout_t p = printout();
    // The first row, then at most the rows of the longest gap: 401 frames
    // are fewer than 310 revolutions at the normal speed.
    EXPECT_LE(p.rows.size(), 311u);
    EXPECT_EQ(p.rows.size() > 1, c.rows_written) << p.rows.size();
    std::filesystem::remove(printout_path(1));
    zxprinter_init();
  }
}

TEST_F(Printer, ARunThatPrintsNothingLeavesNoFileAndKeepsTheNumber) {
  out_at(4LL * 65000 - 20 * NORMAL_DOT, MOTOR_ON);
  at(3LL * 65000);
  zxpclose();  // stops the motor at the end of the frame, at dot -44
  EXPECT_EQ(printouts(), 0);
  zxprinter_init();
  print_row(START, 0, 8);
  zxpclose();
  EXPECT_TRUE(printout_exists(1));
}

TEST_F(Printer, CloseFinishesTheRowUnderTheStylus) {
  print_row(START, 0, 0);
  out_at(41LL * 65000 - 300 * NORMAL_DOT, MOTOR_ON | ZXP_OUT_STYLUS);
  at(40LL * 65000 + 5);
  zxpclose();  // at the end of frame 40, at dot 300 - 64 = 236
  EXPECT_EQ(tstates, 5u);  // the machine's clock is left as it was
  const printout_t p = printout();
  EXPECT_EQ(p.header_height, 2);
  EXPECT_EQ(p.rows.back(), dots(0, 256));
}

TEST_F(Printer, NumberingFollowsTheHighestPrintout) {
  std::FILE *old = std::fopen(printout_path(7).c_str(), "wb");
  ASSERT_NE(old, nullptr);
  std::fclose(old);
  zxprinter_init();
  print_row(START, 0, 8);
  zxpclose();
  EXPECT_TRUE(printout_exists(8));
  EXPECT_EQ(std::filesystem::file_size(printout_path(7)), 0u);
}

TEST_F(Printer, ANamePlantedDuringTheRunIsNeitherFollowedNorOverwritten) {
  // Between the choice of the name and the first row, a link appears there.
  const std::string victim = dir_ + "/victim";
  { std::ofstream(victim) << "keep"; }
  std::filesystem::create_symlink(victim, printout_path(1));
  print_row(START, 0, 8);
  zxpclose();
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "keep");
  EXPECT_EQ(printout(2).rows, std::vector<std::string>{dots(0, 8)});
}

TEST_F(Printer, AFileThatCannotBeCreatedIsReportedTenTimesAndRetried) {
  const std::string prtout = dir_ + "/" LOCAL_DATA_DIR "/" LOCAL_PRTOUT_DIR;
  std::filesystem::remove(prtout);
  testing::internal::CaptureStderr();
  long long t = START;
  for (int n = 0; n < 12; n++) t = print_row(t, 0, 8);
  const std::string err = testing::internal::GetCapturedStderr();
  std::string ten;
  for (int n = 0; n < 10; n++) ten += "oxlet: couldn't open printer file, printing disabled\n";
  EXPECT_EQ(err, ten);

  // The directory is back: the next row creates the file.
  ASSERT_TRUE(std::filesystem::create_directory(prtout));
  testing::internal::CaptureStderr();
  print_row(t, 0, 8);
  zxpclose();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(printout().rows, std::vector<std::string>{dots(0, 8)});
}

// A row that cannot be written (here past a file-size limit, as on a full
// disk) ends the file with the rows on disk, the header counting them, and
// a notice; the row is lost, and the next row, once there is room again
// (at once under a limit of each file's size), starts a new file. The
// limit applies to the whole process, so the printing runs in a child.
TEST_F(Printer, ARowThatCannotBeWrittenEndsTheFileAtTheRowsOnDisk) {
  constexpr int ROWS_THAT_FIT = 40;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    if (!std::freopen("/dev/null", "w", stderr)) std::_Exit(2);
    rlimit limit;
    limit.rlim_max = RLIM_INFINITY;
    // Half a row more: the row at the limit is written in part.
    limit.rlim_cur = ZXP_HEADER_SIZE + ROWS_THAT_FIT * ZXP_ROW_BYTES + ZXP_ROW_BYTES / 2;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(3);
    long long t = START;
    for (int n = 0; n < ROWS_THAT_FIT + 20; n++) t = print_row(t, 0, 8);
    if (std::strcmp(notification_current().title, "Printer") != 0) std::_Exit(4);
    limit.rlim_cur = RLIM_INFINITY;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(5);
    print_row(t, 8, 16);
    zxpclose();
    std::_Exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const printout_t first = printout(1);
  EXPECT_TRUE(first.well_formed);
  EXPECT_EQ(first.header_height, ROWS_THAT_FIT);
  EXPECT_EQ(first.rows.size(), static_cast<size_t>(ROWS_THAT_FIT));
  const printout_t next = printout(2);
  EXPECT_TRUE(next.well_formed);
  ASSERT_EQ(next.rows.size(), 20u) << "the rows after the lost one, and the last";
  EXPECT_EQ(next.rows.front(), dots(0, 8));
  EXPECT_EQ(next.rows.back(), dots(8, 16));
}

// After ZXP_ROWS_MAX rows the printout goes on in the next numbered file,
// without a row lost.
TEST_F(Printer, ALongPrintoutGoesOnInANewFileAfterTheLargestOne) {
  long long t = START;
  for (int n = 0; n < ZXP_ROWS_MAX + 2; n++) t = print_row(t, n % 200, n % 200 + 8);
  zxpclose();
  const printout_t first = printout(1), second = printout(2);
  EXPECT_EQ(first.header_height, ZXP_ROWS_MAX);
  EXPECT_EQ(first.rows.size(), static_cast<size_t>(ZXP_ROWS_MAX));
  EXPECT_EQ(second.rows, (std::vector<std::string>{dots(ZXP_ROWS_MAX % 200, ZXP_ROWS_MAX % 200 + 8),
                                                   dots((ZXP_ROWS_MAX + 1) % 200, (ZXP_ROWS_MAX + 1) % 200 + 8)}));
}

}  // namespace
