// Runs a CP/M .com program on the emulated processor in a flat 64 KiB of
// RAM, serving the two console calls of BDOS (C=2 print E, C=9 print the
// '$'-terminated string at DE) on standard output. The program ends when it
// jumps to 0x0000 (a warm boot, or a RET from the top level). The T-states
// executed and the speed go to standard error.
#include <chrono>
#include <cstdio>
#include <cstring>

#include "machine/common.h"
#include "machine/z80.h"

static constexpr unsigned short LOAD_ADDRESS = 0x0100;
static constexpr unsigned short BDOS_ADDRESS = 0x0005;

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

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.com\n", argv[0]);
    return 1;
  }
  std::FILE *fp = std::fopen(argv[1], "rb");
  if (!fp) {
    std::fprintf(stderr, "%s: Cannot read from %s\n", "main", argv[1]);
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
  while (pc != 0x0000) {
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
  return 0;
}
