// Speed of the processor core on a mix of typical ROM-like code (loads,
// 8-bit arithmetic, relative jumps, a call, (IY+d) accesses, BIT, a short
// LDIR) in flat RAM, through z80_step and through the full instruction loop
// with its display and frame bookkeeping, and on the first groups of the
// zexdoc exerciser through the flat run cpm-run uses. Reports emulated
// T-states per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/headless.h"
#include "engine/run_loop.h"
#include "engine/sdl_start_up.h"
#include "machine/common.h"
#include "machine/z80.h"
#include "base/front_end.h"
#include "machine/machine.h"
#include "support/z80tests.h"
#include "tools/cpm.h"

namespace {

const unsigned char mix_program[] = {
    0x21, 0x00, 0x50,  // 4000 start: LD HL,0x5000
    0x11, 0x00, 0x60,  // 4003 LD DE,0x6000
    0x06, 0x20,        // 4006 LD B,32
    0x7E,              // 4008 loop: LD A,(HL)
    0xC6, 0x03,        // 4009 ADD A,3
    0x77,              // 400B LD (HL),A
    0x12,              // 400C LD (DE),A
    0x23,              // 400D INC HL
    0x13,              // 400E INC DE
    0xFE, 0x40,        // 400F CP 0x40
    0x38, 0x01,        // 4011 JR C,+1
    0x3C,              // 4013 INC A
    0xCD, 0x30, 0x40,  // 4014 CALL sub
    0xFD, 0x7E, 0x05,  // 4017 LD A,(IY+5)
    0xFD, 0x77, 0x06,  // 401A LD (IY+6),A
    0xCB, 0x47,        // 401D BIT 0,A
    0x10, 0xE7,        // 401F DJNZ loop
    0x01, 0x10, 0x00,  // 4021 LD BC,16
    0x21, 0x00, 0x50,  // 4024 LD HL,0x5000
    0x11, 0x00, 0x70,  // 4027 LD DE,0x7000
    0xED, 0xB0,        // 402A LDIR
    0xC3, 0x00, 0x40,  // 402C JP start
    0x00, 0x00, 0x00,  // 402F
    0xC5,              // 4030 sub: PUSH BC
    0x4F,              // 4031 LD C,A
    0x79,              // 4032 LD A,C
    0xA7,              // 4033 AND A
    0x28, 0x02,        // 4034 JR Z,+2
    0x0D,              // 4036 DEC C
    0x00,              // 4037 NOP
    0xC1,              // 4038 POP BC
    0xC9,              // 4039 RET
};

void setup_machine() {
  std::memset(mem, 0, MEM_SIZE);
  mem_map_flat();
  std::memcpy(mem + 0x4000, mix_program, sizeof mix_program);
  emulator.autoload = 0;
  vsync = hsyncgen = nmigen = 0;
  loop_stop = 0;
  mainloop_start();
  pc = 0x4000;
  sp = 0x7F00;
  iy = 0x4400;
}

void BM_Z80StepMix(benchmark::State &state) {
  setup_machine();
  unsigned long long total = 0;
  for (auto _ : state) {
    for (int k = 0; k < 10000; k++) total += (unsigned)z80_step();
    tstates = 0;
  }
  state.counters["Tstates/s"] = benchmark::Counter((double)total, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Z80StepMix);

void BM_MainloopMix(benchmark::State &state) {
  setup_machine();
  long long frames_run = 0;
  for (auto _ : state) {
    for (int frame = 0; frame < 10; frame++) machine_run_frame();
    frames_run += 10;
  }
  state.counters["Tstates/s"] =
      benchmark::Counter((double)frames_run * tsmax, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MainloopMix);

// zexdoc's output lines so far, for a run that stops after the first groups.
struct zexdoc_lines_t {
  int lines, wanted;
};

void count_lines(int ch, void *context) {
  if (ch == '\n') static_cast<zexdoc_lines_t *>(context)->lines++;
}

bool enough_lines(void *context) {
  const zexdoc_lines_t *seen = static_cast<const zexdoc_lines_t *>(context);
  return seen->lines >= seen->wanted;
}

// The exerciser's banner and its first two instruction groups (<adc,sbc>
// and add hl: 16-bit arithmetic, the CRC loop of loads, XOR and rotates).
constexpr int ZEXDOC_FIRST_LINES = 3;

void BM_ZexdocFirstGroups(benchmark::State &state) {
  const std::string path = vemix_test::z80tests_dir() + "/zexdoc.com";
  std::FILE *fp = std::fopen(path.c_str(), "rb");
  if (!fp) {
    state.SkipWithError("zexdoc.com missing in ../shared/z80tests");
    return;
  }
  std::vector<unsigned char> program(cpm::PROGRAM_MAX);
  program.resize(std::fread(program.data(), 1, program.size(), fp));
  std::fclose(fp);
  unsigned long long total = 0;
  for (auto _ : state) {
    cpm::start(program.data(), program.size());
    zexdoc_lines_t seen = {0, ZEXDOC_FIRST_LINES};
    total += cpm::run(~0ULL, count_lines, &seen, enough_lines).tstates;
  }
  state.counters["Tstates/s"] = benchmark::Counter((double)total, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ZexdocFirstGroups)->Unit(benchmark::kMillisecond);

}  // namespace
