// Arbitrary bytes as a save state: the file itself (refused unless it has a
// state's length), then a full-length state whose registers and timing
// globals come from the input, which the machine then runs from for a few
// frames. Nothing may read or write outside an array.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/headless.h"
#include "engine/run_loop.h"
#include "engine/sdl_start_up.h"
#include "files/program_files.h"
#include "files/file_list.h"
#include "files/save_states.h"
#include "machine/common.h"
#include "machine/z80.h"
#include "ui/traps.h"
#include "base/front_end.h"
#include "machine/machine.h"

namespace {

// The fields of the first version: a full-length state of the current
// version is then made from them by the upgrade.
constexpr int FIELD_BYTES = SAVE_STATE_V1_FILE_SIZE - MEM_SIZE;
std::string work_dir;

void remove_work_dir() { std::filesystem::remove_all(work_dir); }

// The traps would wait for the file selector or write program files.
int no_file(int, int) { return 1; }

// The bytes as slot 1 of both models.
void write_slot(const unsigned char *bytes, std::size_t size) {
  for (const char *path : {"local/savsta/f/fuzz.p/savsta1.ssp", "local/savsta/f/fuzz.p/savsta1.sso"}) {
    std::FILE *fp = std::fopen(path, "wb");
    if (!fp) std::abort();
    if (size && std::fwrite(bytes, 1, size, fp) != size) std::abort();
    std::fclose(fp);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  char templ[] = "/tmp/vemix-fuzz-state-XXXXXX";
  if (!mkdtemp(templ) || chdir(templ) != 0) std::abort();
  work_dir = templ;
  std::atexit(remove_work_dir);
  std::filesystem::create_directories("local/savsta");
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  machine_host.load = no_file;
  machine_host.save = no_file;
  headless_enable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  struct config {
    int is_zx80, ramsize;
  };
  static const config configs[] = {{0, 1}, {0, 16}, {1, 3}, {1, 56}};
  // Fields from the start of the input, memory from the rest, repeated.
  static std::vector<unsigned char> state(SAVE_STATE_V1_FILE_SIZE);
  for (int n = 0; n < FIELD_BYTES; n++) state[MEM_SIZE + n] = n < static_cast<int>(size) ? data[n] : 0;
  std::size_t rest = size > FIELD_BYTES ? size - FIELD_BYTES : 0;
  for (int n = 0; n < MEM_SIZE; n++) state[n] = rest ? data[FIELD_BYTES + n % rest] : 0;

  for (const config &cfg : configs) {
    emulator_set_model(cfg.is_zx80);
    machine_settings.ramsize = cfg.ramsize;
    machine_build(run_loop_machine_config());
    std::snprintf(load_file_dialog.last_loaded, sizeof load_file_dialog.last_loaded, "fuzz.p");
    if (save_state_dialog_slots_populate() != 0) std::abort();
    write_slot(data, size);
    int result = load_file(0, LOAD_VIA_STATE_SLOT);
    static unsigned char upgraded_probe[SAVE_STATE_FILE_SIZE];
    const bool is_state = save_state_upgrade(data, size, upgraded_probe) == 0;
    if ((result == 0) != is_state) std::abort();

    write_slot(state.data(), state.size());
    if (load_file(0, LOAD_VIA_STATE_SLOT) != 0) std::abort();
    headless_continue_frames(2);
  }
  return 0;
}
