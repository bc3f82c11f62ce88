// The whole machine as its loop leaves it, to compare two runs: the
// processor with its hidden state (MEMPTR, Q, the halt and the prefix),
// the clock, both pictures and the memory as the processor reads it; and a
// run of frames made one z80_pass at a time, against which the loop's
// shortcuts are checked.
#pragma once

#include <vector>

#include "engine/headless.h"
#include "machine/common.h"
#include "machine/machine.h"
#include "machine/z80.h"

namespace vemix_test {

struct machine_snapshot_t {
  std::vector<int> registers;
  std::vector<unsigned char> pictures;
  std::vector<unsigned char> memory;
  bool operator==(const machine_snapshot_t &o) const {
    return registers == o.registers && pictures == o.pictures && memory == o.memory;
  }
};

inline machine_snapshot_t machine_snapshot(void) {
  machine_snapshot_t m;
  m.registers = {a, f, b, c, d, e, h, l, a1, f1, b1, c1, d1, e1, h1, l1, ix, iy, sp, pc, i, radjust,
                 iff1, iff2, im, ixoriy, new_ixoriy, op, intsample, wz, halted, z80_q(), (int)tstates, frames, liney,
                 (int)linestart, (int)nextlinetime, ulacharline, vsynclen, nmipend, intpend};
  m.pictures.assign(scrnbmp, scrnbmp + SCRNBMP_SIZE);
  m.pictures.insert(m.pictures.end(), scrnbmp_new, scrnbmp_new + SCRNBMP_SIZE);
  for (int address = 0; address < MEM_SIZE; address++) m.memory.push_back(mem_peek(address));
  return m;
}

// The frames of a headless run made one z80_pass at a time, with the same
// frame work: a watch that never stops has the run loop's frames make
// every pass alone. per_frame as headless_continue_frames takes it.
inline int never_stop(void) { return 0; }
inline void frames_by_single_passes(int frames, void (*per_frame)(void *) = nullptr, void *ctx = nullptr) {
  headless.watch = never_stop;
  headless_continue_frames(frames, per_frame, ctx);
  headless.watch = nullptr;
}

}  // namespace vemix_test
