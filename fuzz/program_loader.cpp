// Feeds arbitrary bytes to the program loader as a program file, for both
// models and several RAM sizes, then lets the savers' name handling work on
// the memory the file produced. Nothing may read or write outside mem, and
// a file that is refused changes nothing.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/sdl_start_up.h"
#include "engine/run_loop.h"
#include "files/program_files.h"
#include "files/file_list.h"
#include "machine/common.h"
#include "ui/traps.h"
#include "base/front_end.h"
#include "machine/machine.h"

namespace {

std::string scratch_dir;

void remove_scratch_dir() {
  std::error_code ignored;
  std::filesystem::remove_all(scratch_dir, ignored);
}

void remove_scratch_files() {
  for (const auto &entry : std::filesystem::directory_iterator(scratch_dir)) std::filesystem::remove_all(entry.path());
}

}  // namespace

// The program files are written into a private directory, removed again
// when the fuzzer exits.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  char templ[] = "/tmp/vemix-fuzz-loader-XXXXXX";
  if (!mkdtemp(templ)) std::abort();
  scratch_dir = templ;
  std::atexit(remove_scratch_dir);
  return 0;
}

// Writes the input to name in the scratch directory as the command line's file.
static void write_command_line_file(const char *name, const uint8_t *data, size_t size) {
  std::snprintf(com_line.filename, sizeof com_line.filename, "%s/%s", scratch_dir.c_str(), name);
  FILE *fp = std::fopen(com_line.filename, "wb");
  if (!fp) std::abort();
  if (size && std::fwrite(data, 1, size, fp) != size) std::abort();
  std::fclose(fp);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::snprintf(load_file_dialog.dir, sizeof load_file_dialog.dir, "%s", scratch_dir.c_str());

  struct config {
    int is_zx80, ramsize;
  };
  static const config configs[] = {{0, 1}, {0, 3}, {0, 16}, {0, 56}, {1, 1}, {1, 4}, {1, 16}, {1, 48}, {0, 0}, {1, 99}};
  for (const config &cfg : configs) {
    emulator_set_model(cfg.is_zx80);
    machine_settings.ramsize = cfg.ramsize;
    machine_build(run_loop_machine_config());

    // The same bytes as a file of named programs, which may be refused.
    if (!cfg.is_zx80) {
      write_command_line_file("input.p81", data, size);
      load_file(0, LOAD_VIA_COMMAND_LINE);
    }
    // A program file is loaded, or refused whole: a file that cannot be a
    // program (its E_LINE outside it or the RAM) leaves memory as it was.
    write_command_line_file(cfg.is_zx80 ? "input.o" : "input.p", data, size);
    static unsigned char before[MEM_SIZE];
    std::memcpy(before, mem, sizeof before);
    if (load_file(0, LOAD_VIA_COMMAND_LINE) != 0 && std::memcmp(before, mem, sizeof before) != 0) std::abort();

    // The loaded bytes now hold the names and pointers the savers follow.
    int address = size >= 2 ? data[0] | (data[1] << 8) : 0x4009;
    strzx81_to_ascii(address);
    strzx80_to_ascii(address);
    load_file(address, LOAD_VIA_ROM_NAMED);
    save_file(address, cfg.is_zx80 ? SAVE_VIA_ROM_ZX80 : SAVE_VIA_ROM_NAMED);
    remove_scratch_files();
  }
  return 0;
}
