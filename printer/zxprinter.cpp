// The ZX Printer's mechanics. The stylus belt turns once per 384 dot times;
// the dots of a revolution are numbered -64 ... 319 and those from 0 to 255
// are on the paper. A dot lasts 440 T-states at the slow speed and 220 at
// the normal one. The printer keeps no clock of its own: at every port
// access it works out where the stylus is from the T-states and frames
// passed since the revolution began.
#include "printer/zxprinter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/dirs.h"
#include "base/notification.h"
#include "base/paths.h"
#include "machine/common.h"
#include "machine/z80.h"

namespace {

constexpr int SLOW_DOT_TSTATES = 440;  // speed 1; speed 2 takes half as long
constexpr int SPEED_STOPPED = 0;
constexpr int SPEED_SLOW = 1;
constexpr int SPEED_NORMAL = 2;
constexpr int FIRST_DOT = -64;
constexpr int LAST_DOT = 319;
constexpr int REVOLUTION_DOTS = LAST_DOT - FIRST_DOT + 1;
constexpr int BEFORE_PAPER = -1;
// The start-of-line signal is seen during the nine dots before the paper.
constexpr int LINE_START_FIRST_DOT = -9;
// Longer gaps between two accesses count as this many frames.
constexpr int FRAMES_MAX = 400;
constexpr unsigned char DOT_BLACK = 0x80;
constexpr int PRINTER_PORT = 0xFB;
constexpr int ZXP_NOTIFY_MS = 2500;

const char HEADER_FORMAT[] = "P4\n256 %10d\n";
const char HEIGHT_FORMAT[] = "%10d";
const char NAME_PREFIX[] = "prtout";
const char NAME_EXTENSION[] = ".pbm";

}  // namespace

static unsigned char zxpline[ZXP_DOTS];  // the row under construction
static int zxpstylus;    // ZXP_OUT_STYLUS or 0, from the last output
static int zxpspeed;     // SPEED_*
static int zxpnewspeed;  // speed taking effect at the end of the revolution, 0 for none
static int zxpcycles, zxpframes;  // where the current revolution began
static int zxppixel;     // dot reached by the last output, BEFORE_PAPER before the paper
static int zxpheight;    // rows in the open file
static std::FILE *zxpfile;
static char *zxpfilename;  // the run's file name, in zxprinter; null when none could be built
static char zxprinter[PATH_BUFFER_SIZE];
static int failcnt;  // failures to create the file since the program started

static int dot_tstates(int speed) { return SLOW_DOT_TSTATES / speed; }

// The stylus's dot, counted from the start of the current revolution (it
// runs past LAST_DOT when a revolution has ended since). A state loaded
// while the motor runs puts the clock anywhere, even before the revolution
// began: the time since is counted from 0 up to the longest gap.
static int stylus_dot(void) {
  long long elapsed_frames = static_cast<long long>(frames) - zxpframes;
  if (elapsed_frames > FRAMES_MAX) elapsed_frames = FRAMES_MAX;
  long long elapsed = static_cast<long long>(tstates) - zxpcycles + elapsed_frames * tsmax;
  const long long longest = static_cast<long long>(FRAMES_MAX + 1) * tsmax;
  if (elapsed < 0) elapsed = 0;
  if (elapsed > longest) elapsed = longest;
  return static_cast<int>(elapsed / dot_tstates(zxpspeed)) + FIRST_DOT;
}

// A dot past the end of the revolution measured at one speed, counted in
// the next revolution at another.
static int dot_at_speed(int dot, int from, int to) {
  return (dot - (LAST_DOT + 1)) * dot_tstates(from) / dot_tstates(to) + FIRST_DOT;
}

// Takes whole revolutions off dot until it is at most last.
static int unwind_revolutions(int dot, int last) {
  if (dot <= last) return dot;
  return dot - ((dot - last - 1) / REVOLUTION_DOTS + 1) * REVOLUTION_DOTS;
}

// Marks the dots first ... end - 1 of the row, as far as they are on the
// paper.
static void fill_row(int first, int end, int stylus) {
  if (first < 0) first = 0;
  if (end > ZXP_DOTS) end = ZXP_DOTS;
  for (int dot = first; dot < end; dot++) zxpline[dot] = stylus ? DOT_BLACK : 0;
}

static std::FILE *create_new_file(const char *path) {
  // O_EXCL: a file or link already there is never truncated or followed.
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return nullptr;
  std::FILE *fp = fdopen(fd, "wb");
  if (!fp) close(fd);
  return fp;
}

static int status_read(void) {
  if (zxpspeed == SPEED_STOPPED) return ZXP_IN_PRESENT;
  int dot = stylus_dot();
  int last_output = zxppixel;
  if (dot > LAST_DOT + 1) {
    last_output = BEFORE_PAPER;
    // A pending speed governs the revolutions after this one; a read only
    // looks at it, the next write applies it.
    if (zxpnewspeed) dot = dot_at_speed(dot, zxpspeed, zxpnewspeed);
    dot = unwind_revolutions(dot, LAST_DOT + 1);
  }
  int status = ZXP_IN_PRESENT;
  if ((dot >= LINE_START_FIRST_DOT && dot < 0) || zxpstylus) status |= ZXP_IN_LINE_START;
  if (dot > last_output) status |= ZXP_IN_ENCODER;
  return status;
}

// Writes the completed row. Returns 1 when no file was open: opening one
// (whether or not that succeeds) puts the mechanics at rest, and the motor
// waits for the next output to start it again.
static int row_done(void) {
  const int had_file = zxpfile != nullptr;
  zxpout();
  return !had_file && zxpspeed == SPEED_STOPPED;
}

static void status_write(int value) {
  const int stylus = value & ZXP_OUT_STYLUS;
  const int speed = (value & ZXP_OUT_SLOW) ? SPEED_SLOW : SPEED_NORMAL;
  const int stop = value & ZXP_OUT_STOP;
  if (zxpspeed == SPEED_STOPPED) {
    if (stop) return;
    zxppixel = BEFORE_PAPER;
    zxpspeed = speed;
    zxpcycles = static_cast<int>(tstates);
    zxpframes = frames;
    zxpstylus = stylus;
    return;
  }

  // The stylus drew with its old state from the last output up to here.
  int dot = stylus_dot();
  fill_row(zxppixel, dot, zxpstylus);
  int came_to_rest = 0;
  if (dot >= ZXP_DOTS && zxppixel < ZXP_DOTS) came_to_rest = row_done();

  // Every revolution ended since then starts a row of its own.
  while (!came_to_rest && dot > LAST_DOT) {
    zxpcycles += REVOLUTION_DOTS * dot_tstates(zxpspeed);
    while (zxpcycles >= tsmax) {
      zxpcycles -= tsmax;
      zxpframes++;
    }
    if (zxpnewspeed) {
      dot = dot_at_speed(dot, zxpspeed, zxpnewspeed);
      zxpspeed = zxpnewspeed;
      zxpnewspeed = 0;
    } else {
      dot -= REVOLUTION_DOTS;
    }
    if (dot > 0) {
      fill_row(0, dot, zxpstylus);
      if (dot >= ZXP_DOTS) came_to_rest = row_done();
    }
  }
  if (came_to_rest) {
    if (stop) zxpupdateheader();
    return;
  }
  if (dot < 0) dot = BEFORE_PAPER;

  if (stop) {
    if (dot >= 0 && dot < ZXP_DOTS) {
      fill_row(dot, ZXP_DOTS, zxpstylus);
      zxpout();
    }
    zxpstylus = 0;
    zxpspeed = SPEED_STOPPED;
    zxpupdateheader();
    return;
  }
  zxpstylus = stylus;
  if (dot == BEFORE_PAPER) {
    zxppixel = BEFORE_PAPER;
    zxpspeed = speed;
    return;
  }
  zxpnewspeed = speed == zxpspeed ? 0 : speed;
  zxppixel = dot;
}

int printer_inout(int is_out, int value) {
  if (!is_out) return status_read();
  status_write(value);
  return 0;
}

void zxp_reset(void) {
  zxppixel = BEFORE_PAPER;
  zxpnewspeed = 0;
  zxpspeed = SPEED_STOPPED;
  zxpstylus = 0;
  zxpcycles = 0;
  zxpframes = 0;
}

void zxp_init_defaults(void) {
  zxp_reset();
  zxpheight = 0;
  zxpfilename = nullptr;
  zxprinter[0] = '\0';
  failcnt = 0;
}

void zxprinter_init(void) {
  zxpfilename = nullptr;
  local_numbered_file_t file;
  if (local_numbered_file(LOCAL_PRTOUT_DIR, NAME_PREFIX, NAME_EXTENSION, &file)) return;
  static_assert(sizeof zxprinter == sizeof file.path, "the printer file's path holds any path");
  std::memcpy(zxprinter, file.path, sizeof zxprinter);
  zxpfilename = zxprinter;
}

// Creates the file with height 0, unbuffered, so that a write that fails
// (a full disk, a file-size limit) is seen at the row it loses. A file
// whose header cannot be written is removed again.
static void open_file(void) {
  zxpheight = 0;
  if (!zxpfilename) return;
  zxpfile = create_new_file(zxpfilename);
  if (!zxpfile && errno == EEXIST) {
    // Something took the name since the run began, or an earlier file of
    // the run ended: the next free number.
    zxprinter_init();
    if (zxpfilename) zxpfile = create_new_file(zxpfilename);
  }
  if (zxpfile) {
    std::setvbuf(zxpfile, nullptr, _IONBF, 0);
    if (std::fprintf(zxpfile, HEADER_FORMAT, 0) < 0) {
      std::fclose(zxpfile);
      zxpfile = nullptr;
      std::remove(zxpfilename);
    }
  }
  if (!zxpfile) {
    if (failcnt < ZXP_FAIL_MESSAGES) std::fprintf(stderr, "oxlet: couldn't open printer file, printing disabled\n");
    failcnt++;
  }
}

void zxpopen(void) {
  zxp_reset();
  open_file();
}

// Ends the file after a row could not be written: it keeps the rows wholly
// on disk and its header counts them (a file without a row is removed), so
// that any viewer opens it; the user is told, and the next row starts a new
// file.
static void end_after_failed_write(void) {
  const long rows_end = ZXP_HEADER_SIZE + static_cast<long>(zxpheight) * ZXP_ROW_BYTES;
  if (ftruncate(fileno(zxpfile), rows_end) != 0 || std::fseek(zxpfile, rows_end, SEEK_SET) != 0)
    std::fprintf(stderr, "oxlet: warning: couldn't cut the printer file back to its rows\n");
  zxpupdateheader();
  if (zxpfile) std::fclose(zxpfile);
  zxpfile = nullptr;
  if (!zxpheight && zxpfilename) std::remove(zxpfilename);
  zxpheight = 0;
  std::fprintf(stderr, "oxlet: couldn't write to printer file, printout ended\n");
  notification_show("Printer", "Cannot write: printout ends", ZXP_NOTIFY_MS);
}

void zxpout(void) {
  if (!zxpfile) zxpopen();
  if (!zxpfile) return;
  unsigned char row[ZXP_ROW_BYTES] = {};
  for (int dot = 0; dot < ZXP_DOTS; dot++) {
    if (zxpline[dot]) row[dot / 8] |= static_cast<unsigned char>(0x80 >> (dot % 8));
  }
  if (std::fwrite(row, 1, sizeof row, zxpfile) != sizeof row) {
    end_after_failed_write();
    return;
  }
  zxpheight++;
  if (zxpheight < ZXP_ROWS_MAX) return;
  // A full file is finished and the printout goes on in the next one,
  // the mechanics undisturbed.
  zxpupdateheader();
  if (zxpfile) std::fclose(zxpfile);
  zxpfile = nullptr;
  open_file();
}

void zxpupdateheader(void) {
  if (!zxpfile || !zxpheight) return;
  const long here = std::ftell(zxpfile);
  if (here < 0 || std::fseek(zxpfile, ZXP_HEIGHT_OFFSET, SEEK_SET) != 0) {
    std::fprintf(stderr, "oxlet: warning: couldn't seek to write image height\n");
    return;
  }
  std::fprintf(zxpfile, HEIGHT_FORMAT, zxpheight);
  if (std::fseek(zxpfile, here, SEEK_SET) != 0) {
    std::fprintf(stderr, "oxlet: error: printer file re-seek failed, printout disabled!\n");
    std::fclose(zxpfile);
    zxpfile = nullptr;
    return;
  }
  // The file is complete on disk whenever the motor stops.
  std::fflush(zxpfile);
}

void zxpclose(void) {
  // The motor stops at the end of the frame, through the machine's own
  // port decoding, completing the row under the stylus.
  const unsigned int saved = tstates;
  tstates = static_cast<unsigned int>(tsmax);
  out(0, PRINTER_PORT, ZXP_OUT_STOP);
  tstates = saved;
  if (!zxpfile) return;
  if (!zxpheight) {
    const unsigned char blank[ZXP_ROW_BYTES] = {};
    std::fwrite(blank, 1, sizeof blank, zxpfile);
    zxpheight = 1;
  }
  zxpupdateheader();
  if (zxpfile) std::fclose(zxpfile);
  zxpfile = nullptr;
  zxpheight = 0;
}
