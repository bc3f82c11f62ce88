// Runs a CP/M .com program on the emulated processor in a flat 64 KiB of
// RAM, serving the two console calls of BDOS (C=2 print E, C=9 print the
// '$'-terminated string at DE) on standard output. The program ends when it
// jumps to 0x0000 (a warm boot, or a RET from the top level), or fails when
// it runs past --max-tstates. The T-states executed and the speed go to
// standard error.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/regular_file.h"
#include "machine/common.h"
#include "machine/z80.h"

static constexpr unsigned short LOAD_ADDRESS = 0x0100;
static constexpr unsigned short BDOS_ADDRESS = 0x0005;
// Far more than the longest exerciser needs (about 10^10), so a program
// that never returns ends the run instead of holding it for ever.
static constexpr unsigned long long DEFAULT_MAX_TSTATES = 100000000000ULL;

static void flat_memory(void) {
  std::memset(mem, 0, MEM_SIZE);
  mem_map_flat();
}

static unsigned char peek(unsigned short address) { return memptr[address >> 10][address & 0x3FF]; }

static void bdos_call(void) {
  if (c == 2) {
    std::putchar(e);
  } else if (c == 9) {
    unsigned short p = (unsigned short)((d << 8) | e);
    // A string without its '$' ends after one trip round memory.
    for (int n = 0; n < MEM_SIZE && peek(p) != '$'; n++, p++) std::putchar(peek(p));
  }
  // Return to the caller as the RET at the entry point would.
  pc = (unsigned short)(peek(sp) | (peek((unsigned short)(sp + 1)) << 8));
  sp = (unsigned short)(sp + 2);
}

static int usage(const char *program) {
  std::fprintf(stderr, "usage: %s [--max-tstates N] FILE.com\n", program);
  return 1;
}

// A whole positive decimal number.
static bool parse_count(const char *text, unsigned long long *value) {
  char *end = nullptr;
  if (*text < '0' || *text > '9') return false;
  *value = std::strtoull(text, &end, 10);
  return *end == '\0' && *value > 0 && *value != ~0ULL;
}

int main(int argc, char **argv) {
  unsigned long long max_tstates = DEFAULT_MAX_TSTATES;
  const char *file = nullptr;
  for (int n = 1; n < argc; n++) {
    if (std::strcmp(argv[n], "--max-tstates") == 0) {
      if (n + 1 >= argc || !parse_count(argv[++n], &max_tstates)) return usage(argv[0]);
    } else if (!file && argv[n][0] != '-') {
      file = argv[n];
    } else {
      return usage(argv[0]);
    }
  }
  if (!file) return usage(argv[0]);
  // Only a regular file: a directory would read as an empty program and a
  // pipe would hold the run until something wrote to it.
  std::FILE *fp = open_regular_file(file);
  if (!fp) {
    std::fprintf(stderr, "%s: Cannot read from %s\n", "main", file);
    return 1;
  }
  flat_memory();
  size_t size = std::fread(mem + LOAD_ADDRESS, 1, MEM_SIZE - LOAD_ADDRESS - 2, fp);
  std::fclose(fp);
  (void)size;

  mem[BDOS_ADDRESS] = 0xC9;  // RET, for programs that read the entry point
  mem[0x0006] = 0x00;         // BDOS's address word: top of the program area
  mem[0x0007] = 0xFE;
  // The program returns to 0x0000 with a RET from its top level.
  sp = 0xFFFE;
  mem[0xFFFE] = 0x00;
  mem[0xFFFF] = 0x00;
  pc = LOAD_ADDRESS;
  tstates = 0;

  unsigned long long total = 0;
  auto start = std::chrono::steady_clock::now();
  while (pc != 0x0000 && total < max_tstates) {
    if (pc == BDOS_ADDRESS) {
      bdos_call();
      continue;
    }
    total += (unsigned)z80_step();
    tstates = 0;
  }
  auto end = std::chrono::steady_clock::now();
  std::fflush(stdout);
  double seconds = std::chrono::duration<double>(end - start).count();
  double speed = seconds > 0 ? total / seconds / 1e6 : 0.0;
  std::fprintf(stderr, "%llu T-states in %.3f s: %.1f million T-states per second\n", total, seconds,
               speed);
  if (pc != 0x0000) {
    std::fprintf(stderr, "%s: %s ran for %llu T-states without returning to 0x0000\n", "main", file, max_tstates);
    return 1;
  }
  return 0;
}
