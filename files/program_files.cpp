// Program files in and out of the emulated memory.
//
// A program file is a raw copy of the RAM from a fixed address (0x4009 on
// the ZX81, 0x4000 on the ZX80) with no header; a ZX81 .p81 file puts the
// program's name before it and may hold several. Files come from the ROM's
// LOAD and SAVE traps, the command line and the file selector.
#include "files/program_files.h"
#include "base/regular_file.h"
#include "base/strings.h"

#include "files/file_list.h"
#include "files/program_names.h"

#include "base/dirs.h"
#include "base/notification.h"
#include "base/paths.h"
#include "base/replace_file.h"
#include "files/p81.h"
#include "files/tape.h"
#include "machine/common.h"
#include "base/front_end.h"
#include "machine/z80.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

int loadsave_current_model(void) { return emulator_model(); }

namespace {

constexpr int NOTIFY_MS = 1250;
constexpr const char *INCOMPATIBLE_FILE = "File type is incompatible with machine model.";
constexpr const char *LOAD_TITLE = "Load";
constexpr int NAME_MAX_CHARS = PATH_BUFFER_SIZE - 1;
constexpr int ZX80_AUTO_NUMBER_MAX = 9999;  // "%04i" names read back by "%4d"

// Where a program file lies in memory, by model.
struct program_layout {
  int is_zx80;
  int first;        // address of the file's first byte
  int eline_var;    // address of E_LINE, the end of the program and variables
  const program_extensions_t &extensions;
};
constexpr program_layout ZX81_LAYOUT = {0, 0x4009, 0x4014, ZX81_PROGRAM_EXTENSIONS};
constexpr program_layout ZX80_LAYOUT = {1, 0x4000, 0x400A, ZX80_PROGRAM_EXTENSIONS};

const program_layout *layout_of_model() {
  switch (emulator_model()) {
    case 0: return &ZX81_LAYOUT;
    case 1: return &ZX80_LAYOUT;
    default: return nullptr;
  }
}

constexpr int RAM_START = 0x4000;

// RAM size in KiB clamped to what a program file may fill (1 ... 48).
int loadable_kib() {
  int kib = machine_settings.ramsize;
  if (kib < 1) return 1;
  return kib > 48 ? 48 : kib;
}

bool has_model_extension(const char *name, const program_layout &layout) {
  return program_file_has_extension(name, layout.extensions);
}



int peek16(int address) { return mem_peek(address) | (mem_peek(address + 1) << 8); }

// Why a program's bytes (from layout.first) cannot be what LOAD would
// have brought into the RAM of kib KiB: E_LINE, which ends them, must lie
// after itself, within the bytes and within the RAM. The rest of the
// system variables may hold anything: some programs put code over them.
// Returns false, or true with the reason.
bool program_refused(const std::vector<unsigned char> &bytes, const program_layout &layout, int kib, std::string *reason) {
  const std::size_t e_line_at = static_cast<std::size_t>(layout.eline_var - layout.first);
  if (bytes.size() < e_line_at + 2) {
    *reason = "it ends before its system variables do";
    return true;
  }
  const int e_line = bytes[e_line_at] | bytes[e_line_at + 1] << 8;
  char text[96];
  if (e_line < layout.eline_var + 2) {
    std::snprintf(text, sizeof text, "its E_LINE (0x%04X) lies before the end of E_LINE itself", e_line);
  } else if (e_line > RAM_START + kib * 1024) {
    std::snprintf(text, sizeof text, "its E_LINE (0x%04X) lies beyond the %d KiB of RAM", e_line, kib);
  } else if (static_cast<std::size_t>(e_line - layout.first) > bytes.size()) {
    std::snprintf(text, sizeof text, "its E_LINE (0x%04X) lies beyond its %zu bytes", e_line, bytes.size());
  } else {
    return false;
  }
  *reason = text;
  return true;
}

}  // namespace

void notify_failed(const char *title) { notification_show(title, "Failed", NOTIFY_MS); }

void report_load_failure(const std::string &words) {
  std::fprintf(stderr, "%s: %s\n", "sdl_load_file", words.c_str());
  notification_show(LOAD_TITLE, words.c_str(), LOAD_FAILURE_NOTIFY_MS);
}

namespace {

// The save-state slots belong to the program last loaded or saved.
void remember_program(const char *path) {
  std::snprintf(load_file_dialog.last_loaded, sizeof load_file_dialog.last_loaded, "%s", path);
}

// ---------------------------------------------------------------------------
// Names in the machines' character sets.

struct charset {
  const char *punctuation;  // codes first_code ... translated for file names
  int first_code;
  int quote_code;           // the code that gives a double quote outside the table, or -1
};
constexpr charset ZX81_CHARSET = {"\"_$:?()><=+-*/;,.", 11, -1};
constexpr charset ZX80_CHARSET = {"_$:?()-+*/=><;,.", 12, 1};

char translate(const charset &set, int code) {
  int count = static_cast<int>(std::strlen(set.punctuation));
  if (code == 0) return ' ';
  if (code == set.quote_code) return '"';
  if (code >= set.first_code && code < set.first_code + count) return set.punctuation[code - set.first_code];
  if (code >= 28 && code <= 37) return static_cast<char>(code + 20);
  if (code >= 38 && code <= 63) return static_cast<char>(code + 59);
  return '_';
}

// Converts at most max_chars characters at address into out; the character
// with bit 7 set is the last one. A "/" would lead the name out of its
// directory, so it becomes "_".
char *convert_name(const charset &set, int address, int max_chars, char *out) {
  if (max_chars > NAME_MAX_CHARS) max_chars = NAME_MAX_CHARS;
  int n = 0;
  while (n < max_chars) {
    unsigned char byte = mem_peek(address + n);
    char ch = translate(set, byte & 0x7F);
    out[n++] = ch == '/' ? '_' : ch;
    if (byte & 0x80) break;
  }
  out[n] = '\0';
  return out;
}

// Builds directory "/" name into out; an empty directory means the working
// directory. Returns 0, or 1 when the path does not fit.
int selector_path(char *out, const char *name) {
  if (load_file_dialog.dir[0] == '\0') {
    out[0] = '\0';
    return path_append(out, PATH_BUFFER_SIZE, name);
  }
  const char *parts[] = {load_file_dialog.dir, name};
  return path_join(out, PATH_BUFFER_SIZE, parts, 2);
}

// Appends ext to name (a name buffer) unless it already ends with one of
// the model's extensions. Returns 0, or 1 when the result does not fit.
int add_default_extension(char *name, const program_layout &layout) {
  if (has_model_extension(name, layout)) return 0;
  return path_append(name, PATH_BUFFER_SIZE, layout.extensions.saved);
}

// ---------------------------------------------------------------------------
// Loading.

// The processor, stack and system variables as the ROM leaves them when a
// LOAD has just completed, so that a program loaded straight after a reset
// continues as if loaded from tape.
void set_start_state(int kib) {
  int ramsize = machine_settings.ramsize;
  sp = static_cast<unsigned short>(ramsize < 16 ? 0x4000 + kib * 1024 - 4 : 0x7FFC);
  iff1 = iff2 = 0;
  im = 2;
  iy = 0x4000;
  r = 0xDD;
  if (emulator_model() == 1) {
    pc = 0x0283;
    a = 0x00; f = 0x44; b = 0x00; c = 0x00; d = 0x07; e = 0xAE; h = 0x40; l = 0x2A;
    a1 = 0x00; f1 = 0x00; b1 = 0x00; c1 = 0x21; d1 = 0xD8; e1 = 0xF0; h1 = 0xD8; l1 = 0xF0;
    ix = 0x0000;
    i = 0x0E;
    radjust = 0x6A;
    const unsigned char stack[4] = {0x47, 0x04, static_cast<unsigned char>(ramsize == 16 ? 0x22 : 0xBA), 0x3F};
    std::memcpy(mem + sp, stack, sizeof stack);
    return;
  }
  bool big = ramsize >= 4;
  pc = 0x0207;
  a = 0x0B; f = 0x00; b = 0x00; c = 0x02;
  d = big ? 0x43 : 0x40; e = 0x9B; h = big ? 0x43 : 0x40; l = 0x99;
  a1 = big ? 0xEC : 0xF8; f1 = 0xA9; b1 = big ? 0x81 : 0x00; c1 = big ? 0x02 : 0x00;
  d1 = 0x00; e1 = 0x2B; h1 = 0x00; l1 = 0x00;
  ix = 0x0281;
  i = 0x1E;
  radjust = big ? 0xA9 : 0xA4;
  const unsigned char stack[4] = {0x76, 0x06, 0x00, 0x3E};
  std::memcpy(mem + sp, stack, sizeof stack);
  int ramtop = sp + 4;
  const unsigned char sysvars[9] = {0xFF, 0x80,
                                    static_cast<unsigned char>(sp & 0xFF), static_cast<unsigned char>(sp >> 8),
                                    static_cast<unsigned char>(ramtop & 0xFF), static_cast<unsigned char>(ramtop >> 8),
                                    0x00, 0xFE, 0xFF};
  std::memcpy(mem + 0x4000, sysvars, sizeof sysvars);
}

// Opens name in the selector's directory, or else the same name in upper
// case; path holds the one tried last.
FILE *open_in_either_case(const char *name, char *path) {
  FILE *fp = selector_path(path, name) ? nullptr : open_regular_file(path);
  if (fp) return fp;
  if (selector_path(path, strtoupper(name))) return nullptr;
  return open_regular_file(path);
}

// Opens the file that the named ZX81 LOAD asks for: the converted name
// with the program file's extension, then (for a name without one) the
// .p81 file and the tapes of that name.
FILE *open_named(int address, char *path) {
  char name[PATH_BUFFER_SIZE];
  convert_name(ZX81_CHARSET, address, NAME_MAX_CHARS, name);
  const bool typed_extension = program_name_loads(name, ZX81_LAYOUT.is_zx80);
  char program[PATH_BUFFER_SIZE];
  std::memcpy(program, name, sizeof program);
  if (!typed_extension && add_default_extension(program, ZX81_LAYOUT)) return nullptr;
  FILE *fp = open_in_either_case(program, path);
  for (const char *ext : {P81_EXTENSION, ".tzx", ".wav"}) {
    if (fp || typed_extension) break;
    char tape[PATH_BUFFER_SIZE];
    std::memcpy(tape, name, sizeof tape);
    if (path_append(tape, sizeof tape, ext) == 0) fp = open_in_either_case(tape, path);
  }
  return fp;
}

// The selector's chosen entry, or null when there is none.
const char *selected_entry() {
  const load_file_dialog_t &fd = load_file_dialog;
  if (!fd.list || fd.entry_size <= 0 || fd.selected_row < 0 || fd.selected_row >= fd.entry_count) return nullptr;
  const char *entry = fd.list + static_cast<long>(fd.entry_size) * fd.selected_row;
  if (!std::memchr(entry, '\0', fd.entry_size)) return nullptr;
  return entry;
}

// Opens the selector's chosen entry in its directory.
FILE *open_selected(char *path) {
  const char *entry = selected_entry();
  if (!entry) return nullptr;
  FILE *fp = selector_path(path, entry) ? nullptr : open_regular_file(path);
  if (!fp) report_load_failure(std::string("Cannot read from ") + path);
  return fp;
}

// Opens the file for the method; reports a failure as the method does.
// Returns null when nothing is to be loaded.
FILE *open_for_method(int parameter, int method, const program_layout &layout, char *path) {
  FILE *fp = nullptr;
  switch (method) {
    case LOAD_VIA_COMMAND_LINE:
      std::snprintf(path, PATH_BUFFER_SIZE, "%.*s", static_cast<int>(sizeof com_line.filename - 1),
                    com_line.filename);
      if (!program_name_loads(path, layout.is_zx80)) {
        report_load_failure(INCOMPATIBLE_FILE);
        return nullptr;
      }
      fp = open_regular_file(path);
      if (!fp) report_load_failure(std::string("Cannot read from ") + path);
      return fp;
    case LOAD_VIA_SELECTOR:
      return open_selected(path);
    case LOAD_VIA_ROM_NAMED:
      fp = open_named(parameter, path);
      if (!fp) report_load_failure(std::string("Cannot read from ") + path);
      return fp;
    case LOAD_VIA_ROM_UNNAMED:
      // The selector has been shown and its entry chosen (ui/traps.cpp).
      return open_selected(path);
    default:
      return nullptr;
  }
}

// The program name a load asks for in a file of named programs: the named
// LOAD's name (at most max characters), else none (the first program).
std::vector<unsigned char> asked_name(int parameter, int method, std::size_t max) {
  std::vector<unsigned char> name;
  for (int at = parameter; method == LOAD_VIA_ROM_NAMED && name.size() < max; at++) {
    name.push_back(mem_peek(at));
    if (name.back() & 0x80) break;
  }
  // LOAD "GAME.TZX" or "GAME.P81" asks for the program GAME.
  const std::size_t ext_size = 4;
  const char *typed = strzx81_to_ascii(parameter);
  if (name.size() > ext_size && (program_name_is_tape(typed) || program_name_is_p81(typed))) {
    name.resize(name.size() - ext_size);
    name.back() |= 0x80;
  }
  return name;
}

// Tells why a load of path gives no program.
void report_refusal(const char *path, const std::string &reason) {
  report_load_failure(std::string("Cannot load ") + path + ": " + reason);
}

// The program of a .p81 file open in fp, as read_tape_program.
int read_p81_program(FILE *fp, int parameter, int method, const char *path, std::vector<unsigned char> *bytes) {
  // One byte more than a .p81 file may hold tells a larger file.
  std::vector<unsigned char> file(P81_FILE_MAX + 1);
  file.resize(std::fread(file.data(), 1, file.size(), fp));
  const std::vector<unsigned char> name = asked_name(parameter, method, P81_NAME_MAX);
  p81_program_t program;
  const p81_result_t result = file.size() > P81_FILE_MAX
                                  ? P81_TOO_LARGE
                                  : p81_find(file.data(), file.size(), name.empty() ? nullptr : name.data(), name.size(), &program);
  if (result != P81_FOUND) {
    report_refusal(path, p81_result_text(result));
    return 1;
  }
  bytes->assign(file.begin() + static_cast<long>(program.data_at),
                file.begin() + static_cast<long>(program.data_at + program.data_length));
  return 0;
}

// The program of a tape: the one whose name the named LOAD gives, or the
// first. Its bytes, or 1 with the reason on standard error (and, for a
// load the user started in the machine, a notification).
int read_tape_program(int parameter, int method, const char *path, const program_layout &layout,
                      std::vector<unsigned char> *bytes) {
  const std::vector<unsigned char> name = asked_name(parameter, method, TAPE_NAME_MAX);
  tape_t tape;
  std::string error;
  const tape_program_t *program = nullptr;
  if (tape_read_file(path, &tape, &error) == 0) {
    // A tape of neither machine is told by the search below.
    if (tape.is_zx80 != layout.is_zx80 && (tape.is_zx80 || tape.zx80_reason.empty()))
      error = tape.is_zx80 ? "holds a ZX80 program, which the ZX81 cannot load"
                           : "holds a ZX81 program, which the ZX80 cannot load";
    else program = tape_find_program(tape, name.data(), name.size(), &error);
  }
  if (!program) {
    report_load_failure(std::string(path) + " " + error);
    return 1;
  }
  *bytes = program->data;
  return 0;
}

// Tapes of either model, .p81 files of the ZX81.
bool holds_named_programs(const char *path, const program_layout &layout) {
  return program_name_is_tape(path) || (&layout == &ZX81_LAYOUT && program_name_is_p81(path));
}

// The program a load takes from a tape or a .p81 file open in fp, as
// read_tape_program (which maps the tape's file by its path).
int read_named_program(FILE *fp, int parameter, int method, const char *path, const program_layout &layout,
                       std::vector<unsigned char> *bytes) {
  if (program_name_is_p81(path)) return read_p81_program(fp, parameter, method, path, bytes);
  return read_tape_program(parameter, method, path, layout, bytes);
}

// Closes the file a load opened, however the load ends.
struct file_closer {
  void operator()(FILE *fp) const { std::fclose(fp); }
};
using open_file = std::unique_ptr<FILE, file_closer>;

// The program of the selector's entry that selected_program_refused read,
// kept for the load after the reset, so that a slow tape is decoded once.
struct chosen_program_t {
  char path[PATH_BUFFER_SIZE];
  std::vector<unsigned char> bytes;
};
chosen_program_t chosen_program;

// Takes the program kept for path, if any; it is kept for one load only.
bool take_chosen_program(const char *path, std::vector<unsigned char> *bytes) {
  const bool kept = chosen_program.path[0] && std::strcmp(chosen_program.path, path) == 0;
  if (kept) bytes->swap(chosen_program.bytes);
  chosen_program.path[0] = '\0';
  std::vector<unsigned char>().swap(chosen_program.bytes);
  return kept;
}

// Reads the program a load asks for into *bytes (at most limit bytes of a
// program file): the whole file for a program file, the program taken
// from a tape or a .p81 file. 0, or 1 with the reason told.
int read_program(FILE *fp, int parameter, int method, const char *path, const program_layout &layout,
                 std::size_t limit, std::vector<unsigned char> *bytes) {
  if (holds_named_programs(path, layout)) {
    if (method == LOAD_VIA_SELECTOR && take_chosen_program(path, bytes)) return 0;
    return read_named_program(fp, parameter, method, path, layout, bytes);
  }
  bytes->resize(limit);
  bytes->resize(std::fread(bytes->data(), 1, limit, fp));
  return 0;
}

// The load of the file open in fp.
int load_program(FILE *fp, int parameter, int method, const char *path, const program_layout &layout) {
  const int kib = loadable_kib();
  // The limit keeps the copy inside the RAM, well inside mem.
  const std::size_t limit = static_cast<std::size_t>(RAM_START + kib * 1024 - layout.first);
  std::vector<unsigned char> bytes;
  if (read_program(fp, parameter, method, path, layout, limit, &bytes)) return 1;
  std::string reason;
  if (program_refused(bytes, layout, kib, &reason)) {
    report_refusal(path, reason);
    return 1;
  }
  if (method == LOAD_VIA_COMMAND_LINE || method == LOAD_VIA_SELECTOR) set_start_state(kib);
  // A program shorter than the RAM fills only its own length; the bytes of
  // a longer file after E_LINE are copied as far as the RAM goes.
  std::memcpy(mem + layout.first, bytes.data(), bytes.size() < limit ? bytes.size() : limit);
  remember_program(path);
  // A load that worked ends what a failed one before it was telling.
  if (notification_pending() && std::strcmp(notification_current().title, LOAD_TITLE) == 0) notification_show("", "", 0);
  return 0;
}

void report_out_of_memory(const char *path) { report_refusal(path, "there is not memory enough to read it"); }

}  // namespace

int selected_program_refused(void) {
  const program_layout *layout = layout_of_model();
  const char *entry = selected_entry();
  char path[PATH_BUFFER_SIZE];
  chosen_program.path[0] = '\0';
  if (!layout || !entry || selector_path(path, entry) || !holds_named_programs(path, *layout)) return 0;
  // A file that cannot be opened is reported by the load itself.
  const open_file file(open_regular_file(path));
  if (!file) return 0;
  try {
    if (read_named_program(file.get(), 0, LOAD_VIA_SELECTOR, path, *layout, &chosen_program.bytes)) return 1;
  } catch (const std::bad_alloc &) {
    report_out_of_memory(path);
    return 1;
  }
  std::strcpy(chosen_program.path, path);
  return 0;
}

int program_file_load(int parameter, int method) {
  const program_layout *layout = layout_of_model();
  if (!layout) {
    if (method == LOAD_VIA_COMMAND_LINE) report_load_failure(INCOMPATIBLE_FILE);
    return 1;
  }
  char path[PATH_BUFFER_SIZE];
  const open_file file(open_for_method(parameter, method, *layout, path));
  if (!file) return 1;
  // Everything is read and checked before memory changes: a file that is
  // no program, or one that memory cannot hold, leaves the machine as it is.
  try {
    return load_program(file.get(), parameter, method, path, *layout);
  } catch (const std::bad_alloc &) {
    report_out_of_memory(path);
    return 1;
  }
}

namespace {

// ---------------------------------------------------------------------------
// Saving.

// Finds the name of a ZX80 program: the quoted text after the first
// REM SAVE " in the program area that has any. Returns 1 when found.
int zx80_program_name(char *name) {
  const int vars = peek16(0x4008);
  auto ends_name = [vars](int at) {
    unsigned char byte = mem_peek(at);
    return at >= vars || byte == 0x01 || byte == 0x76 || (byte & 0x80);
  };
  for (int p = 0x4028; p < vars; p++) {
    if (mem_peek(p) != 0xFE || mem_peek(p + 1) != 0xEA || mem_peek(p + 2) != 0x01) continue;
    int start = p + 3;
    if (ends_name(start)) {
      p += 3;  // the loop's step makes it p + 4
      continue;
    }
    int end = start;
    while (!ends_name(end) && end - start < NAME_MAX_CHARS) end++;
    convert_name(ZX80_CHARSET, start, end - start, name);
    return 1;
  }
  return 0;
}

// Builds the host path of the program to save, or returns 1.
int save_path(int parameter, int method, char *path) {
  char name[PATH_BUFFER_SIZE];
  if (method == SAVE_VIA_ROM_NAMED) {
    convert_name(ZX81_CHARSET, parameter, NAME_MAX_CHARS, name);
    if (add_default_extension(name, ZX81_LAYOUT)) return 1;
    return selector_path(path, name);
  }
  if (!zx80_program_name(name)) {
    const char *dir = load_file_dialog.dir[0] ? load_file_dialog.dir : ".";
    int number = get_filename_next_highest(dir, "zx80prog%4d");
    // 0: the directory cannot be read. Past 9999 the number would be read
    // back with four digits and the next save would replace this one.
    if (number < 1 || number > ZX80_AUTO_NUMBER_MAX) return 1;
    std::snprintf(name, sizeof name, "zx80prog%04i.o", number);
  }
  if (selector_path(path, name)) return 1;
  if (has_model_extension(path, ZX80_LAYOUT)) return 0;
  return path_append(path, PATH_BUFFER_SIZE, ZX80_LAYOUT.extensions.saved);
}

}  // namespace

int program_file_save(int parameter, int method) {
  const program_layout *layout = layout_of_model();
  char path[PATH_BUFFER_SIZE];
  if (!layout || save_path(parameter, method, path)) return 1;
  int end = peek16(layout->eline_var);
  if (end <= layout->first) return 1;
  std::vector<unsigned char> bytes;
  for (int at = layout->first; at < end; at++) bytes.push_back(mem_peek(at));
  const char *failure = nullptr;
  if (write_file_replacing(path, bytes.data(), bytes.size(), &failure)) {
    std::fprintf(stderr, "%s: Cannot write to %s: %s\n", "sdl_save_file", path, failure);
    return 1;
  }
  remember_program(path);
  // The new file may come before the chosen one: the chosen one stays chosen.
  load_file_dialog_dirlist_refresh();
  return 0;
}

char *strzx81_to_ascii(int address) {
  static char name[PATH_BUFFER_SIZE];
  return convert_name(ZX81_CHARSET, address, NAME_MAX_CHARS, name);
}

char *strzx80_to_ascii(int address) {
  static char name[PATH_BUFFER_SIZE];
  return convert_name(ZX80_CHARSET, address, NAME_MAX_CHARS, name);
}
