// The picture programs of tests/machine/programs, assembled into the build
// tree: ZX81 program files whose display drivers draw the picture as real
// ones do, and code for 0x4000 that takes the machine over. A program
// starts with a header: a jump over it, then the address of the data it
// expects (a bitmap, a character set) and that data's width and lines.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/headless.h"
#include "engine/sdl_start_up.h"
#include "files/program_files.h"
#include "machine/common.h"
#include "base/front_end.h"
#include "machine/z80.h"
#include "files/file_list.h"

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

// Builds a fresh machine for the current settings and loads the display
// driver's program file as from the command line; it runs at once and
// installs its driver during the frames given. False when the file is
// missing from the build tree.
inline bool display_driver_load(const char *name, int frames) {
  const std::string path = std::string(VEMIX_MACHINE_PROGRAMS_DIR) + "/" + name;
  std::ifstream in(path, std::ios::binary);
  if (!in || com_line_set_filename(path.c_str()) != 0) return false;
  load_file_dialog.method = LOAD_VIA_COMMAND_LINE;
  emulator.autoload = 1;
  headless_run_frames(frames);
  return true;
}

// The data address in the header of a display driver's program file, at
// 16514 after its jump.
constexpr int DISPLAY_DRIVER_HEADER = 16514 + 2;
inline int display_driver_word(int offset) {
  return mem_peek(DISPLAY_DRIVER_HEADER + offset) | mem_peek(DISPLAY_DRIVER_HEADER + offset + 1) << 8;
}

}  // namespace vemix_test
