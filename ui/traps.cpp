#include "ui/traps.h"

#include "files/file_list.h"
#include "files/program_files.h"
#include "files/rewind.h"
#include "files/save_states.h"
#include "ui/toggles.h"
#include "base/front_end.h"
#include "machine/machine.h"

int load_file(int parameter, int method) {
  if (method == LOAD_VIA_PENDING) {
    method = load_file_dialog.method;
    load_file_dialog.method = LOAD_VIA_NONE;
  }
  int result;
  if (method == LOAD_VIA_STATE_SLOT) {
    // A state load leaves the pending method as it was.
    result = save_state_read(parameter);
  } else {
    result = program_file_load(parameter, method);
    load_file_dialog.method = LOAD_VIA_NONE;
  }
  // The rewind's snapshots are of the machine before the load.
  if (result == 0) rewind_clear();
  return result;
}

int save_file(int parameter, int method) {
  if (method == SAVE_VIA_STATE_SLOT) return save_state_write(parameter);
  if (method != SAVE_VIA_ROM_NAMED && method != SAVE_VIA_ROM_ZX80) return 1;
  if (program_file_save(parameter, method) == 0) return 0;
  notify_failed("Save");
  return 1;
}

int trap_load(int parameter, int method) {
  load_file_dialog_t &fd = load_file_dialog;
  const int model = emulator_model();
  const int known_model = model == 0 || model == 1;
  if (method != LOAD_VIA_ROM_UNNAMED || !known_model) return load_file(parameter, method);
  // Asked again once the selector has closed: the choice, or none.
  if (fd.method == LOAD_VIA_ROM_CHOSEN) return load_file(parameter, method);
  if (fd.method == LOAD_VIA_ROM_UNNAMED && !fd.state) {
    fd.method = LOAD_VIA_NONE;
    return 1;
  }
  // Asked first: the selector is shown (the user may have it open already;
  // it is then used as it is) and the machine waits for the choice.
  fd.method = LOAD_VIA_ROM_UNNAMED;
  if (!fd.state) toggle_ldfile_state();
  if (fd.state) return MACHINE_LOAD_WAITS;
  fd.method = LOAD_VIA_NONE;
  return 1;
}

int trap_save(int parameter, int method) { return save_file(parameter, method); }
