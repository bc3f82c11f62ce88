// Runs a CP/M .com program on the emulated processor (tools/cpm.h: flat
// 64 KiB of RAM, BDOS calls 2 and 9 on standard output, the end at
// 0x0000), or fails when it runs past --max-tstates. The T-states executed
// and the speed go to standard error.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/regular_file.h"
#include "tools/cpm.h"

// Far more than the longest exerciser needs (about 10^10), so a program
// that never returns ends the run instead of holding it for ever.
static constexpr unsigned long long DEFAULT_MAX_TSTATES = 100000000000ULL;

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

static void put_stdout(int ch, void *) { std::putchar(ch); }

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
  static unsigned char program[cpm::PROGRAM_MAX];
  const size_t size = std::fread(program, 1, sizeof program, fp);
  std::fclose(fp);
  cpm::start(program, size);

  auto start = std::chrono::steady_clock::now();
  const cpm::result_t result = cpm::run(max_tstates, put_stdout, nullptr);
  auto end = std::chrono::steady_clock::now();
  std::fflush(stdout);
  double seconds = std::chrono::duration<double>(end - start).count();
  double speed = seconds > 0 ? result.tstates / seconds / 1e6 : 0.0;
  std::fprintf(stderr, "%llu T-states in %.3f s: %.1f million T-states per second\n", result.tstates, seconds,
               speed);
  if (!result.ended) {
    std::fprintf(stderr, "%s: %s ran for %llu T-states without returning to 0x0000\n", "main", file, max_tstates);
    return 1;
  }
  return 0;
}
