// The picture programs of tests/machine/programs, assembled into the build
// tree: code for 0x4000 that takes the machine over and draws its own
// picture. A program starts with a header: a jump over it, then the address
// of the data it expects (a bitmap, a character set) and that data's width
// and lines.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/headless.h"
#include "machine/common.h"
#include "machine/z80.h"

namespace vemix_test {

constexpr int PICTURE_PROGRAM_START = 0x4000;

inline std::vector<unsigned char> picture_program(const char *name) {
  std::ifstream in(std::string(VEMIX_MACHINE_PROGRAMS_DIR) + "/" + name, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// A byte stored as the processor's data write would land, honouring the
// mirrors (write permission aside).
inline void picture_program_poke(int address, unsigned char value) {
  memptr[(address >> 10) & 0x3F][address & 0x3FF] = value;
}

// Builds a fresh machine for the current settings, puts the program and its
// data in place and starts it at 0x4000 (run it with
// headless_continue_frames). Returns the data address, or -1 when the
// program file is missing.
inline int picture_program_start(const char *name, const std::vector<unsigned char> &data) {
  headless_run_frames(0);
  const std::vector<unsigned char> program = picture_program(name);
  if (program.size() < 6) return -1;
  for (size_t k = 0; k < program.size(); k++) picture_program_poke(PICTURE_PROGRAM_START + static_cast<int>(k), program[k]);
  const int data_at = program[2] | program[3] << 8;
  for (size_t k = 0; k < data.size(); k++) picture_program_poke(data_at + static_cast<int>(k), data[k]);
  pc = PICTURE_PROGRAM_START;
  return data_at;
}

}  // namespace vemix_test
