// vemix-run: runs the emulated machine headless for a number of frames,
// typing a sequence of keys, and prints what the screen shows.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "engine/debugger.h"
#include "base/leftovers.h"
#include "base/paths.h"
#include "base/regular_file.h"
#include "base/replace_file.h"
#include "files/basic_machine.h"
#include "files/basic_text.h"
#include "base/roms.h"
#include "engine/headless.h"
#include "engine/run_loop.h"
#include "engine/sdl_start_up.h"
#include "files/file_list.h"
#include "files/program_files.h"
#include "files/program_names.h"
#include "base/strings.h"
#include "files/tape.h"
#include "base/front_end.h"
#include "files/zxpand_card.h"
#include "files/basic_typing.h"
#include "input/key_feed.h"
#include "input/typing.h"
#include "machine/chroma.h"
#include "machine/common.h"
#include "sound/sdl_sound.h"
#include "sound/sound.h"
#include "sound/sound_device.h"
#include "machine/screen.h"
#include "machine/z80.h"
#include "machine/zxpand.h"
#include "ui/remap.h"
#include "ui/traps.h"

namespace {

// Divides the measured rate in the --bench line: 2,500 frames a second is reported as 50.0x real
// time.
constexpr int FRAMES_PER_SECOND = 50;
// Equal to DEFAULT_KEY_START, so a plain run ends just where typing would begin; run() lengthens
// the run when there is something to type.
constexpr int DEFAULT_FRAMES = 200;
// Frames before the first chord: the ROM's start-up (memory test and
// clearing the display) is over by then at every RAM size.
constexpr int DEFAULT_KEY_START = 200;
// A chord is held long enough for the ROM's debounce and released long
// enough for the next press to be seen as new, but shorter than the
// ROM's key repeat delay.
constexpr int DEFAULT_HOLD_FRAMES = 5;
// With the default hold this makes ten frames a chord, five down and five up. The option parser
// refuses a gap below 1, because without a released frame two equal chords in a row would look
// like one long press.
constexpr int DEFAULT_GAP_FRAMES = 5;
// Frames run after the last chord so the ROM can finish what it was asked.
constexpr int SETTLE_FRAMES = 150;


// The help, with the list of RAM sizes between its two parts.
const char HELP_TEXT_HEAD[] =
    "usage: vemix-run [options]\n"
    "Runs the emulated machine headless and reports what it shows.\n"
    "\n"
    "  --model zx81|zx80  machine model (default: the --load file's, else zx81)\n"
    "  --ram K            RAM in KiB: ";
// Starts in mid-line, right after RAM_SIZES_TEXT. The defaults in it are plain text, so a change
// to the constants above, SETTLE_FRAMES (the "150 frames more") or the initialisers of options_t
// has to be made here as well.
const char HELP_TEXT[] =
    " (default 16)\n"
    "  --rom-dir DIR      directory holding zx80.rom and zx81.rom (default ./data)\n"
    "  --wrx on|off       true hi-res: RAM answers the refresh address (default on)\n"
    "  --chr128 on|off    128-character sets in RAM at 8-16 KiB (default off)\n"
    "  --lowram on|off    RAM at 8-16 KiB with 16 or 32 KiB of RAM (default off)\n"
    "  --chroma on|off    the Chroma 81 colour interface, ZX81 with 16 KiB of RAM\n"
    "                     or less (default off)\n"
    "  --qsudg on|off     the QS Character Board, its switch on: the picture's\n"
    "                     characters from its RAM at 0x8400 (default off)\n"
    "  --zxpand on|off    the ZXpand+ interface: SD card, 32 KiB, joystick, AY\n"
    "                     (default off); its joystick is the keys 7 6 5 8 and 0\n"
    "  --zxpand-dir DIR   the folder that is its card (default the working\n"
    "                     directory)\n"
    "  --zxpand-ram 8-40|16-48  where its RAM lies at power-on (default 8-40)\n"
    "  --zxpand-autoload on|off  load menu.p from the card at power-on\n"
    "                     (default off)\n"
    "  --zxpand-ramtop K  the RAMTOP the ROM's memory test sets, 17 to 48 KiB\n"
    "                     (default 32)\n"
    "  --frames N         emulated frames to run, at least (default 200); the run is\n"
    "                     extended until the keys are typed and 150 frames more\n"
    "  --keys \"CHORDS\"    keys to type, whitespace-separated chords; a chord is key\n"
    "                     names joined by '+': A-Z 0-9 SPACE NEWLINE SHIFT DOT,\n"
    "                     e.g. \"P 1 SHIFT+K 1 NEWLINE\"; WAIT holds nothing for\n"
    "                     one chord's time (after NEWLINE the ROM may need it)\n"
    "  --key-start N      frame at which typing begins (default 200)\n"
    "  --sound DEVICE     sound device: none, quicksilva, zonx or vsync (default\n"
    "                     none)\n"
    "  --stereo           ACB stereo of the AY boards (quicksilva, zonx)\n"
    "  --wav FILE         write the emulated frames' sound, as the window plays\n"
    "                     it, 16-bit at 32,000 samples a second: mono, or\n"
    "                     stereo with --stereo\n"
    "  --type FILE        type a BASIC listing (as --list prints it) from the\n"
    "                     frame of --key-start on, its keywords as their keys,\n"
    "                     each line ended with NEWLINE; the run is extended\n"
    "                     until it is typed and 150 frames more\n"
    "  --hold N           frames each chord is held (default 5)\n"
    "  --gap N            frames between chords (default 5)\n"
    "  --load FILE        program file (.p .81 .p81 .o .80) or ZX81 tape (.tzx .wav)\n"
    "                     loaded at the start\n"
    "  --save-wav FILE    write the program loaded by --load as a ZX81 SAVE sends\n"
    "                     it (5 s of silence, the name, the data), 16-bit mono\n"
    "                     at 44.1 kHz; the name is the loaded file's, without\n"
    "                     its extension\n"
    "  --save-tzx FILE    the same as a .tzx image (one generalised-data block)\n"
    "  --tape-info FILE   list a tape's blocks, or a recording's programs: name,\n"
    "                     length, start and the bits decided by their length\n"
    "  --screen           print the 24 x 32 character grid at the end\n"
    "  --codes            print the grid's character codes in hexadecimal\n"
    "  --pbm FILE         write the 320 x 200 picture as a raw PBM (P4) file\n"
    "  --ppm FILE         write the 320 x 200 picture with its border as a raw PPM\n"
    "                     (P6) file: in colour while the Chroma 81's colour is\n"
    "                     on, else black ink on white paper\n"
    "  --bench            report emulated frames per second and the multiple of\n"
    "                     real time at 50 frames per second\n"
    "  --break ADDR       stop before the instruction at ADDR first runs and print\n"
    "                     the registers (repeatable); exit status 3 when no break\n"
    "                     was hit\n"
    "  --trace FILE       write one line per instruction run: frame, T-state, PC,\n"
    "                     bytes, disassembly, registers after it\n"
    "  --trace-limit N    lines of the trace at most (default 100000)\n"
    "  --poke ADDR=VALUE  store a byte after --load, before the first frame\n"
    "                     (repeatable)\n"
    "  --dump ADDR:LEN    hex dump of memory at the end (repeatable)\n"
    "  --disasm ADDR:LEN  disassembly of memory at the end\n"
    "                     Numbers: decimal, or hexadecimal after 0x or $.\n"
    "  --list             print the BASIC program in memory at the end as text\n"
    "  --from-text FILE   tokenise a BASIC listing (as --list prints it) into\n"
    "  --save-p FILE        a ZX81 program file, or\n"
    "  --save-o FILE        a ZX80 program file, instead of running\n"
    "  --help             this text\n"
    "\n"
    "Screen text: one character per cell. Inverse-video letters are shown in\n"
    "lower case (the K cursor reads 'k'); other inverse characters as their\n"
    "normal form, inverse space as a full block; block graphics as Unicode\n"
    "block elements, grey chequers as a shade; '?' for a cell that is no\n"
    "character of the ROM's set. --codes tells every cell apart.\n"
    "\n"
    "Exit status 0 on success, 1 on a usage error or when a file cannot be\n"
    "read or written, 3 when --break was given and no break was hit.\n";

// What the command line asked for. The initialisers are the defaults and parse_options overwrites
// just the fields whose options it meets, so a repeated option keeps its last value, while breaks,
// pokes, dumps and disassemblies collect. An empty string stands for "not given" in the path
// fields.
struct options_t {
  // Not final after parsing: run() replaces it with the model of the --load file when --model was
  // not given, and convert_listing with the model of the save option.
  int is_zx80 = 0;
  int ramsize = 16;
  std::string rom_dir = "./data";
  // The board settings; -1 keeps the emulator's default.
  int wrx = -1, chr128 = -1, lowram = -1, chroma = -1, qsudg = -1;
  // The ZXpand+: its settings, and the folder of its card.
  zxpand_settings_t zxpand = ZXPAND_SETTINGS_DEFAULT;
  // Copied into the fixed array zxpand_card_dir by run(); its length is checked while parsing, so
  // that copy is not cut short.
  std::string zxpand_dir;
  int frames = DEFAULT_FRAMES;
  std::string keys;
  // Serves both kinds of typing: the first chord of --keys, and the frame at which the --type text
  // goes to the key feed.
  int key_start = DEFAULT_KEY_START;
  int hold = DEFAULT_HOLD_FRAMES;
  int gap = DEFAULT_GAP_FRAMES;
  std::string load;
  std::string save_wav, save_tzx, tape_info;
  bool screen = false;
  bool codes = false;
  std::string pbm, ppm;
  bool bench = false;
  bool list = false;
  // Tells an explicit "--model zx81" from the default, which has the same is_zx80 of 0. The first
  // must win over the file's model, the second must give way to it.
  bool model_given = false;
  std::string from_text, save_program;
  std::string type_file;
  std::string wav;
  int sound_device = DEVICE_NONE;
  int stereo = 0;
  // -1 while neither save option was seen, 0 for --save-p, 1 for --save-o. Once set it is also the
  // model the listing is tokenised for.
  int save_is_zx80 = -1;
  debug_options_t debug;
  // Pairs of address and length, printed in the order given.
  std::vector<std::pair<int, int>> dumps;
  std::vector<std::pair<int, int>> disassemblies;
};

// Parses a whole decimal number within [low, high].
bool parse_int(const char *text, int low, int high, int *value) {
  // strtol leaves end at the first character it did not use, so "12x" is refused by the test of
  // *end, and a text of blanks too, as end then stays at its start.
  char *end = nullptr;
  const long n = std::strtol(text, &end, 10);
  // The empty text needs its own test, since *end is also the terminating zero there. A number too
  // large for long comes back as LONG_MAX or LONG_MIN and fails the range test. *value is left
  // alone on failure, so a default survives.
  if (!*text || *end || n < low || n > high) return false;
  *value = static_cast<int>(n);
  return true;
}

// 0 to run, 1 on a usage error, 2 when --help was printed.
int parse_options(int argc, char **argv, options_t *opt) {
  // Walks the arguments once, stopping at the first error. Values are checked for form here;
  // whether the options fit together is mostly left to run() and convert_listing.
  for (int n = 1; n < argc; n++) {
    const std::string arg = argv[n];
    const bool has_value = n + 1 < argc;
    // Steps n on to the value and returns it, so a branch must call it exactly once: a second call
    // would swallow the next option. The value is taken as it stands, even when it begins with
    // "--".
    auto value = [&]() { return argv[++n]; };
    if (arg == "--help" || arg == "-h") {
      // Three pieces, because the list of RAM sizes comes from the same text the --ram error
      // message prints.
      std::printf("%s%s%s", HELP_TEXT_HEAD, RAM_SIZES_TEXT, HELP_TEXT);
      // A status of its own, since the run must end here yet count as a success: run() turns 2
      // into exit status 0. Arguments after --help are not looked at.
      return 2;
    } else if (arg == "--screen") {
      opt->screen = true;
    } else if (arg == "--codes") {
      opt->codes = true;
    } else if (arg == "--bench") {
      opt->bench = true;
    } else if (arg == "--wav") {
      opt->wav = value();
    } else if (arg == "--sound") {
      const std::string device = value();
      // Maps the names of the command line to the device numbers; a new device needs a row here
      // and its name in the error message and the help.
      const struct {
        const char *name;
        int device;
      } devices[] = {{"none", DEVICE_NONE}, {"quicksilva", DEVICE_QUICKSILVA}, {"zonx", DEVICE_ZONX}, {"vsync", DEVICE_VSYNC}};
      bool known = false;
      for (const auto &d : devices)
        if (device == d.name) {
          opt->sound_device = d.device;
          known = true;
        }
      if (!known) {
        std::fprintf(stderr, "vemix-run: Unknown sound device \"%s\" (none, quicksilva, zonx or vsync)\n", device.c_str());
        return 1;
      }
    } else if (arg == "--stereo") {
      opt->stereo = 1;
    } else if (arg == "--type") {
      opt->type_file = value();
    } else if (arg == "--list") {
      opt->list = true;
    } else if (!has_value) {
      // Reached by the last argument when no branch above knew it. It may be a valued option
      // without its value or a misspelt one, which the message leaves open. The branches below can
      // rely on argv[n + 1] being there.
      std::fprintf(stderr, "vemix-run: Option %s needs a value or is unknown; see --help\n", arg.c_str());
      return 1;
    } else if (arg == "--model") {
      const std::string model = value();
      opt->model_given = true;
      if (model == "zx81") opt->is_zx80 = 0;
      else if (model == "zx80") opt->is_zx80 = 1;
      else {
        std::fprintf(stderr, "vemix-run: Unknown model \"%s\" (zx81 or zx80)\n", model.c_str());
        return 1;
      }
    } else if (arg == "--ram") {
      const char *text = value();
      // Two tests, as the sizes have gaps: parse_int bounds the number to 1 to 56, ram_size_listed
      // then picks out the sizes on offer. A number in range but not listed has already been
      // stored, which does no harm because the run ends here.
      if (!parse_int(text, 1, 56, &opt->ramsize) || !ram_size_listed(opt->ramsize)) {
        std::fprintf(stderr, "vemix-run: Invalid RAM size \"%s\" (%s)\n", text, RAM_SIZES_TEXT);
        return 1;
      }
    } else if (arg == "--wrx" || arg == "--chr128" || arg == "--lowram" || arg == "--chroma" || arg == "--qsudg" ||
               arg == "--zxpand" || arg == "--zxpand-autoload") {
      // The last arm takes whatever the condition above let through and the others did not name,
      // here --zxpand-autoload. A new on/off option therefore needs both its name in the condition
      // and its own arm. The value stored is 1 or 0, so an explicit "off" differs from the -1 of a
      // setting not given.
      int *target = arg == "--wrx"               ? &opt->wrx
                    : arg == "--chr128"          ? &opt->chr128
                    : arg == "--lowram"          ? &opt->lowram
                    : arg == "--chroma"          ? &opt->chroma
                    : arg == "--qsudg"           ? &opt->qsudg
                    : arg == "--zxpand"          ? &opt->zxpand.fitted
                                                 : &opt->zxpand.menu_autoload;
      const std::string text = value();
      if (text != "on" && text != "off") {
        std::fprintf(stderr, "vemix-run: Invalid value \"%s\" for %s (on or off)\n", text.c_str(), arg.c_str());
        return 1;
      }
      *target = text == "on";
    } else if (arg == "--zxpand-ram") {
      const std::string text = value();
      if (text != "8-40" && text != "16-48") {
        std::fprintf(stderr, "vemix-run: Invalid value \"%s\" for %s (8-40 or 16-48)\n", text.c_str(), arg.c_str());
        return 1;
      }
      // 1 for 16-48 and 0 for 8-40; the test above has ruled out any other text.
      opt->zxpand.ram_high = text == "16-48";
    } else if (arg == "--zxpand-ramtop") {
      const char *text = value();
      if (!parse_int(text, ZXPAND_RAMTOP_MIN_KIB, ZXPAND_RAMTOP_MAX_KIB, &opt->zxpand.ramtop_kib)) {
        std::fprintf(stderr, "vemix-run: Invalid RAMTOP \"%s\" (%i to %i KiB)\n", text, ZXPAND_RAMTOP_MIN_KIB,
                     ZXPAND_RAMTOP_MAX_KIB);
        return 1;
      }
    } else if (arg == "--zxpand-dir") {
      opt->zxpand_dir = value();
      // >= and not >, to keep a byte for the terminating zero: an array of 256 bytes would take a
      // name of 255 at most.
      if (opt->zxpand_dir.size() >= sizeof zxpand_card_dir) {
        std::fprintf(stderr, "vemix-run: The folder \"%s\" is too long\n", opt->zxpand_dir.c_str());
        return 1;
      }
    } else if (arg == "--frames" || arg == "--key-start" || arg == "--hold" || arg == "--gap") {
      int *target = arg == "--frames" ? &opt->frames
                    : arg == "--key-start" ? &opt->key_start
                    : arg == "--hold" ? &opt->hold : &opt->gap;
      // Zero frames to run and typing from frame 0 make sense; a chord held for zero frames, or
      // with no gap after it, would not be seen by the ROM as a press of its own.
      const int low = (arg == "--hold" || arg == "--gap") ? 1 : 0;
      const char *text = value();
      // The ceiling of ten million frames is about 55 hours of emulated time at 50 frames a
      // second, and leaves room in an int for the frames added later.
      if (!parse_int(text, low, 10000000, target)) {
        std::fprintf(stderr, "vemix-run: Invalid number \"%s\" for %s\n", text, arg.c_str());
        return 1;
      }
    } else if (arg == "--break" || arg == "--trace-limit") {
      const char *text = value();
      long number = 0;
      // The debug_parse functions return nonzero on failure, the opposite of parse_int. A break
      // address may be up to 0xFFFF, the end of the Z80's address space; the trace limit may fill
      // a 32-bit int.
      if (debug_parse_number(text, 0, arg == "--break" ? 0xFFFF : 0x7FFFFFFF, &number)) {
        std::fprintf(stderr, "vemix-run: Invalid number \"%s\" for %s\n", text, arg.c_str());
        return 1;
      }
      // Breaks add up over repeated options, whereas a later --trace-limit replaces the earlier
      // one.
      if (arg == "--break") opt->debug.breaks.push_back(static_cast<int>(number));
      else opt->debug.trace_limit = number;
    } else if (arg == "--dump" || arg == "--disasm") {
      const char *text = value();
      int address = 0, length = 0;
      if (debug_parse_range(text, &address, &length)) {
        std::fprintf(stderr, "vemix-run: Invalid range \"%s\" for %s (ADDR:LEN within 64 KiB)\n", text, arg.c_str());
        return 1;
      }
      (arg == "--dump" ? opt->dumps : opt->disassemblies).emplace_back(address, length);
    } else if (arg == "--poke") {
      const char *text = value();
      debug_poke_t poke;
      if (debug_parse_poke(text, &poke)) {
        std::fprintf(stderr, "vemix-run: Invalid poke \"%s\" (ADDR=VALUE, a byte)\n", text);
        return 1;
      }
      // Kept in the order of the command line.
      opt->debug.pokes.push_back(poke);
    } else if (arg == "--from-text") {
      opt->from_text = value();
    } else if (arg == "--save-p" || arg == "--save-o") {
      // The same option twice is accepted and the later path wins; the refusal below is for the
      // two models mixed.
      const int is_zx80 = arg == "--save-o";
      // One listing makes one program file, of one model.
      if (opt->save_is_zx80 >= 0 && opt->save_is_zx80 != is_zx80) {
        std::fprintf(stderr, "vemix-run: Give --save-p or --save-o, not both\n");
        return 1;
      }
      opt->save_is_zx80 = is_zx80;
      opt->save_program = value();
    } else if (arg == "--trace") {
      opt->debug.trace_path = value();
    } else if (arg == "--rom-dir") {
      opt->rom_dir = value();
    } else if (arg == "--keys") {
      opt->keys = value();
    } else if (arg == "--load") {
      opt->load = value();
    } else if (arg == "--save-wav" || arg == "--save-tzx" || arg == "--tape-info") {
      (arg == "--save-wav" ? opt->save_wav : arg == "--save-tzx" ? opt->save_tzx : opt->tape_info) = value();
    } else if (arg == "--pbm") {
      opt->pbm = value();
    } else if (arg == "--ppm") {
      opt->ppm = value();
    } else {
      std::fprintf(stderr, "vemix-run: Unknown option %s; see --help\n", arg.c_str());
      return 1;
    }
  }
  return 0;
}

// Loads the ROM of the one model that will run, so the other file need not exist. Called before
// the machine is built.
bool read_roms(const std::string &dir, int is_zx80) {
  const char *name = is_zx80 ? "zx80.rom" : "zx81.rom";
  char path[PATH_BUFFER_SIZE];
  const char *parts[] = {dir.c_str(), name};
  unsigned char *data = is_zx80 ? zx80rom.data : zx81rom.data;
  const int size = is_zx80 ? ZX80_ROM_SIZE : ZX81_ROM_SIZE;
  // Both calls return nonzero on failure, and || keeps zxrom_read from using a path that path_join
  // could not fit into the buffer. The state flag after this is set to 1 only when the ROM has
  // been read.
  if (path_join(path, sizeof path, parts, 2) || zxrom_read(path, data, size)) {
    std::fprintf(stderr, "vemix-run: Cannot read from %s/%s\n", dir.c_str(), name);
    return false;
  }
  (is_zx80 ? zx80rom.state : zx81rom.state) = 1;
  return true;
}

// Writes an output file through a new file that replaces path whole; a
// directory, a pipe or any other file that is not a regular one is
// refused. false, with the reason on standard error, when it cannot be
// written.
bool write_output(const char *path, const std::vector<unsigned char> &bytes) {
  // Preset for the case where the first test refuses the path: write_file_replacing is then not
  // called and cannot supply a reason of its own.
  const char *failure = "it is no regular file";
  if (writable_as_regular_file(path) && write_file_replacing(path, bytes.data(), bytes.size(), &failure) == 0)
    return true;
  std::fprintf(stderr, "vemix-run: Cannot write to %s: %s\n", path, failure);
  return false;
}

// The picture as a PBM file.
bool write_pbm(const std::string &path) {
  // Room enough for "P4\n320 200\n", which is 11 characters; snprintf's result is used as the
  // length, so the terminating zero does not get into the file.
  char header[32];
  const int header_size = std::snprintf(header, sizeof header, "P4\n%d %d\n", PICTURE_WINDOW_BYTES * 8, PICTURE_WINDOW_LINES);
  std::vector<unsigned char> bytes(header, header + header_size);
  for (int line = 0; line < PICTURE_WINDOW_LINES; line++) {
    // Picks the visible window out of the larger bitmap: whole lines are skipped above it and
    // whole bytes at its left. Rows go out unchanged, as P4 also packs eight pixels to a byte; at
    // 320 x 200 that is 40 bytes a row and 8,000 after the header.
    const unsigned char *row = scrnbmp + (PICTURE_WINDOW_FIRST_LINE + line) * SCRNBMP_LINE_BYTES + PICTURE_WINDOW_FIRST_BYTE;
    bytes.insert(bytes.end(), row, row + PICTURE_WINDOW_BYTES);
  }
  return write_output(path.c_str(), bytes);
}

// The picture as a PPM file, in colour while it was made in colour.
bool write_ppm(const std::string &path) {
  char header[32];
  const int header_size =
      std::snprintf(header, sizeof header, "P6\n%d %d\n255\n", CHROMA_PICTURE_WIDTH, PICTURE_WINDOW_LINES);
  std::vector<unsigned char> bytes(header, header + header_size);
  // Grows the vector to its full size first, so the picture can be made in place behind the
  // header. The pointer has to be taken after this, since resize may move the bytes.
  bytes.resize(header_size + CHROMA_PICTURE_RGB_SIZE);
  chroma_picture_rgb(bytes.data() + header_size);
  return write_output(path.c_str(), bytes);
}

// Reads the character grid back from the picture, not from the machine's display file, so it
// reports what was really shown. A picture without a complete grid gives a warning; the output
// still follows and the exit status is unchanged.
void print_screen(const options_t &opt) {
  screen_grid_t grid;
  if (screen_read(scrnbmp, &grid) != 0) {
    std::fprintf(stderr, "vemix-run: The picture holds no complete character grid\n");
  }
  if (opt.screen) {
    for (int row = 0; row < SCREEN_ROWS; row++) std::printf("%s\n", screen_row_text(grid, row, opt.is_zx80).c_str());
  }
  if (opt.codes) {
    for (int row = 0; row < SCREEN_ROWS; row++) {
      for (int col = 0; col < SCREEN_COLUMNS; col++) {
        const int code = grid.codes[row][col];
        // A negative code marks a cell that matches no character. It prints as two dashes, as wide
        // as a hexadecimal code, so the columns stay aligned.
        if (code < 0) std::printf("%s--", col ? " " : "");
        else std::printf("%s%02X", col ? " " : "", code);
      }
      std::printf("\n");
    }
  }
}

// The result of the load queued by --load, as the machine was built: 0 when
// the file was loaded (the loader remembers it), 1 when not.
int queued_load_result = 1;

// The program as it stood right after the load: the bytes SAVE sends.
std::vector<unsigned char> loaded_program;

// Must be called after the machine is built and before its first frame, because the ROM changes
// the memory as soon as it runs. Success is recognised by the loader having remembered the very
// name that was queued.
void note_load(void) {
  queued_load_result = std::strcmp(load_file_dialog.last_loaded, com_line.filename) == 0 ? 0 : 1;
  // The Z80 stores the low byte first: bytes 0x9A, 0x43 make 0x439A. The address is where the
  // saved data ends, itself not included, so after a failed load, or with a value at or below
  // TAPE_DATA_START, nothing is copied.
  const int e_line = mem_peek(TAPE_E_LINE_ADDRESS) | (mem_peek(TAPE_E_LINE_ADDRESS + 1) << 8);
  for (int at = TAPE_DATA_START; queued_load_result == 0 && at < e_line; at++) loaded_program.push_back(mem_peek(at));
}

// Prints what --tape-info shows. 0, or 1 when the file is no tape.
int print_tape_info(const std::string &path) {
  // Works on the file alone, so it needs neither a ROM nor a machine.
  tape_t tape;
  std::string error;
  if (tape_read_file(path.c_str(), &tape, &error)) {
    std::fprintf(stderr, "vemix-run: %s %s\n", path.c_str(), error.c_str());
    return 1;
  }
  std::printf("%s", tape_info_text(tape).c_str());
  return 0;
}

// Writes the loaded program as a recording or an image (each path given),
// named after the loaded file. false when one cannot be written.
bool write_tapes(const options_t &opt) {
  // Cuts at the last dot only: "my.game.p" becomes "my.game". A file named just ".p" leaves
  // nothing, and "PROGRAM" is used in its place.
  std::string name = file_dialog_basename(opt.load.c_str());
  if (name.find('.') != std::string::npos) name.erase(name.rfind('.'));
  const std::vector<unsigned char> codes = tape_name_from_text(name.empty() ? "PROGRAM" : name);
  // The size up to and including the two bytes of E_LINE, counted from the first byte saved.
  // Shorter data would lack the pointer that says where the program ends, so no tape is made of
  // it; an empty loaded_program is caught here too.
  const std::size_t e_line_end = TAPE_E_LINE_ADDRESS - TAPE_DATA_START + 2;
  if (loaded_program.size() < e_line_end) {
    std::fprintf(stderr, "vemix-run: The loaded program ends before its system variables; no tape written\n");
    return false;
  }
  // The address of the path, not its text, decides the encoder, so both options may be given in
  // one run. If the first file fails, the second is not tried.
  for (const std::string *path : {&opt.save_wav, &opt.save_tzx}) {
    if (path->empty()) continue;
    const std::vector<unsigned char> bytes =
        path == &opt.save_wav ? tape_encode_wav(codes, loaded_program.data(), loaded_program.size())
                              : tape_encode_tzx(codes, loaded_program.data(), loaded_program.size());
    if (!write_output(path->c_str(), bytes)) return false;
  }
  return true;
}

// Puts the load in the queue and no more: the file is read when the machine is built, and
// note_load finds out whether that worked. A true result here therefore only means that the name
// fitted.
bool queue_load(const std::string &file) {
  if (com_line_set_filename(file.c_str())) {
    std::fprintf(stderr, "vemix-run: Program file name too long: %s\n", file.c_str());
    return false;
  }
  com_line_queue_load();
  return true;
}

// Frames the ROM's start-up needs before its system variables, display
// file and calculator are ready for a program.
constexpr int BOOT_FRAMES = 200;
// 1,048,576 bytes, a bound on what read_text keeps in memory.
constexpr long LISTING_SIZE_LIMIT = 1 << 20;

// Appends to text, so callers pass an empty string. The size is tested before each append, which
// lets it pass the limit by one buffer at most; the loop then stops and the final test refuses the
// file. A listing of exactly the limit is accepted.
bool read_text(const std::string &path, std::string *text) {
  std::FILE *fp = open_regular_file(path.c_str());
  if (!fp) return false;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, fp)) > 0 && text->size() <= LISTING_SIZE_LIMIT) text->append(buffer, n);
  // ferror has to be asked before the file is closed: fread returns 0 both at the end and on an
  // error, and a listing cut short must not pass for a whole one.
  const bool ok = !std::ferror(fp) && text->size() <= LISTING_SIZE_LIMIT;
  std::fclose(fp);
  return ok;
}

// --from-text: the listing tokenised on a booted machine of the save
// option's model and written as its program file; nothing is written when
// any line is refused.
int convert_listing(options_t &opt) {
  // Checked before any file or ROM is read, as the save option supplies the model for everything
  // that follows.
  if (opt.save_is_zx80 < 0) {
    std::fprintf(stderr, "vemix-run: --from-text needs --save-p or --save-o\n");
    return 1;
  }
  // model_given is needed in the test: without it --save-o alone would clash with the default of
  // zx81.
  if (opt.model_given && opt.is_zx80 != opt.save_is_zx80) {
    std::fprintf(stderr, "vemix-run: %s writes a %s program; --model says otherwise\n",
                 opt.save_is_zx80 ? "--save-o" : "--save-p", opt.save_is_zx80 ? "ZX80" : "ZX81");
    return 1;
  }
  opt.is_zx80 = opt.save_is_zx80;
  std::string text;
  if (!read_text(opt.from_text, &text)) {
    std::fprintf(stderr, "vemix-run: Cannot read from %s\n", opt.from_text.c_str());
    return 1;
  }
  if (!read_roms(opt.rom_dir, opt.is_zx80)) return 1;
  // The defaults go in first, so that the model and RAM size written after them stand. The machine
  // then has to boot, because tokenising is handed basic_zx81_number, which needs the calculator
  // ready.
  run_loop_defaults();
  emulator_set_model(opt.is_zx80);
  machine_settings.ramsize = opt.ramsize;
  headless_enable();
  headless_run_frames(BOOT_FRAMES);
  std::vector<unsigned char> program, file;
  std::string reason;
  // Two steps joined by ||: the file is built only from a listing that was tokenised without
  // error, and whichever step fails leaves its reason for the one message below.
  if (basic_tokenise(text, opt.is_zx80, basic_zx81_number, &program, &reason) ||
      basic_program_file(program, opt.is_zx80, &file, &reason)) {
    std::fprintf(stderr, "vemix-run: %s: %s\n", opt.from_text.c_str(), reason.c_str());
    return 1;
  }
  return write_output(opt.save_program.c_str(), file) ? 0 : 1;
}

// The files a run writes.
std::vector<const std::string *> outputs(const options_t &opt) {
  // The pointers lead into opt, so the list may not outlive it. Paths not given are in it as empty
  // strings, which the caller skips.
  return {&opt.save_wav, &opt.save_tzx, &opt.save_program, &opt.pbm, &opt.ppm, &opt.debug.trace_path};
}

// A signal ends the run where it is: the temporary file being written
// goes, and the signal then ends the program as it would have.
void end_on_signal(int signal_number) {
  // The order matters: the default action ends the program, so the removal comes first. Without
  // restoring SIG_DFL the raise would lead back into this handler. A shell or script sees the
  // program ended by the signal, not by an ordinary exit status.
  file_replacements_remove_under_way();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

// What every run does first: past a file-size limit a write fails (EFBIG)
// and is reported, instead of the signal ending the program mid-write;
// the temporary files an earlier run that was killed left beside the
// outputs are removed.
void prepare_outputs(const options_t &opt) {
  std::signal(SIGXFSZ, SIG_IGN);
  // Installed before anything is written, so an interrupted run can remove its temporary file.
  // run() calls this once the options are parsed, since the paths are needed.
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal_number, end_on_signal);
  const std::time_t now = std::time(nullptr);
  for (const std::string *path : outputs(opt))
    if (!path->empty()) replacement_leftovers_remove(path->c_str(), now);
}

// --wav: the frames' samples as sound_frame makes them for a 16-bit device,
// taken from the audio output instead of its ring.
void record_samples(const unsigned char *data, int len, void *ctx) {
  // ctx is the vector given to start_recording, which must live as long as the sink is set. The
  // bytes are added as they come, without a header, since its size field is not known until the
  // end.
  auto *recording = static_cast<std::vector<unsigned char> *>(ctx);
  recording->insert(recording->end(), data, data + len);
}

void start_recording(std::vector<unsigned char> *recording) {
  // The sample size and the sink are set before the sound starts, so that the first samples
  // already come as 16-bit ones and land in the recording. run() sets the sound globals just
  // before this call, because the test of sound below depends on them.
  sixteenbit = 1;
  sdl_sound_set_sink(record_samples, recording);
  if (sound) sound_start();
}

bool write_recording(const std::string &path, std::vector<unsigned char> *recording) {
  // The sound is stopped and the sink taken away before the vector is read: from here on its size
  // is final, and the header can state it.
  sound_end();
  sdl_sound_set_sink(nullptr, nullptr);
  // Affects how a player divides the same bytes: at 32,000 samples a second, one second is 64,000
  // bytes in mono and 128,000 in stereo.
  const int channels = sound_stereo ? 2 : 1;
  std::vector<unsigned char> file =
      wav_pcm16_header(channels, static_cast<std::uint32_t>(sound_freq), static_cast<std::uint32_t>(recording->size()));
  file.insert(file.end(), recording->begin(), recording->end());
  if (!writable_as_regular_file(path.c_str()) || write_file_replacing(path.c_str(), file.data(), file.size())) {
    std::fprintf(stderr, "vemix-run: Cannot write to %s\n", path.c_str());
    return false;
  }
  return true;
}

// The keys of --keys, and the text of --type handed to the key feed at
// its frame.
struct run_typing_t {
  // State handed through the frame callback's void pointer. The same object serves every
  // headless_continue_frames call of a run, so frame counts on across them; a fresh one would
  // start at 0 and hand the text over again.
  typing_t *typing;
  const std::vector<zx_keystroke_t> *text;
  int text_start;
  int frame = 0;
  static void per_frame(void *ctx) {
    run_typing_t &run = *static_cast<run_typing_t *>(ctx);
    typing_per_frame(run.typing);
    // The comparison uses the count before the increment, so it is true once, on the callback
    // numbered text_start. With text_start 200 that is the 201st call, which is why run() ensures
    // at least key_start + 1 frames.
    if (run.frame++ == run.text_start) key_feed_type(*run.text);
  }
};

}  // namespace

namespace {

// The run as the command line asks for it; its exit status.
int run(int argc, char **argv) {
  // Goes through parsing, the jobs that need no run (conversion, tape information), the checks of
  // the keys and listing, the set-up, the frames, the reports and last the exit status. Input
  // errors that can be found early are reported before the machine is built.
  options_t opt;
  const int parsed = parse_options(argc, argv, &opt);
  if (parsed) return parsed == 2 ? 0 : 1;
  prepare_outputs(opt);
  // Either option leads here, so that a --save-p without --from-text is refused instead of being
  // ignored.
  if (!opt.from_text.empty() || !opt.save_program.empty()) {
    if (opt.from_text.empty()) {
      std::fprintf(stderr, "vemix-run: --save-p and --save-o write what --from-text reads\n");
      return 1;
    }
    return convert_listing(opt);
  }
  if (!opt.tape_info.empty()) return print_tape_info(opt.tape_info);
  const bool save_tape = !opt.save_wav.empty() || !opt.save_tzx.empty();
  if (save_tape && (opt.load.empty() || opt.is_zx80)) {
    std::fprintf(stderr, "vemix-run: --save-wav and --save-tzx write the ZX81 program given by --load\n");
    return 1;
  }

  typing_t typing;
  std::string bad_name;
  // Parsed before the machine exists, so a misspelt key name costs no emulated frames. The three
  // timings are filled in afterwards from the options.
  if (typing_parse(opt.keys, &typing, &bad_name)) {
    std::fprintf(stderr, "vemix-run: Unknown key name \"%s\"\n", bad_name.c_str());
    return 1;
  }
  typing.start = opt.key_start;
  typing.hold = opt.hold;
  typing.gap = opt.gap;
  // The model follows the file; a --model that says otherwise is kept, and
  // the loader refuses the file for it.
  const int file_model = opt.load.empty() ? -1 : program_file_model(opt.load.c_str());
  // Has to come before the listing is turned into keystrokes and before the ROM is read, as both
  // depend on the model. A negative result leaves the model as it was.
  if (file_model >= 0 && !opt.model_given) opt.is_zx80 = file_model;

  std::vector<zx_keystroke_t> typed_text;
  if (!opt.type_file.empty()) {
    std::string text, reason;
    std::vector<std::vector<zx_keystroke_t>> lines;
    if (!read_text(opt.type_file, &text)) {
      std::fprintf(stderr, "vemix-run: Cannot read from %s\n", opt.type_file.c_str());
      return 1;
    }
    if (basic_listing_keystrokes(text, opt.is_zx80, &lines, &reason)) {
      std::fprintf(stderr, "vemix-run: %s: %s\n", opt.type_file.c_str(), reason.c_str());
      return 1;
    }
    // Joins the lines into one sequence, because the key feed takes the whole text in one call.
    for (const auto &line : lines) typed_text.insert(typed_text.end(), line.begin(), line.end());
  }
  if (!read_roms(opt.rom_dir, opt.is_zx80)) return 1;

  run_loop_defaults();
  emulator_set_model(opt.is_zx80);
  machine_settings.ramsize = opt.ramsize;
  // Pairs each option with the setting it goes to. A copy is made only from 0 upwards, so -1
  // leaves the default that run_loop_defaults put there, while "--wrx off" writes its 0.
  for (auto [given, field] : {std::pair{opt.wrx, &machine_settings.wrx}, std::pair{opt.chr128, &machine_settings.chr128},
                              std::pair{opt.lowram, &machine_settings.lowram}, std::pair{opt.chroma, &machine_settings.chroma},
                              std::pair{opt.qsudg, &machine_settings.qsudg}})
    if (given >= 0) *field = given;
  // A board the machine cannot have is said so, and the run goes on without it.
  if (opt.chroma == 1 || opt.qsudg == 1)
    if (const char *why = chroma_unavailable_reason(opt.is_zx80, opt.ramsize, opt.zxpand.fitted))
      std::fprintf(stderr, "vemix-run: %s is not fitted (%s)\n", opt.chroma == 1 ? "The Chroma 81" : "The QS board", why);
  // Settings and card folder are in place before the machine is built further down, since the
  // interface takes part from power-on.
  zxpand_settings = opt.zxpand;
  std::snprintf(zxpand_card_dir, sizeof zxpand_card_dir, "%s", opt.zxpand_dir.c_str());
  zxpand_card_install(0);
  // The handheld's controls: the ZXpand+'s joystick reads the keys its D-pad
  // and A type (7, 6, 5, 8 and 0), which --keys types.
  ctrl_remaps_install_defaults(1);
  emulator.state = 1;
  emulator.paused = 0;
  // Comes after the model and the boards are settled, because the queued file is loaded into the
  // machine they describe.
  if (!opt.load.empty() && !queue_load(opt.load)) return 1;

  long frames = opt.frames;
  if (!typing.chords.empty()) {
    // Extends the run but does not shorten it: if typing ends at frame 220, 220 + 150 = 370
    // replaces the default of 200, while --frames 500 stays 500.
    const long typed = typing_end_frame(typing) + SETTLE_FRAMES;
    if (typed > frames) frames = typed;
  }
  // The text is handed over by the callback of frame key_start, so that frame must be run. With
  // the defaults, 200 becomes 201; without this the key feed would still be idle after the run and
  // the wait below would end at once.
  if (!typed_text.empty() && frames <= opt.key_start) frames = opt.key_start + 1L;
  // The count is passed on as an int, and a long may be wider; the clamp keeps the later cast from
  // changing the value.
  if (frames > 0x7FFFFFFF) frames = 0x7FFFFFFF;

  sound_globals_from_device(opt.sound_device, opt.stereo);
  sdl_sound.device = opt.sound_device;
  std::vector<unsigned char> recording;
  if (!opt.wav.empty()) start_recording(&recording);
  headless_enable();
  // Started before the machine is built and run, so that breaks, trace and pokes are ready for the
  // first instruction.
  if (debugger_start(opt.debug)) return 1;
  // The measured time covers building the machine, loading the file and the frames, but not the
  // reports written afterwards.
  const auto begin = std::chrono::steady_clock::now();
  // The machine built, with the file of --load in it.
  headless_run_frames(0);
  // Memory holds the program exactly as loaded at this point; the frames that follow would alter
  // its system variables.
  if (!opt.load.empty()) note_load();
  run_typing_t run{&typing, &typed_text, opt.key_start};
  headless_continue_frames(static_cast<int>(frames), run_typing_t::per_frame, &run);
  if (!typed_text.empty()) {
    // The listing goes in at the machine's own pace.
    while (key_feed_busy()) headless_continue_frames(SETTLE_FRAMES, run_typing_t::per_frame, &run);
    headless_continue_frames(SETTLE_FRAMES, run_typing_t::per_frame, &run);
    // Doubles as a flag: nonzero is the number of the refused line. The reports are still printed,
    // as the screen helps to see why, and the run then ends with status 1.
    if (key_feed_refused_line())
      std::fprintf(stderr, "vemix-run: %s: the ROM refused typed line %d; the rest was not typed\n",
                   opt.type_file.c_str(), key_feed_refused_line());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  // Comes before the reports, so a debugger failure, such as a trace that could not be completed,
  // ends the run with status 1 and without them.
  if (debugger_finish()) return 1;
  if (debugger_break_hit()) debug_print_registers(stdout);

  if (opt.screen || opt.codes) print_screen(opt);
  // A picture that cannot be written ends the run here, so the reports below it do not appear.
  if (!opt.pbm.empty() && !write_pbm(opt.pbm)) return 1;
  if (!opt.ppm.empty() && !write_ppm(opt.ppm)) return 1;
  for (const auto &[address, length] : opt.dumps) debug_print_dump(stdout, address, length);
  for (const auto &[address, length] : opt.disassemblies) debug_print_disassembly(stdout, address, length);
  if (opt.list)
    for (const std::string &line : basic_list(opt.is_zx80, basic_zx81_number)) std::printf("%s\n", line.c_str());
  if (opt.bench) {
    // Guards against dividing by zero when the clock shows no time passed. For example, 5,000
    // frames in 2 s give 2,500 frames/s, printed as 50.0x.
    const double rate = seconds > 0 ? frames / seconds : 0;
    std::printf("%ld frames in %.3f s: %.0f frames/s, %.1fx real time\n", frames, seconds, rate,
                rate / FRAMES_PER_SECOND);
  }
  // The machine ran (empty) and its screen was reported; the failed load,
  // which the loader named on standard error, still fails the run.
  if (!opt.load.empty() && queued_load_result != 0) return 1;
  if (key_feed_refused_line()) return 1;
  // Placed after the load check, because loaded_program is filled only when the load succeeded.
  if (save_tape && !write_tapes(opt)) return 1;
  if (!opt.wav.empty() && !write_recording(opt.wav, &recording)) return 1;
  // Tested last, so status 3 means that everything else worked and just the break was not reached;
  // any failure above has already returned 1.
  if (!opt.debug.breaks.empty() && !debugger_break_hit()) return 3;
  return 0;
}

}  // namespace

// Turns running out of memory into an ordinary failure with a message. The temporary file is
// removed first, so that no half-written one stays beside the output.
int main(int argc, char **argv) {
  // A file too large for the memory there is fails the run, not the
  // program: what it was writing is removed.
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc &) {
    file_replacements_remove_under_way();
    std::fprintf(stderr, "vemix-run: Out of memory\n");
    return 1;
  }
}
