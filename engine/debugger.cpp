#include "engine/debugger.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/headless.h"
#include "base/replace_file.h"
#include "machine/common.h"
#include "machine/screen.h"
#include "machine/z80.h"
#include "machine/z80_disasm.h"
#include "machine/machine.h"

namespace {

constexpr int ADDRESS_SPACE = 65536;
constexpr int DUMP_LINE_BYTES = 16;

// The mode each value of im stands for (ED 4E and 6E, IM 0/1, as 0).
constexpr int INTERRUPT_MODES[4] = {0, 0, 1, 2};

unsigned char break_at[ADDRESS_SPACE];
int breaks_armed;
int break_hit;
std::vector<debug_poke_t> pokes_due;

file_replacement_t trace_file;
std::string trace_path;
int tracing;
long trace_lines_left;
int trace_error;  // errno of the trace's first failed write, or 0
// The instruction begun by the last pass, written once it has finished.
struct traced_t {
  int pending;
  int frame;
  unsigned tstate;
  unsigned short pc;
  unsigned char bytes[Z80_DISASM_MAX_BYTES];
} traced;

unsigned short pair(unsigned char high, unsigned char low) { return static_cast<unsigned short>(high << 8 | low); }

// "3E 0A": an instruction's bytes as the trace and the disassembly show them.
std::string hex_bytes(const unsigned char *bytes, int length) {
  std::string hex;
  for (int n = 0; n < length; n++) {
    char one[4];
    std::snprintf(one, sizeof one, n ? " %02X" : "%02X", bytes[n]);
    hex += one;
  }
  return hex;
}

unsigned char refresh_register(void) { return static_cast<unsigned char>((r & 0x80) | (radjust & 0x7F)); }

void write_trace_line(void) {
  char text[Z80_DISASM_TEXT_SIZE];
  const int length = z80_disassemble(traced.bytes, traced.pc, text);
  const std::string bytes = hex_bytes(traced.bytes, length);
  std::fprintf(trace_file.fp, "%7d %5u %04X  %-11s  %-20s AF=%04X BC=%04X DE=%04X HL=%04X IX=%04X IY=%04X SP=%04X\n",
               traced.frame, traced.tstate, traced.pc, bytes.c_str(), text, pair(a, f), pair(b, c), pair(d, e), pair(h, l),
               ix, iy, sp);
  traced.pending = 0;
  if (--trace_lines_left == 0) tracing = 0;
  // A trace that cannot be written (a full disk, a file-size limit) ends
  // the run at once: the rest would be lost as well.
  if (std::ferror(trace_file.fp)) {
    trace_error = errno;
    tracing = 0;
  }
}

// Before every pass of a watched run.
int watch(void) {
  if (!pokes_due.empty()) {
    for (const debug_poke_t &poke : pokes_due) storefunc(static_cast<unsigned short>(poke.address), static_cast<unsigned char>(poke.value));
    pokes_due.clear();
  }
  // A pass that follows a prefix continues the instruction it began.
  if (new_ixoriy) return 0;
  if (traced.pending) write_trace_line();
  if (trace_error) return 1;
  if (z80_next_pass_is_forced_nop()) return 0;
  if (breaks_armed && break_at[pc]) {
    break_at[pc] = 0;  // the first time only
    break_hit = 1;
    return 1;
  }
  if (tracing) {
    traced.pending = 1;
    traced.frame = frames;
    traced.tstate = tstates;
    traced.pc = pc;
    for (int n = 0; n < Z80_DISASM_MAX_BYTES; n++) traced.bytes[n] = mem_peek(pc + n);
  }
  return 0;
}

}  // namespace

int debug_parse_number(const char *text, long low, long high, long *value) {
  int base = 10;
  if (text[0] == '$') {
    base = 16;
    text++;
  } else if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text += 2;
  }
  // Digits only: strtol would also take a sign or leading spaces.
  if (!*text) return 1;
  for (const char *p = text; *p; p++) {
    const bool digit = base == 16 ? std::strchr("0123456789abcdefABCDEF", *p) != nullptr : (*p >= '0' && *p <= '9');
    if (!digit) return 1;
  }
  errno = 0;
  const long n = std::strtol(text, nullptr, base);
  if (errno || n < low || n > high) return 1;
  *value = n;
  return 0;
}

// Splits text at the separator into two numbers.
static int parse_pair(const char *text, char separator, long high_first, long low_second, long high_second,
                      long *first, long *second) {
  const char *at = std::strchr(text, separator);
  if (!at) return 1;
  const std::string head(text, at);
  return debug_parse_number(head.c_str(), 0, high_first, first) || debug_parse_number(at + 1, low_second, high_second, second);
}

int debug_parse_range(const char *text, int *address, int *length) {
  long first = 0, second = 0;
  if (parse_pair(text, ':', ADDRESS_SPACE - 1, 1, ADDRESS_SPACE, &first, &second)) return 1;
  if (first + second > ADDRESS_SPACE) return 1;
  *address = static_cast<int>(first);
  *length = static_cast<int>(second);
  return 0;
}

int debug_parse_poke(const char *text, debug_poke_t *poke) {
  long first = 0, second = 0;
  if (parse_pair(text, '=', ADDRESS_SPACE - 1, 0, 255, &first, &second)) return 1;
  poke->address = static_cast<int>(first);
  poke->value = static_cast<int>(second);
  return 0;
}

int debugger_start(const debug_options_t &options) {
  std::memset(break_at, 0, sizeof break_at);
  for (int address : options.breaks) break_at[address & (ADDRESS_SPACE - 1)] = 1;
  breaks_armed = !options.breaks.empty();
  break_hit = 0;
  pokes_due = options.pokes;
  traced.pending = 0;
  tracing = 0;
  trace_error = 0;
  trace_path = options.trace_path;
  // With a limit of 0 the trace is still written, empty, so no older trace
  // is left there to be taken for this run's.
  if (!trace_path.empty()) {
    if (file_replacement_open(&trace_file, trace_path.c_str())) {
      std::fprintf(stderr, "vemix-run: Cannot write to %s: %s\n", trace_path.c_str(), trace_file.failure);
      return 1;
    }
    tracing = options.trace_limit > 0;
    trace_lines_left = options.trace_limit;
  }
  const bool watched = breaks_armed || tracing || !pokes_due.empty();
  headless.watch = watched ? watch : nullptr;
  return 0;
}

int debugger_finish(void) {
  headless.watch = nullptr;
  if (trace_path.empty() || !trace_file.fp) return 0;
  if (traced.pending && !trace_error) write_trace_line();
  tracing = 0;
  const int failed = file_replacement_commit(&trace_file);
  trace_file.fp = nullptr;
  if (failed)
    std::fprintf(stderr, "vemix-run: Cannot write to %s: %s\n", trace_path.c_str(),
                 trace_error ? std::strerror(trace_error) : trace_file.failure);
  return failed;
}

int debugger_break_hit(void) { return break_hit; }

void debug_print_registers(std::FILE *out) {
  std::fprintf(out, "Break at %04X, frame %d, T-state %u\n", pc, frames, tstates);
  std::fprintf(out, "AF=%04X BC=%04X DE=%04X HL=%04X IX=%04X IY=%04X SP=%04X PC=%04X\n", pair(a, f), pair(b, c),
               pair(d, e), pair(h, l), ix, iy, sp, pc);
  std::fprintf(out, "AF'=%04X BC'=%04X DE'=%04X HL'=%04X\n", pair(a1, f1), pair(b1, c1), pair(d1, e1), pair(h1, l1));
  std::fprintf(out, "I=%02X R=%02X IFF1=%d IFF2=%d IM=%d\n", i, refresh_register(), iff1 ? 1 : 0, iff2 ? 1 : 0,
               INTERRUPT_MODES[im & 3]);
}

void debug_print_dump(std::FILE *out, int address, int length) {
  for (int line = 0; line < length; line += DUMP_LINE_BYTES) {
    const int count = length - line < DUMP_LINE_BYTES ? length - line : DUMP_LINE_BYTES;
    std::string hex, text;
    for (int n = 0; n < DUMP_LINE_BYTES; n++) {
      char one[4] = "   ";
      if (n < count) std::snprintf(one, sizeof one, " %02x", mem_peek(address + line + n));
      hex += one;
      if (n < count) {
        const int code = mem_peek(address + line + n);
        // One cell per byte: codes that are no character (keywords and
        // the like) show as '.'.
        text += (code & 0x40) ? std::string(".") : screen_cell_text(code, zx80);
      }
    }
    std::fprintf(out, "%04x:%s  %s\n", (address + line) & 0xFFFF, hex.c_str(), text.c_str());
  }
}

void debug_print_disassembly(std::FILE *out, int address, int length) {
  for (int at = address; at < address + length;) {
    unsigned char bytes[Z80_DISASM_MAX_BYTES];
    for (int n = 0; n < Z80_DISASM_MAX_BYTES; n++) bytes[n] = mem_peek(at + n);
    char text[Z80_DISASM_TEXT_SIZE];
    const int size = z80_disassemble(bytes, static_cast<unsigned short>(at), text);
    std::fprintf(out, "%04X  %-11s  %s\n", at & 0xFFFF, hex_bytes(bytes, size).c_str(), text);
    at += size;
  }
}
